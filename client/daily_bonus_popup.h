#pragma once

#include <functional>

#include "client/interface_popup_board.h"

namespace eng {
class FiniteTimeAction;
namespace ui {
class ImageView;
class TextBMFont;
}  // namespace ui
}  // namespace eng

// The daily log-in bonus: the amount just granted, tomorrow's amount and one receive button.
// The server has booked the bonus already (reply 29, result 1); the lobby builds this popup
// itself, fills it and shows it. It grows in over 1.5 s, waits for the receive button, hands the
// money and the bonus back through its callback and shrinks away. During a seasonal event it
// shows the event decoration with the layout's looping timeline. Neither the back key nor a tap
// outside closes it.
class DailyBonusPopup : public InterfacePopupBoard {
  public:
    using ReceiveCallback = std::function<void(double money, double bonus)>;
    static constexpr const char* kLayout = "ui/Common/DailyBonusPopup";
    static constexpr const char* kTitleEnglish = "ui/ImagesCommon/daily_bonus_title_E.png";
    static constexpr const char* kTitleVietnamese = "ui/ImagesCommon/daily_bonus_title_V.png";
    static constexpr int kDecorationTag = 100;
    static constexpr int kZOrder = 300;
    static constexpr float kScaleSeconds = 0.25f;
    static constexpr float kPopupDelay = 0.75f;
    static constexpr float kTitleDelay = 1.0f;
    static constexpr float kButtonDelay = 1.25f;
    static constexpr float kOpenSoundDelay = 1.0f;
    // The receive step follows the lifted finger after two waits of 0.2 s.
    static constexpr float kReceiveWait = 0.2f;

    static DailyBonusPopup* create();

    DailyBonusPopup();
    ~DailyBonusPopup() override;
    bool init() override;
    void changeLanguage(Language language) override;

    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<DailyBonusPopup>& widgetTable();

    void initScreen();
    // Keeps money and bonus for the callback and shows "+bonus" and tomorrow's "+next bonus".
    void setContent(double money, double bonus, double nextBonus, const ReceiveCallback& callback);
    // Attaches the popup to the parent (z-order 300) and plays the entrance.
    void show(eng::Node* parent);
    // Plays the exit and then removes the popup.
    void hide();
    // The delay, then a 0.25 s scale to 1 (eased back-out) or to 0 (eased back-in).
    static eng::FiniteTimeAction* createShowAction(float delay);
    static eng::FiniteTimeAction* createHideAction(float delay);
    // Shows the event decoration (and runs its timeline) while the event is on, else hides it.
    void checkAndEnableEventDecorLayer();

  private:
    void receive();

    eng::ui::TextBMFont* textMoney_ = nullptr;
    eng::ui::TextBMFont* textNextMoney_ = nullptr;
    eng::ui::ImageView* title_ = nullptr;
    eng::ui::Widget* panelButton_ = nullptr;
    eng::ui::Widget* panelEventBackground_ = nullptr;
    eng::ui::Widget* buttonReceive_ = nullptr;
    ReceiveCallback callback_;
    double money_ = 0.0;
    double bonus_ = 0.0;
    bool receiving_ = false;  // the receive step is due: later touches start no other
};
