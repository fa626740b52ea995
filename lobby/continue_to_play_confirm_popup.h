#pragma once

#include <functional>

#include "lobby/bet_chooser_board.h"

// The bet and rule chooser shown at the table between two matches
// (BoardID::CONTINUE_TO_PLAY_CONFIRM_POPUP). Continue hands (bet, rule) to the gameplay scene's
// continue call-back and stores the bet as the player's; Quit runs the quit call-back; both then
// close the popup. Moving the slider changes only the popup's own bet. With force-continue the
// close button is hidden and neither the back key nor a tap outside closes it. It sends no
// message itself.
//
// Opened by the gameplay scene on a ticket reply: create, initValue, setQuitCallback,
// setContinueCallback, attach at z-order 300.
class ContinueToPlayConfirmPopup : public BetChooserBoard {
  public:
    // The widgets the board takes from its layout (the chooser's among them).
    static const eng::ui::WidgetTable<ContinueToPlayConfirmPopup>& widgetTable();
    static constexpr const char* kLayout = "ui/Common/ContinueToPlayConfirmPopup";

    ContinueToPlayConfirmPopup();
    ~ContinueToPlayConfirmPopup() override;
    bool init() override;
    void changeLanguage(Language language) override;

    void initValue(int city, bool forceContinue, int bet);
    void setContinueCallback(const std::function<void(double bet, int rule)>& callback) {
        continueCallback_ = callback;
    }
    void setQuitCallback(const std::function<void()>& callback) { quitCallback_ = callback; }

    void onButtonClick(eng::Ref* sender);

  private:
    void initScreen();

    eng::ui::Widget* buttonContinue_ = nullptr;
    eng::ui::Widget* buttonQuit_ = nullptr;
    eng::ui::Widget* buttonClose_ = nullptr;
    eng::ui::Widget* labelContinue_ = nullptr;
    eng::ui::Widget* labelQuit_ = nullptr;
    std::function<void()> quitCallback_;
    std::function<void(double, int)> continueCallback_;
};
