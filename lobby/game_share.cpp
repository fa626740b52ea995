/*
 * Fills a localised message with the game's name and a remotely configured string, then passes it
 * to the host's Messenger call.
 */
#include "lobby/game_share.h"

#include <string>

#include "client/text_ids.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"

void GameShare::shareToMessenger() {
    const std::string json = RemoteConfig::getString(kRemoteKey, kDefaultJson);
    // Only an empty text stops the share; without a "data" member the message goes out with an
    // empty second value.
    if (json.empty()) {
        return;
    }
    const PoolDocument share = JsonHelper::parseStringToJson(json);
    const std::string data = JsonHelper::getString(share, "data", "");
    const std::string name = GameUtils::getGameName();
    const std::string text =
        GameUtils::formatTemplate(::text(text_id::kShareMessage), {name, data});
    CallToOtherLanguage::shareDataToMessenger(name, text);
}
