#pragma once

// Hands the lobby's screens to the client framework's factories: the builder of SceneID::LOBBY
// (LobbyScene::createScene) to SceneManager, and the builders of the lobby's boards to
// BoardManager (the table shop, the bet board and its after-match twin, and every board of
// installLobbyBoardBuilders). The application calls it once at start-up, before the first scene
// opens; calling it again installs the same builders.
void installLobbyScreens();
