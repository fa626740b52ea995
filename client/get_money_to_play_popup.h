#pragma once

#include <string>

#include "client/interface_popup_board.h"

namespace eng::ui {
class Button;
class ImageView;
class TextBMFont;
class Widget;
}  // namespace eng::ui

// The rescue of a player out of money (below 1000): free gold (request 21, which the close button
// sends too), a rewarded video, or, while the video-reward ladder is on, a pulsing gift that opens
// the ladder (request 48) in place of the video button. It reads no reply itself: the lobby and
// the gameplay screen build it on reply 24 (tag 1024) and update it on replies 20 and 47. Neither
// the back key nor a tap outside closes it. Once closing, its buttons do nothing: a second tap
// during the closing animation would have the server book the gift a second time.
class GetMoneyToPlayPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/GetMoneyPopup";
    // The gift's pulse: each half 0.4 s, between (1.1, 0.9) and (0.9, 1.1) times its rest scale;
    // the glows turn once every 20 s.
    static constexpr float kPulseSeconds = 0.4f;
    static constexpr float kPulseWide = 1.1f;
    static constexpr float kPulseNarrow = 0.9f;
    static constexpr float kGlowTurnSeconds = 20.0f;
    // The tag of the delayed start of the gift on the popup.
    static constexpr int kGiftStartTag = 1;
    static constexpr eng::Color3B kDisabledTint{100, 100, 100};

    GetMoneyToPlayPopup();
    ~GetMoneyToPlayPopup() override;
    bool init() override;
    void changeLanguage(Language language) override;

    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<GetMoneyToPlayPopup>& widgetTable();

    void initScreen();
    void setContent(const std::string& text);
    // Enables or disables the free-gold button and shows the free-gold amount on it and on the
    // close button.
    void setEnableFreeGold(bool enable);
    void setTextOfGetGold(const std::string& text);
    void setEnableViewAds(bool enable);
    void setTextOfViewAds(const std::string& text);
    // Shows the ladder's gift in place of the video button (enabled) or the video button again;
    // the gift pulses from `availableAt` (epoch seconds; at once when that is past, never when it
    // is negative).
    void onVideoRewardEnable(bool enabled, double availableAt);

  private:
    void onFreeGold();
    void onClose(eng::Ref* sender);
    void onLadder(eng::Ref* sender);
    void onWatchVideo();
    void stopGift();
    void startGift();

    eng::ui::TextBMFont* textContent_ = nullptr;
    eng::ui::Button* buttonViewAds_ = nullptr;
    eng::ui::Button* buttonGetGold_ = nullptr;
    eng::ui::Button* buttonClose_ = nullptr;
    eng::ui::Widget* labelGold_ = nullptr;  // on the free-gold button
    eng::ui::Widget* closeLabelGold_ = nullptr;
    eng::ui::Widget* labelViewAds_ = nullptr;
    eng::ui::Widget* textVideoHint_ = nullptr;
    eng::ui::Button* buttonVideoBonusReward_ = nullptr;
    eng::ui::Widget* textBMMessage_ = nullptr;
    eng::ui::Widget* imageBox_ = nullptr;
    eng::ui::Widget* imageGlow0_ = nullptr;
    eng::ui::Widget* imageGlow1_ = nullptr;
    float boxScaleX_ = 1.0f;
    float boxScaleY_ = 1.0f;
    std::string freeGoldText_;
};
