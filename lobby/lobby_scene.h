#pragma once

// Declaration of the lobby scene as its owner declares it, limited to what the lobby's boards
// call; the boards compile against it until the scene lands.

#include "client/interface_scene.h"

class LobbyScene : public InterfaceScene {
  public:
    void openShopTable();
    void openLeaderboard();
    void openGameCenter();
    void checkNewMail();
};
