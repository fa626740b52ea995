/*
 * Turns the chosen rule, the city and the player's money into a list of bets, and keeps a slider,
 * its marker and a row of tappable points in step with the bet selected from it. Choosing a rule
 * rebuilds the points through updateBetRange, while slider events and taps on points end in
 * selectBetRange. The point widgets, their bound parts and their positions are parallel lists
 * indexed like the bet list. The init methods must run after the widgets are bound and before the
 * first selectRule, since they set the boxes' tags, detach the point template and measure the
 * panel.
 */
#include "lobby/bet_chooser_board.h"

#include <string>

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"
#include "lobby/lobby_actions.h"
#include "server/svr_user_profile.h"

namespace {

// The marker's order is above that of the points, so it is drawn over the point it stands on.
constexpr int kMarkerZ = 2;
constexpr int kPointZ = 1;
constexpr int kFallbackCity = 1;
constexpr float kZoomScale = 1.1f;
constexpr float kZoomSeconds = 0.1f;
constexpr float kZoomRest = 0.2f;
constexpr float kMarkerStep = 0.1f;
constexpr float kMarkerPressed = 1.0f;
constexpr float kMarkerRest = 0.8f;
constexpr float kBoxPress = 0.95f;
constexpr float kBoxPressSeconds = 0.1f;
constexpr float kBoxBackSeconds = 0.05f;
constexpr float kNoPoint = 1e9f;

void click() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

// The money classes of the rule for the city, else for city 1; null when the table has neither.
const MoneyClassTable* classesFor(int rule, int city) {
    const auto byRule = s_betRange.find(rule);
    if (byRule == s_betRange.end()) {
        return nullptr;
    }
    auto byCity = byRule->second.find(city);
    if (byCity == byRule->second.end()) {
        byCity = byRule->second.find(kFallbackCity);
    }
    return byCity == byRule->second.end() ? nullptr : &byCity->second;
}

}  // namespace

BetChooserBoard::~BetChooserBoard() {
    clearBetPoints();
    // Balances the retain made in initBetPointTemplate.
    eng::safeRelease(betPointTemplate_);
}

const eng::ui::WidgetTable<BetChooserBoard::BetPoint>& BetChooserBoard::betPointTable() {
    // The same table serves the template and each clone, so its paths start at the point itself.
    static const eng::ui::WidgetTable<BetPoint> table(
        {{"/Label", &BetPoint::label},
         {"//ImageBetMoney", &BetPoint::money},
         {"//ImageBetMoney//TextBMBetMoney", &BetPoint::moneyText},
         {"//TextNote", &BetPoint::note}});
    return table;
}

const eng::ui::WidgetTable<BetChooserBoard>& BetChooserBoard::chooserTable() {
    using Self = BetChooserBoard;
    // The point template is found as a sibling of the slider and bound twice: as the widget to
    // clone and as the set of its inner widgets.
    static const eng::ui::WidgetTable<Self> table({
        {"//LayoutContent", &Self::layoutContent_},
        {"//LayoutContent//SliderBet", &Self::slider_},
        {"//LayoutContent//ImageInnerBar", &Self::innerBar_},
        {"//LayoutContent//SliderBet/../PanelBetPoint", &Self::betPointTemplate_},
        {"//LayoutContent//SliderBet/../PanelBetPoint", &Self::betPointTemplateWidgets_,
         betPointTable()},
        {{"//CheckBoxRule1", "//CheckBoxRule2", "//CheckBoxRule3"}, &Self::ruleBoxes_},
        {{"//CheckBoxRule1/Label", "//CheckBoxRule2/Label", "//CheckBoxRule3/Label"},
         &Self::ruleLabels_},
        {"//PanelSliderBet", &Self::sliderPanel_},
        {"//PanelSliderBetSoFar", &Self::sliderPanelSoFar_},
        {"//PanelBetPointSoFar", &Self::betPointSoFar_},
        {"//PanelBetPointSoFar/Label", &Self::betPointSoFarLabel_},
        {"//PanelBetPointSoFar//TextRequire", &Self::betPointSoFarRequire_},
    });
    return table;
}

void BetChooserBoard::initChooser() {
    if (slider_) {
        // selectBetRange computes percentages out of 100, so the slider's maximum has to match.
        slider_->setMaxPercent(100);
        // This listener follows the slider's value; the touch listener below only tracks the press
        // for the marker's size and the click sound.
        slider_->addEventListener([this](eng::Ref* sender, eng::ui::Slider::EventType type) {
            sliderEvent(sender, type);
        });
        slider_->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onSliderTouch(sender, type);
            });
    }
    if (innerBar_) {
        innerBar_->setLocalZOrder(kMarkerZ);
    }
}

void BetChooserBoard::initRuleBoxes() {
    for (std::size_t i = 0; i < ruleBoxes_.size(); ++i) {
        eng::ui::CheckBox* box = ruleBoxes_[i];
        if (box == nullptr) {
            continue;
        }
        // The tag is the rule number: the listeners pass it to selectRule, and applyRuleLabels
        // uses it to pick the caption.
        box->setTag(static_cast<int>(i));
        box->addEventListener([this](eng::Ref* sender, eng::ui::CheckBox::EventType type) {
            onRuleCheckBox(sender, type);
        });
        if (eng::ui::Widget* label = ruleLabels_[i]) {
            label->setTouchEnabled(true);
            // A caption acts as soon as it is pressed and plays the click itself, whereas a box
            // plays it only if the board's options ask for it.
            label->addTouchEventListener(
                [this, box](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                    if (type == eng::ui::Widget::TouchEventType::BEGAN) {
                        click();
                        selectRule(box->getTag());
                    }
                });
        }
    }
}

void BetChooserBoard::initBetPointTemplate() {
    if (eng::ui::Widget* point = betPointTemplate_) {
        // Retained before it leaves its parent, which might otherwise hold the last reference and
        // destroy it. Detached, it is never shown itself and serves only as the source of clones.
        point->retain();
        point->removeFromParent();
    }
}

void BetChooserBoard::initSoFarPanel() {
    if (sliderPanel_) {
        // The full size has to be read before updateBetRangeSoFar first narrows the panel, since
        // later widths are computed from it.
        sliderPanelSize_ = sliderPanel_->getContentSize();
    }
    if (betPointSoFar_) {
        betPointSoFar_->setTouchEnabled(true);
        betPointSoFar_->addTouchEventListener(
            [this](eng::Ref*, eng::ui::Widget::TouchEventType type) { onSoFarTouch(type); });
    }
}

void BetChooserBoard::applyRuleLabels() {
    for (std::size_t i = 0; i < ruleBoxes_.size(); ++i) {
        if (eng::ui::CheckBox* box = ruleBoxes_[i]) {
            // A caption that is not a bitmap-font text becomes null in the cast and is skipped by
            // setCheckRuleLabel.
            setCheckRuleLabel(dynamic_cast<eng::ui::TextBMFont*>(ruleLabels_[i]), box->getTag());
        }
    }
}

void BetChooserBoard::setCheckRuleLabel(eng::ui::TextBMFont* label, int rule) {
    if (label) {
        label->setString(GameUtils::getRuleName(rule));
    }
}

void BetChooserBoard::selectRule(int rule) {
    // Set before anything else because updateBetRange, called at the end, looks the bets up by
    // this rule.
    rule_ = rule;
    for (eng::ui::CheckBox* box : ruleBoxes_) {
        if (box) {
            // A bounce that is cut short would leave the box at an odd scale, and ScaleBy works
            // from the current scale. Stopping it and going back to 1.0 makes each bounce run from
            // 1.0 to 0.95 and back.
            box->stopAllActions();
            if (options_.bounceSelectedBox) {
                box->setScale(1.0f);
            }
            box->setSelected(false);
        }
    }
    for (eng::ui::CheckBox* box : ruleBoxes_) {
        if (box && box->getTag() == rule) {
            box->setSelected(true);
            if (options_.bounceSelectedBox) {
                box->runAction(
                    eng::Sequence::create({eng::ScaleBy::create(kBoxPressSeconds, kBoxPress),
                                           eng::ScaleTo::create(kBoxBackSeconds, 1.0f)}));
            }
            break;
        }
    }
    UserData::getInstance()->setIdRuleSelected(rule);
    updateBetRange();
}

std::vector<double> BetChooserBoard::getBetRange(double money) const {
    const MoneyClassTable* classes = classesFor(rule_, city_);
    if (classes == nullptr) {
        return {};
    }
    // Goes from the highest threshold down and takes the first one the money reaches, which relies
    // on the table being in ascending order. With thresholds 0, 1000 and 5000, money of 3000 gives
    // the bets of 1000; money below the lowest threshold gives an empty list.
    for (auto it = classes->rbegin(); it != classes->rend(); ++it) {
        if (it->first <= money) {
            return it->second;
        }
    }
    return {};
}

std::pair<double, std::vector<double>> BetChooserBoard::getBetRangeSoFar(double money) const {
    const MoneyClassTable* classes = classesFor(rule_, city_);
    if (classes == nullptr) {
        return {-1.0, {}};
    }
    const std::vector<double> current = getBetRange(money);
    // Without a current class there is no top bet to compare with, and back() below needs a
    // non-empty list.
    if (current.empty()) {
        return {-1.0, {}};
    }
    for (const auto& [threshold, bets] : *classes) {
        // Classes with the same top bet are passed over, since they would offer nothing higher to
        // show. If the current top bet is 500, a class at 5000 that also ends in 500 is skipped
        // and one at 10000 that ends in 2000 is returned.
        if (threshold > money && !bets.empty() && bets.back() != current.back()) {
            return {threshold, bets};
        }
    }
    return {-1.0, {}};
}

void BetChooserBoard::updateBetRangeSoFar() {
    const double money = UserData::getInstance()->getMoney();
    const auto [required, next] = getBetRangeSoFar(money);
    // Comparing exactly with -1.0 works because getBetRangeSoFar returns that very literal when it
    // finds no class.
    if (required == -1.0 || next.empty()) {
        if (sliderPanelSoFar_) {
            sliderPanelSoFar_->setVisible(false);
        }
        if (sliderPanel_) {
            // Restores the full width that an earlier call may have reduced.
            sliderPanel_->setContentSize(sliderPanelSize_);
            eng::ui::Helper::doLayout(sliderPanel_);
        }
        return;
    }
    // Never zero here: a next class is returned only when the current one has bets.
    const float n = static_cast<float>(getBetRange(money).size());
    const float width = sliderPanelSize_.width;
    if (sliderPanel_) {
        // Gives up one n-th of the track to make room for the next-level point. A width of 540
        // with margins of 20 has a track of 500, so five bets take off 100 and leave 440. The
        // stored size is the base, so repeated calls do not shrink the panel further.
        sliderPanel_->setContentSize(
            eng::Size(width - (width - 2 * kSliderMargin) / n, sliderPanelSize_.height));
        eng::ui::Helper::doLayout(sliderPanel_);
    }
    if (sliderPanelSoFar_) {
        sliderPanelSoFar_->setVisible(true);
    }
    if (betPointSoFar_) {
        LobbyActions::setText(betPointSoFarLabel_, GameUtils::MoneyFormatShortCut(next.back(), ""));
        LobbyActions::setText(
            betPointSoFarRequire_,
            GameUtils::formatTemplate(text(text_id::kBetNeeds),
                                      {GameUtils::MoneyFormatShortCut(required, "$")}));
    }
}

void BetChooserBoard::clearBetPoints() {
    for (eng::ui::Widget* point : betPoints_) {
        // Leaving the parent drops the parent's reference, and release then drops the one taken
        // when the point was added to the list.
        point->removeFromParent();
        point->release();
    }
    betPoints_.clear();
    betPointWidgets_.clear();
    betPointPositions_.clear();
}

void BetChooserBoard::updateBetRange() {
    // Comes first because it resizes and lays out the slider's panel, and the points below are
    // placed from the slider's geometry as it stands afterwards.
    updateBetRangeSoFar();
    clearBetPoints();
    betList_ = getBetRange(UserData::getInstance()->getMoney());
    const std::size_t n = betList_.size();
    eng::Node* parent = slider_ ? slider_->getParent() : nullptr;
    if (betPointTemplate_ && parent) {
        const eng::Size size = slider_->getContentSize();
        // A lone point sits at the slider's start.
        const float divisor = n > 1 ? static_cast<float>(n - 1) : 1.0f;
        for (std::size_t i = 0; i < n; ++i) {
            eng::ui::Widget* point = betPointTemplate_->clone();
            if (options_.cascadePoints) {
                point->setCascadeOpacityEnabled(true);
            }
            point->setLocalZOrder(kPointZ);
            // Lets a touch that starts on a point carry on to the slider beneath, so a drag can
            // begin there.
            point->setSwallowTouches(false);
            point->setTouchEnabled(true);
            const std::string shown = GameUtils::MoneyFormatShortCut(betList_[i], "");
            BetPoint widgets;
            betPointTable().bind(widgets, point);
            LobbyActions::setText(widgets.label, shown);
            eng::Node* money = widgets.money;
            LobbyActions::setText(widgets.moneyText, shown);
            if (eng::Node* note = widgets.note) {
                LobbyActions::setText(note, text(text_id::kBetMax));
                // Only the last point, the highest bet of the class, carries the note.
                note->setVisible(i == n - 1);
            }
            if (money) {
                money->setVisible(false);
            }
            // Spreads the points evenly between the two margins. At scale 1 and a width of 540,
            // five points fall at x 20, 145, 270, 395 and 520.
            const eng::Vec2 local(slider_->getScaleX() * static_cast<float>(i) *
                                          (size.width - 2 * kSliderMargin) / divisor +
                                      kSliderMargin,
                                  slider_->getScaleY() * size.height * 0.5f);
            // Going through world space gives a place in the parent's space, where the point is
            // added and where getBetRangeFromPercent later measures distances.
            const eng::Vec2 place = parent->convertToNodeSpace(slider_->convertToWorldSpace(local));
            point->setPosition(place);
            // The tag is the point's index in the bet list; onBetPointTouch passes it to
            // selectBetRange.
            parent->addChild(point, kPointZ, static_cast<int>(i));
            point->addTouchEventListener(
                [this, point](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                    onBetPointTouch(point, type);
                });
            point->retain();
            betPoints_.push_back(point);
            betPointWidgets_.push_back(widgets);
            betPointPositions_.push_back(place);
        }
    }
    // The player's stored bet is kept if the new list contains it. Otherwise two to five bets
    // start at the second one and longer lists at the third. An empty list selects nothing,
    // because selectBetRange rejects the index.
    const int stored = getBetRangeIndex(UserData::getInstance()->getBet());
    if (stored >= 0) {
        selectBetRange(stored);
    } else if (n >= 2 && n <= 5) {
        selectBetRange(1);
    } else {
        selectBetRange(2);
    }
}

float BetChooserBoard::markerX(float percent) const {
    // Callers must make sure that slider_ is set. The formula takes the slider's x as the middle
    // of its track: at x 300 with a width of 540, percent 0 gives 50, percent 50 gives 300 and
    // percent 100 gives 550.
    const float track = slider_->getContentSize().width - 2 * kSliderMargin;
    return slider_->getPositionX() - 0.5f * track +
           track * percent / static_cast<float>(slider_->getMaxPercent());
}

void BetChooserBoard::selectBetRange(int index) {
    const int n = static_cast<int>(betList_.size());
    if (index < 0 || index >= n) {
        return;
    }
    // The fraction is cut off: with four bets, index 1 gives 33 and index 2 gives 66. A single bet
    // stays at 0, which also avoids dividing by zero.
    const int percent =
        n > 1 ? static_cast<int>(static_cast<float>(index) * 100.0f / static_cast<float>(n - 1))
              : 0;
    bet_ = betList_[static_cast<std::size_t>(index)];
    if (slider_) {
        slider_->setPercent(percent);
        if (innerBar_) {
            innerBar_->setPositionX(markerX(static_cast<float>(percent)));
        }
    }
    updateBetMoney(index);
    // Without this option the choice stays in bet_ and the player's stored bet is left as it was.
    if (options_.storeBetOnSelect) {
        UserData::getInstance()->setBet(bet_);
    }
}

void BetChooserBoard::updateBetMoney(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= betPoints_.size()) {
        return;
    }
    eng::ui::Widget* chosen = betPoints_[static_cast<std::size_t>(index)];
    const BetPoint& chosenWidgets = betPointWidgets_[static_cast<std::size_t>(index)];
    eng::Node* chosenMoney = chosenWidgets.money;
    // Must be tested before the loop below hides every amount. An amount still hidden means the
    // highlight is moving to another point, so a drag clicks once per point reached and not on
    // every slider event.
    if (chosenMoney && !chosenMoney->isVisible() && sliderTouching_) {
        click();
    }
    // Puts all points back to their plain label first, so that exactly one is highlighted
    // afterwards whichever was before.
    for (const BetPoint& point : betPointWidgets_) {
        if (eng::Node* money = point.money) {
            money->setVisible(false);
        }
        if (eng::Node* label = point.label) {
            label->setVisible(true);
        }
    }
    if (chosenMoney) {
        chosenMoney->setVisible(true);
    }
    if (eng::Node* label = chosenWidgets.label) {
        label->setVisible(false);
    }
    // Slider events can repeat quickly on the same point; while the tagged zoom is running it is
    // left alone instead of being restarted.
    if (chosen->getActionByTag(kZoomTag) == nullptr) {
        chosen->setScale(1.0f);
        chosen->runAction(getZoomInActionBetPoint());
    }
}

int BetChooserBoard::getBetRangeFromPercent(float percent) const {
    if (slider_ == nullptr || slider_->getParent() == nullptr) {
        return 0;
    }
    // Uses the whole slider width, margins included, as the points' places do. At a width of 540,
    // percent 30 is x 162; with five points the nearest is index 1 at 145, and selecting it moves
    // the slider to percent 25. The y of 0 is the same offset from every point, so it does not
    // change which is nearest.
    const eng::Vec2 local(percent / 100.0f * slider_->getContentSize().width, 0.0f);
    const eng::Vec2 place =
        slider_->getParent()->convertToNodeSpace(slider_->convertToWorldSpace(local));
    // Starts far beyond any distance on screen, so the first point is always accepted.
    float best = kNoPoint;
    int nearest = 0;
    for (std::size_t i = 0; i < betPointPositions_.size(); ++i) {
        const float distance = place.distance(betPointPositions_[i]);
        if (distance <= best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

int BetChooserBoard::getBetRangeIndex(double bet) const {
    for (std::size_t i = 0; i < betList_.size(); ++i) {
        // Exact comparison suits bets taken from this same table; a bet of another class is simply
        // not found, and updateBetRange then picks a default.
        if (betList_[i] == bet) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void BetChooserBoard::updateUIAcordingPercent(eng::ui::Slider* slider) {
    // Ignores any other slider, and the null test also protects markerX, which reads slider_
    // unchecked.
    if (slider && slider == slider_ && innerBar_) {
        innerBar_->setPositionX(markerX(static_cast<float>(slider->getPercent())));
    }
}

eng::ActionInterval* BetChooserBoard::getZoomInActionBetPoint() {
    // The closing pause changes nothing visible but keeps the action, and so its tag, alive for
    // 0.4 s in all, which spaces out repeated zooms of one point.
    auto* zoom = eng::Sequence::create({eng::ScaleTo::create(kZoomSeconds, kZoomScale),
                                        eng::ScaleTo::create(kZoomSeconds, 1.0f),
                                        eng::DelayTime::create(kZoomRest)});
    zoom->setTag(kZoomTag);
    return zoom;
}

void BetChooserBoard::sliderEvent(eng::Ref* sender, eng::ui::Slider::EventType type) {
    auto* slider = dynamic_cast<eng::ui::Slider*>(sender);
    if (slider == nullptr) {
        return;
    }
    const int nearest = getBetRangeFromPercent(static_cast<float>(slider->getPercent()));
    // While the value changes only the highlight follows and bet_ is untouched. Other slider
    // events commit the nearest point, which snaps the slider to it.
    if (type == eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) {
        updateBetMoney(nearest);
    } else {
        selectBetRange(nearest);
    }
    // Runs last so that the marker is placed by the percent the slider has after any snapping.
    updateUIAcordingPercent(slider);
}

void BetChooserBoard::onSliderTouch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // Moves are skipped because each one would restart the marker's scaling during a drag.
    if (type == eng::ui::Widget::TouchEventType::MOVED || innerBar_ == nullptr) {
        return;
    }
    const bool began = type == eng::ui::Widget::TouchEventType::BEGAN;
    // Any event but the start of a touch clears the flag, so selections made by code after that
    // stay silent.
    sliderTouching_ = began;
    innerBar_->stopAllActions();
    innerBar_->runAction(eng::ScaleTo::create(kMarkerStep, began ? kMarkerPressed : kMarkerRest));
}

void BetChooserBoard::onRuleCheckBox(eng::Ref* sender, eng::ui::CheckBox::EventType) {
    auto* box = dynamic_cast<eng::ui::CheckBox*>(sender);
    if (box == nullptr) {
        return;
    }
    if (options_.clickOnBoxEvent) {
        click();
    }
    // selectRule is virtual, so a board that overrides it also gets the choices made through the
    // boxes and captions.
    selectRule(box->getTag());
}

void BetChooserBoard::onBetPointTouch(eng::ui::Widget* point,
                                      eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // Set before the selection so that updateBetMoney plays the click when the tapped point was
    // not yet highlighted.
    sliderTouching_ = true;
    selectBetRange(point->getTag());
    if (innerBar_) {
        innerBar_->stopAllActions();
        innerBar_->runAction(
            eng::Sequence::create({eng::ScaleTo::create(kMarkerStep, kMarkerPressed),
                                   eng::ScaleTo::create(kMarkerStep, kMarkerRest)}));
    }
    if (point->getActionByTag(kZoomTag) == nullptr) {
        point->setScale(1.0f);
        point->runAction(getZoomInActionBetPoint());
    }
}

void BetChooserBoard::onSoFarTouch(eng::ui::Widget::TouchEventType type) {
    // The zoom also acts as a lock: further taps are ignored until its 0.4 s are over.
    if (type != eng::ui::Widget::TouchEventType::ENDED || betPointSoFar_ == nullptr ||
        betPointSoFar_->getActionByTag(kZoomTag) != nullptr) {
        return;
    }
    betPointSoFar_->setScale(1.0f);
    betPointSoFar_->runAction(getZoomInActionBetPoint());
    if (!betList_.empty()) {
        // The next level's bet is not in the current list, so a tap on it selects the highest bet
        // the player's class allows.
        selectBetRange(static_cast<int>(betList_.size()) - 1);
    }
    click();
}
