#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "client/interface_popup_board.h"
#include "core/message_handler.h"

namespace eng::ui {
class Button;
class TextBMFont;
class Widget;
}  // namespace eng::ui

// The game's own request for a store rating: five stars with a one-time glitter, Submit (request
// 38 with the stars) and Later. On the server's answer (reply 39) the prompt flies up and away,
// opening the store page first for four or five stars, and the thank-you dialog follows. Opened
// through ScreenShortcuts::showRatingPopup (tag 1033); subscribed to reply 39 while it is on
// screen. Neither the back key nor a tap outside closes it. The opening, each submit and each
// Later are reported to analytics with the rating state and the opening condition. A rating is
// sent once: from Submit until a refusing answer, and for good once the prompt is closing, its
// buttons and stars do nothing and further answers are ignored.
class RatingPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/RatingPopup";
    static constexpr int kStarCount = 5;
    // The glitter: star k lights after (k + 10) x 0.08 s; all fade out together.
    static constexpr float kGlitterStep = 0.08f;
    static constexpr float kFillRestScale = 1.37f;
    static constexpr float kFillPeakScale = 1.8f;
    // The fly-away: 80 units up in 0.4 s, fading out over its last 0.1 s.
    static constexpr float kFlyRise = 80.0f;
    static constexpr float kFlySeconds = 0.4f;

    RatingPopup();
    ~RatingPopup() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    // Always the fly-away, whatever the flag.
    void close(bool immediately) override;
    virtual int getStateRating() const { return stateRating_; }
    virtual void setStateRating(int state) { stateRating_ = state; }

    // The widgets the prompt takes from its layout.
    static const eng::ui::WidgetTable<RatingPopup>& widgetTable();

    void initScreen();
    // Keeps the condition that opened the prompt and reports the opening with the state.
    void setConditionOpen(const std::string& condition);
    const std::string& getConditionOpen() const { return conditionOpen_; }
    int getChosenStars() const { return stars_; }
    bool isAnimatingStars() const { return animatingStars_; }

    void onServerResponse(MessageID id, const MessageDocument& document);
    void onSubmitResponse(const MessageDocument& document);
    // The fly-away; the step, when given, runs after it and before the prompt goes.
    void closeWithAction(const std::function<void()>& step = {});
    void startAnimationStar();
    void stopAnimationStar();

  private:
    void onStar(eng::Ref* sender);
    void onSubmit();
    void onLater();
    // Open and no rating on its way.
    bool takesInput() const;
    // The picture that fills a star of the row; null for another node.
    eng::Node* fillOf(const eng::Node* star) const;

    // A star of the row and the picture that fills it.
    struct Star {
        eng::ui::Widget* widget = nullptr;
        eng::Node* fill = nullptr;
    };
    static const eng::ui::WidgetTable<Star>& starTable();

    eng::ui::TextBMFont* textTitle_ = nullptr;
    eng::ui::TextBMFont* textContent_ = nullptr;
    eng::ui::Button* buttonSubmit_ = nullptr;
    eng::Node* labelSubmit_ = nullptr;
    eng::ui::Button* buttonLater_ = nullptr;
    eng::Node* labelLater_ = nullptr;
    std::array<Star, kStarCount> starRow_;
    std::vector<eng::ui::Widget*> starWidgets_;
    int stars_ = 0;
    bool animatingStars_ = false;
    bool submitted_ = false;
    std::string conditionOpen_;
    int stateRating_ = 0;
};
