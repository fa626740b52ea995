#pragma once

#include "client/interface_popup_board.h"

namespace eng::ui {
class Widget;
}  // namespace eng::ui

// The menu of the game's three Play Games leaderboards (billionaire club, millionaire club,
// level): each button asks the host to show one leaderboard in its own screen and the popup stays
// open underneath. It shows no scores itself. Built by the board factory and only attached.
class LeaderboardPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/LeaderboardPopup";

    ~LeaderboardPopup() override;
    bool init() override;
    void changeLanguage(Language language) override;

    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<LeaderboardPopup>& widgetTable();

    void initScreen();
    void onButtonClick(eng::Ref* sender);

  private:
    eng::ui::Widget* _buttonClose = nullptr;
    eng::ui::Widget* _buttonBillionaireClub = nullptr;
    eng::ui::Widget* _buttonMillionaireClub = nullptr;
    eng::ui::Widget* _buttonLevelClub = nullptr;
    eng::Node* _textHint = nullptr;
    eng::Node* _textTitle = nullptr;
    eng::Node* _labelBillionaireClub = nullptr;
    eng::Node* _labelMillionaireClub = nullptr;
    eng::Node* _labelLevelClub = nullptr;
};
