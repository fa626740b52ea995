#pragma once

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

namespace eng::ui {
class Button;
class TextBMFont;
}  // namespace eng::ui

// Announces money the server has just booked for the player (log-in bonuses, a mail reward, the
// hourly bonus, a step of the video-reward ladder), with one collect button that runs the owner's
// callback (which animates the money display) and closes the popup. Only that button ends it.
// Built by BoardManager::createRewardPopup (tag 1035); the owners attach it at z-order 300, then
// call setContent, setRewardContent and setClaimRewardCallback.
class RewardPopup : public InterfacePopupBoard {
  public:
    using Callback = std::function<void()>;
    static constexpr const char* kLayout = "ui/Common/RewardPopup";

    RewardPopup();
    ~RewardPopup() override;
    bool init() override;

    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<RewardPopup>& widgetTable();

    void initScreen();
    void setContent(const std::string& text);
    // The amount ("+" and the money text) on the collect button, which it enables.
    void setRewardContent(const std::string& text);
    void setClaimRewardCallback(const Callback& callback) { callback_ = callback; }

  private:
    void onCollect();

    eng::ui::TextBMFont* textContent_ = nullptr;
    eng::ui::Button* buttonGetGold_ = nullptr;
    eng::Node* label_ = nullptr;
    Callback callback_;
};
