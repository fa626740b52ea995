#pragma once

#include "lobby/bet_chooser_board.h"

class LobbyScene;

// The pre-match bet board (BoardID::LOBBY_TICKET_FLIGHT_BOARD): the bet and rule chooser of the
// table the player is about to join, the table's lucky bonus, the selected table's picture (a tap
// opens the table shop), and the fly-now button that sends the join request (7) with the stored
// place and table, the chosen bet and the rule. While it is on screen it listens for the table
// shop's exit (notification 110) and then asks for the ticket again, so the lobby replaces it with
// a board for the table now selected. Every selected bet is stored as the player's bet.
//
// Opened by the lobby scene on a ticket reply: create, initValue, setColor (no dimming),
// setLobbyScene, attach at z-order 300.
class LobbyTicketFlightBoard : public BetChooserBoard {
  public:
    // The widgets the board takes from its layout (the chooser's among them).
    static const eng::ui::WidgetTable<LobbyTicketFlightBoard>& widgetTable();
    static constexpr const char* kLayout = "ui/Common/LobbyTicketFlightBoard";

    LobbyTicketFlightBoard();
    ~LobbyTicketFlightBoard() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void changeLanguage(Language language) override;

    virtual LobbyScene* getLobbyScene() const { return scene_; }
    virtual void setLobbyScene(LobbyScene* scene) { scene_ = scene; }
    float getluckyPercent() const { return lucky_; }

    // Fills the board: the bet given, the city, the lucky value (a fraction) and the stored rule.
    void initValue(int city, double bet, float lucky);
    // Shows "%.1f %" of lucky x 100 without storing it.
    void setLuckyValue(float lucky);
    // The mini-table picture of a table id.
    void setTable(int table);

    void onButtonTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onButtonClick(eng::Ref* sender);
    void onNotifyEvent(void* sender, int id, const eng::Value& value);

  private:
    void initScreen();

    LobbyScene* scene_ = nullptr;
    eng::ui::Widget* buttonFlightNow_ = nullptr;
    eng::ui::Widget* textFlightNow_ = nullptr;
    eng::ui::Widget* buttonClose_ = nullptr;
    eng::ui::Widget* textLuckyPercent_ = nullptr;
    eng::ui::Widget* textTitle_ = nullptr;
    eng::ui::Widget* textRuleTitle_ = nullptr;
    eng::ui::Widget* textTableTitle_ = nullptr;
    eng::ui::Widget* textLuckyHint_ = nullptr;
    eng::ui::Widget* panelTouchTable_ = nullptr;
    eng::ui::Widget* imageTable_ = nullptr;
    eng::ui::Widget* panelLucky_ = nullptr;
    eng::ui::Widget* jackpotTitle_ = nullptr;
    float lucky_ = 0.0f;
};
