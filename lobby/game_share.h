#pragma once

// Sharing the game through the host's share sheet, from the settings board and from "share"
// mails: the shared text is text 113 filled with the game's name and the "data" member of the
// remote JSON text "function_share_game_json_data" (empty when the text has none).
class GameShare {
  public:
    GameShare() = delete;

    static constexpr const char* kRemoteKey = "function_share_game_json_data";
    static constexpr const char* kDefaultJson = "{ \"data\": \"\"}";

    // Nothing when the remote text is empty.
    static void shareToMessenger();
};
