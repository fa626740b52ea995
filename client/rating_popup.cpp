/*
 * Asks the player for one to five stars and sends the choice to the server. Building the prompt
 * binds the layout and starts the glitter; a star tap stores the count, and Submit sends it and
 * locks the input through submitted_. The answer arrives through the handler registered on
 * entering: a refusal unlocks the input, while an acceptance flies the prompt away and puts the
 * thank-you dialog in its place. Closing sets the state first, so taps and answers during the
 * flight find the prompt closed.
 */
#include "client/rating_popup.h"

#include <string>

#include "client/board_manager.h"
#include "client/rating_popup_thank.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/json_helper.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "protocol/catalogue.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"

namespace {

constexpr const char* kScreenName = "RatingPopup";
constexpr int kStoreStars = 4;  // from four stars up the store page opens

}  // namespace

RatingPopup::RatingPopup() {
    closeOnBackKey = false;
    closeOnTouchOutside = false;
}

// Unregisters once more besides onExit, because the registered handler captures this and must not
// outlive the prompt.
RatingPopup::~RatingPopup() {
    MessageHandler::unregisterHandleMessage(this);
}

bool RatingPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

void RatingPopup::onEnter() {
    InterfacePopupBoard::onEnter();
    // The catalogue decides which messages are heard; onServerResponse then acts on the rating
    // answer alone, so a further id listed there needs a branch of its own.
    for (MessageID id : messagesHeardBy(kRatingPopup)) {
        MessageHandler::getInstance()->registerHandleMessage(
            this, id, [this](MessageID got, const MessageDocument& document) {
                onServerResponse(got, document);
            });
    }
}

void RatingPopup::onExit() {
    InterfacePopupBoard::onExit();
    MessageHandler::unregisterHandleMessage(this);
}

const eng::ui::WidgetTable<RatingPopup::Star>& RatingPopup::starTable() {
    static const eng::ui::WidgetTable<Star> table(
        {{"", &Star::widget}, {"/SpriteFill", &Star::fill}});
    return table;
}

// The order of the star paths matters: initScreen gives starRow_[i - 1] the tag i, and that tag
// becomes the rating sent.
const eng::ui::WidgetTable<RatingPopup>& RatingPopup::widgetTable() {
    using Self = RatingPopup;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}},
        {{"//TextTitle", &Self::textTitle_},
         {"//TextContent", &Self::textContent_},
         {"//ButtonSubmit", &Self::buttonSubmit_},
         {"//ButtonSubmit/Label", &Self::labelSubmit_},
         {"//ButtonLater", &Self::buttonLater_},
         {"//ButtonLater/Label", &Self::labelLater_},
         {{"//Star1", "//Star2", "//Star3", "//Star4", "//Star5"}, &Self::starRow_, starTable()}});
    return table;
}

// A widget the layout lacks leaves its pointer null, so each part is set up only when present.
void RatingPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE);
    if (textTitle_) {
        textTitle_->setString(
            GameUtils::formatTemplate(text(text_id::kRatingTitle), {GameUtils::getGameName()}));
    }
    if (textContent_) {
        if (content) {
            // Wraps 80 units inside the panel: a content width of 600 gives lines of at most 520.
            widget_helper::wrapLines(textContent_, content->getContentSize().width - 80.0f);
        }
        textContent_->setString(text(text_id::kRatingContent));
    }
    if (buttonSubmit_) {
        // Submit is enabled before a star is chosen; onSubmit answers such a press by pulsing the
        // stars.
        buttonSubmit_->setEnabled(true);
        buttonSubmit_->setColor(eng::Color3B::WHITE);
        buttonSubmit_->addClickEventListener([this](eng::Ref*) { onSubmit(); });
        widget_helper::setText(labelSubmit_, text(text_id::kSubmit));
    }
    if (buttonLater_) {
        buttonLater_->addClickEventListener([this](eng::Ref*) { onLater(); });
        widget_helper::setText(labelLater_, text(text_id::kRatingLater));
    }
    for (int i = 1; i <= kStarCount; ++i) {
        eng::ui::Widget* star = starRow_[i - 1].widget;
        if (star == nullptr) {
            continue;
        }
        // The tag is the star's value, 1 to 5. onStar reads it back as the rating, so it holds
        // even if a missing star shifts the positions in starWidgets_.
        star->setTag(i);
        star->setTouchEnabled(true);
        star->addClickEventListener([this](eng::Ref* sender) { onStar(sender); });
        starWidgets_.push_back(star);
        if (eng::Node* fill = fillOf(star)) {
            // Starts unlit; the glitter and onStar light it by raising the opacity.
            fill->setOpacity(0);
        }
    }
    startAnimationStar();
}

eng::Node* RatingPopup::fillOf(const eng::Node* star) const {
    for (const Star& each : starRow_) {
        // The null test keeps a null argument from matching a row entry whose widget is also null.
        if (star && each.widget == star) {
            return each.fill;
        }
    }
    return nullptr;
}

// Reports at once with the current rating state, so setStateRating has to be called first or the
// old state is logged.
void RatingPopup::setConditionOpen(const std::string& condition) {
    conditionOpen_ = condition;
    Firebase::logOpenRatingPopup(getStateRating(), conditionOpen_);
}

void RatingPopup::startAnimationStar() {
    animatingStars_ = true;
    for (std::size_t k = 0; k < starWidgets_.size(); ++k) {
        eng::Node* fill = fillOf(starWidgets_[k]);
        if (fill == nullptr) {
            continue;
        }
        // The second delay of 1.8 - start cancels the stagger. The first star waits 0.8 s and
        // holds 1.0 s, the fifth waits 1.12 s and holds 0.68 s; both begin the closing swell at
        // 2.16 s and are dark at 2.48 s. A start above 1.8 would make that delay negative.
        const float start = (static_cast<float>(k) + 10.0f) * kGlitterStep;
        fill->runAction(eng::Sequence::create(
            {eng::DelayTime::create(start),
             eng::Spawn::create(
                 {eng::ScaleTo::create(0.16f, kFillPeakScale), eng::FadeIn::create(0.05f)}),
             eng::ScaleTo::create(0.2f, kFillRestScale), eng::DelayTime::create(1.8f - start),
             eng::ScaleTo::create(0.22f, kFillPeakScale),
             eng::Spawn::create(
                 {eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.1f, kFillRestScale)})}));
    }
}

void RatingPopup::stopAnimationStar() {
    // The flag falls here and not when the sequence runs out, so the first star tap takes the
    // animating branch even after the glitter has ended.
    animatingStars_ = false;
    for (eng::ui::Widget* star : starWidgets_) {
        if (eng::Node* fill = fillOf(star)) {
            fill->stopAllActions();
            // A sequence cut off midway can leave any scale up to the peak. The opacity is left as
            // it is, since onStar sets it for each fill right afterwards.
            fill->setScale(kFillRestScale);
        }
    }
}

void RatingPopup::onStar(eng::Ref* sender) {
    auto* star = dynamic_cast<eng::Node*>(sender);
    if (star == nullptr || !takesInput()) {
        return;
    }
    if (animatingStars_) {
        if (buttonSubmit_) {
            buttonSubmit_->setEnabled(true);
            buttonSubmit_->setColor(eng::Color3B::WHITE);
        }
        stopAnimationStar();
    }
    if (buttonSubmit_) {
        buttonSubmit_->runAction(
            eng::Sequence::create({eng::EaseCubicOut::create(eng::ScaleTo::create(0.1f, 1.2f)),
                                   eng::EaseCubicOut::create(eng::ScaleTo::create(0.1f, 1.0f))}));
    }
    stars_ = star->getTag();
    for (eng::ui::Widget* each : starWidgets_) {
        if (eng::Node* fill = fillOf(each)) {
            // Lights the tapped star and those before it: a tap on the third gives stars_ = 3,
            // fills 1 to 3 at 255 and 4 and 5 at 0. A later tap on a lower star darkens the rest
            // again.
            fill->setOpacity(each->getTag() <= stars_ ? 255 : 0);
        }
    }
}

bool RatingPopup::takesInput() const {
    return state == State::OPEN && !submitted_;
}

void RatingPopup::onSubmit() {
    if (!takesInput()) {
        return;  // the rating is on its way, or the prompt is closing
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (stars_ <= 0) {
        // Without a choice nothing is sent and submitted_ stays false; the stars pulse as a hint.
        // Stopping the earlier pulse first lets repeated presses restart it instead of piling up.
        for (eng::ui::Widget* star : starWidgets_) {
            star->stopAllActions();
            star->runAction(eng::Sequence::create(
                {eng::ScaleTo::create(0.2f, 1.3f),
                 eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 1.0f))}));
        }
        return;
    }
    // Locks the stars and Submit before the request goes out; only a refusing answer unlocks them
    // while the prompt is open.
    submitted_ = true;
    MessageSender::requestRatingSubmit(stars_);
    Firebase::logClickStarPopup(getStateRating(), conditionOpen_, stars_);
    Firebase::logClickButtonRatingPopup(getStateRating(), conditionOpen_, stars_, "Submit",
                                        kScreenName);
}

void RatingPopup::onLater() {
    // Tests the state and not submitted_, so the player can still leave while an answer is
    // awaited.
    if (state != State::OPEN) {
        return;
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    // Copied before close, so the report does not depend on the prompt afterwards. The local state
    // hides the member of the same name from here on.
    const int stars = stars_;
    const int state = getStateRating();
    const std::string condition = conditionOpen_;
    close(false);
    Firebase::logClickButtonRatingPopup(state, condition, stars, "Later", kScreenName);
}

void RatingPopup::onServerResponse(MessageID id, const MessageDocument& document) {
    if (id == RESPONSE_RATING_SUBMIT) {
        onSubmitResponse(document);
    }
}

void RatingPopup::onSubmitResponse(const MessageDocument& document) {
    const auto reply = decodeMessage<RatingSubmitReply>(document);
    if (state != State::OPEN) {
        return;  // already answered, or left with Later
    }
    if (reply.result < 1) {
        submitted_ = false;  // refused: the player may submit again
        return;
    }
    RatingPopupThank::Type type = RatingPopupThank::Type::LOW_RATING;
    // The star count in the server's answer decides, not stars_: 4 opens the store page, 3 leads
    // to the feedback text.
    if (reply.ratingStar >= kStoreStars) {
        CallToOtherLanguage::openAppInStore();
        type = RatingPopupThank::Type::STORE_REVIEW;
    }
    // Runs while the prompt is still attached, so getParent() gives the node that held it. If no
    // dialog can be built the prompt goes all the same, as its removal is a separate step.
    closeWithAction([this, type] {
        RatingPopupThank* thanks = BoardManager::createRatingThankPopup();
        if (thanks == nullptr) {
            return;
        }
        thanks->setType(type);
        thanks->setCallbackOK([] {});
        thanks->attach(getParent(), 300);
    });
}

void RatingPopup::close(bool) {
    closeWithAction();
}

void RatingPopup::closeWithAction(const std::function<void()>& step) {
    // Set before the flight starts, so that taps and server answers are ignored while the prompt
    // is still visible.
    state = State::CLOSED;
    auto finish = [this] {
        state = State::CLOSED;
        removeFromParent();  // last: it may end the prompt
    };
    if (content == nullptr) {
        // Without content there is no flight and everything happens within this call; the extra
        // reference keeps the prompt alive until the function has returned.
        retain();
        autorelease();
        if (step) {
            step();
        }
        finish();
        return;
    }
    content->stopAllActions();
    std::vector<eng::FiniteTimeAction*> steps = {eng::Spawn::create(
        {eng::EaseBackIn::create(eng::MoveTo::create(
             kFlySeconds, eng::Vec2(size.width * 0.5f, size.height * 0.5f + kFlyRise))),
         eng::Sequence::create({eng::DelayTime::create(0.3f), eng::FadeOut::create(0.1f)})})};
    if (step) {
        steps.push_back(eng::CallFunc::create(step));
    }
    // Removal comes after the step, which still needs the prompt and its parent.
    steps.push_back(eng::CallFunc::create(finish));
    content->runAction(eng::Sequence::create(steps));
}
