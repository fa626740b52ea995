// The hand of the player's hand layer: the layout, the fan, the reveal of a dealt hand, the
// re-layout, the taps on the cards, the cards leaving for the table and the clearing of the hand.
// The play controls are in gptl_control_card_layer_controls.cpp.

#include "gameplay/gptl_control_card_layer.h"

#include <algorithm>
#include <cmath>

#include "client/client_globals.h"
#include "client/screen_fit.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "gameplay/gameplay_tags.h"

// Builds a row of card nodes from a list of card indexes and keeps them on a circular fan whose
// order follows listHandCards. A new hand goes through initListHandCards and showCardsOnHand, and
// taps are ignored until the reveal sets isHandReady. Later changes go through arrangeCardOnHand,
// which asks for fresh poses for the current count and moves the cards there. fightCards takes
// cards out of the list and passes their last poses to gameTL. initLayout has to run first,
// because it binds the widgets and records the places used afterwards. The radius and angle are
// static, so all instances share the last computed values.
float GPTLControlCardLayer::_r = 0.0f;
float GPTLControlCardLayer::_angleBetweenTwoCards = 0.0f;

namespace {

constexpr float kDegreesPerRadian = 180.0f / 3.14159265f;

// The divisor of the fan's angle by the number of cards.
float fanDivisor(int n) {
    // The divisor is not the number of gaps, so a small hand takes a smaller part of the full
    // angle: 3 cards span 2/10 of it, 7 cards 6/11 and 13 cards 12/13. A count of 0 falls through
    // to 13.
    if (n >= 1 && n <= 4) {
        return 10.0f;
    }
    if (n >= 5 && n <= 7) {
        return 11.0f;
    }
    if (n >= 8 && n <= 10) {
        return 12.0f;
    }
    return 13.0f;
}

// Runs `work` with the node at the scale it rests at, so that conversions through it do not see
// a pulse that happens to be running.
template <typename Work>
void atRestScale(eng::Node* node, float scale, Work work) {
    // Both axes are saved because setScale with one value overwrites the two of them. The work
    // must finish before returning, as the running pulse gets its scale back right after it.
    const float scaleX = node->getScaleX();
    const float scaleY = node->getScaleY();
    node->setScale(scale);
    work();
    node->setScale(scaleX, scaleY);
}

}  // namespace

GPTLControlCardLayer* GPTLControlCardLayer::create() {
    return eng::createNode<GPTLControlCardLayer>();
}

// The width is what each card is scaled to and also sets how far the fan reaches; initLayout
// narrows it on narrow screens.
GPTLControlCardLayer::GPTLControlCardLayer() : cardSize(110.0f, 142.0f) {}

GPTLControlCardLayer::~GPTLControlCardLayer() = default;

bool GPTLControlCardLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    // The one way touches reach the hand: a swallowing one-by-one listener at the layer's
    // scene-graph priority, calling the four touch operations.
    setTouchMode(eng::Layer::TouchMode::ONE_BY_ONE);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

void GPTLControlCardLayer::onEnter() {
    eng::Layer::onEnter();
}

void GPTLControlCardLayer::onExit() {
    eng::Layer::onExit();
    // Ends whatever was registered under this layer, so that the manager does not call a layer
    // that has left the scene.
    NotificationManager::getInstance()->unregisterNotification(this);
}

void GPTLControlCardLayer::onKeyPressed(eng::KeyCode, eng::Event*) {}

// ----- Layout ----------------------------------------------------------------------------------

const eng::ui::WidgetTable<GPTLControlCardLayer>& GPTLControlCardLayer::widgetTable() {
    using Self = GPTLControlCardLayer;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayoutFile, "/Root"}}, {{"//LayoutContent", &Self::layoutContent},
                                   {"//LayoutContent//PanelCards", &Self::layoutCard},
                                   {"//LayoutContent/NodeMakerAnchorCards", &Self::nodeAnchorCard},
                                   {"//ButtonFighting", &Self::buttonFighting},
                                   {"//ButtonFighting/Label", &Self::labelFighting},
                                   {"//ButtonPass", &Self::buttonPass},
                                   {"//ButtonPass/Label", &Self::labelPass},
                                   {"//ButtonPass//ImageSuggestPass", &Self::imageSuggestPass},
                                   {"//ButtonSort", &Self::buttonSort},
                                   {"//ButtonSort/Label", &Self::labelSort},
                                   {"//LayoutNotify", &Self::layoutNotify},
                                   {"//LayoutNotify//TextNotify", &Self::textNotify}});
    return table;
}

void GPTLControlCardLayer::initLayout(const eng::Size& size) {
    layerSize = size;
    setContentSize(size);

    // The cast gives null when the loaded root is missing or is not a widget. The steps below
    // therefore test each widget before using it.
    root = dynamic_cast<eng::ui::Widget*>(eng::ui::LayoutLoader::loadRoot(kLayoutFile).root);
    if (root) {
        root->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        root->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(root, kRootZOrder);
    }
    widgetTable().bind(*this, root);

    if (s_enableSafeArea) {
        widenForSafeArea(layoutContent);
    }
    // The stretch below works on the settled layout, and a second pass then places the children
    // inside the stretched content. Both come before the anchor and button positions are read, or
    // those would be stale.
    eng::ui::Helper::doLayout(this);
    if (isNarrowScreen(s_resolution_ratio) && layoutContent) {
        stretchForScale(layoutContent, layerSize, screenFitScale(s_resolution_ratio));
        eng::ui::Helper::doLayout(this);
    }

    // The anchor's position is given in its parent's space, so it goes through world space into
    // the cards panel's space. computeFan takes the radius from it.
    if (layoutCard && nodeAnchorCard && nodeAnchorCard->getParent()) {
        anchorPosition = layoutCard->convertToNodeSpace(
            nodeAnchorCard->getParent()->convertToWorldSpace(nodeAnchorCard->getPosition()));
    }
    computeFan(0);

    for (eng::ui::Button* button : {buttonFighting, buttonPass, buttonSort}) {
        if (button) {
            button->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
        }
    }
    // The lift must come before the in places are recorded below; otherwise the first slide would
    // bring the buttons back to the lower position.
    if (isNarrowScreen(s_resolution_ratio)) {
        for (eng::ui::Button* button : {buttonPass, buttonFighting}) {
            if (button) {
                button->setPositionY(button->getPositionY() + 10.0f);
            }
        }
    }

    if (imageSuggestPass) {
        imageSuggestPass->setVisible(true);
        // Recorded because the hint bobs with relative moves and can be stopped halfway; each new
        // showing starts again from this place.
        suggestPassPosition = imageSuggestPass->getPosition();
    }
    if (buttonPass) {
        passInPosition = buttonPass->getPosition();
        // Pass leaves to the left and Fight to the right. With in places at x 300 and 900, the out
        // places are 100 and 1100.
        passOutPosition = passInPosition - eng::Vec2(kButtonSlide, 0.0f);
    }
    if (buttonFighting) {
        fightInPosition = buttonFighting->getPosition();
        fightOutPosition = fightInPosition + eng::Vec2(kButtonSlide, 0.0f);
    }

    if (layoutNotify) {
        layoutNotify->setVisible(false);
    }
    if (textNotify) {
        textNotify->setString("");
    }

    // Starts in the state of a player who is not on turn. This has to follow the recording of the
    // out places, since buttonMoveOut slides to them.
    disableFight();
    setMainUserOnTurn(false, {}, 0, 0);

    handScale = 1.0f;
    if (isNarrowScreen(s_resolution_ratio)) {
        cardSize = eng::Size(100.0f, 142.0f);
    }
    if (layoutCard) {
        layoutCard->setScale(handScale);
    }
}

// ----- The fan ---------------------------------------------------------------------------------

void GPTLControlCardLayer::computeFan(int n) {
    const eng::Size panel = layoutCard ? layoutCard->getContentSize() : eng::Size();
    // With the anchor below the panel, the circle's top lies at half the panel's height: an anchor
    // at y -800 and a panel 200 high give a radius of 900, which reaches y 100.
    _r = std::abs(anchorPosition.y) + panel.height * 0.5f;
    // Half the panel width less a third of a card is the sideways reach of the fan. For a 900 px
    // panel, 110 px cards and a radius of 900, the sine is 413.3 / 900 = 0.459, or about 27.3
    // degrees each side; the doubled angle over 13 gives about 4.2 degrees per card. A zero radius
    // gives no spread.
    float sine = _r > 0.0f ? (panel.width * 0.5f - cardSize.width / 3.0f) / _r : 0.0f;
    // asin returns NaN outside -1 to 1, which a panel wide for its radius would cause, and that
    // would spoil every pose.
    sine = std::clamp(sine, -1.0f, 1.0f);
    _angleBetweenTwoCards = 2.0f * std::asin(sine) * kDegreesPerRadian / fanDivisor(n);
}

std::vector<TLCardProperty> GPTLControlCardLayer::listPositionCardsOnHandAccordingNumberCards_Curve(
    int n) {
    computeFan(n);
    std::vector<TLCardProperty> poses;
    if (n <= 0) {
        return poses;
    }
    // Centres the fan on zero rotation. Four cards get the steps -1.5, -0.5, 0.5 and 1.5; with
    // five, the third card stands upright.
    const float middle = static_cast<float>(n - 1) * 0.5f;
    auto place = [&] {
        for (int i = 0; i < n; ++i) {
            TLCardProperty pose;
            pose.rotation = _angleBetweenTwoCards * (static_cast<float>(i) - middle);
            const eng::Vec2 onCircle = GameUtils::getPositionAccordingAngle(pose.rotation, _r);
            if (nodeAnchorCard && layoutCard) {
                // The point on the circle is relative to the anchor node, which lies outside the
                // panel, so it passes through world space. Without both nodes the recorded anchor
                // position is added instead.
                pose.position =
                    layoutCard->convertToNodeSpace(nodeAnchorCard->convertToWorldSpace(onCircle));
            } else {
                pose.position = anchorPosition + onCircle;
            }
            // Each card is drawn over its left neighbour. findCardAt relies on this when it
            // searches from the right end.
            pose.zOrder = i;
            pose.scale = cardScale;
            pose.size = cardSize;
            poses.push_back(pose);
        }
    };
    if (layoutCard) {
        // The conversion divides by the panel's scale, so poses taken in the middle of a
        // turn-start pulse would come out pulled in.
        atRestScale(layoutCard, handScale, place);
    } else {
        place();
    }
    return poses;
}

std::vector<TLCardProperty> GPTLControlCardLayer::listPositionCardsOnHandAccordingNumberCards(
    int n) {
    return listPositionCardsOnHandAccordingNumberCards_Curve(n);
}

std::vector<TLCardProperty> GPTLControlCardLayer::getPositionDealCard() {
    // Always 13 poses, whatever the hand holds now, and the shared radius and angle are left at
    // their values for 13.
    std::vector<TLCardProperty> poses = listPositionCardsOnHandAccordingNumberCards_Curve(13);
    if (layoutCard) {
        atRestScale(layoutCard, handScale, [&] {
            for (TLCardProperty& pose : poses) {
                pose.position = layoutCard->convertToWorldSpace(pose.position);
            }
        });
    }
    return poses;
}

// ----- Building, revealing, re-laying out ------------------------------------------------------

void GPTLControlCardLayer::reset() {
    // The list holds plain pointers to the panel's children, so the two must be emptied together.
    listHandCards.clear();
    if (layoutCard) {
        layoutCard->removeAllChildren();
    }
    isHandReady = false;
    if (buttonPass) {
        buttonPass->setVisible(false);
        // Put away at once without a slide, at the out place, so the next buttonMoveIn travels the
        // full distance.
        buttonPass->setPosition(passOutPosition);
    }
    if (buttonFighting) {
        buttonFighting->setVisible(false);
        buttonFighting->setPosition(fightOutPosition);
    }
    if (buttonSort) {
        buttonSort->setVisible(false);
    }
}

void GPTLControlCardLayer::initListHandCards(const std::vector<int>& cards, bool) {
    // A new hand starts in mode 0, so the first use of Sort switches to mode 1. The loop below
    // appends to the list, so a caller that wants only the new cards calls reset first.
    sortMode = 0;
    computeFan(static_cast<int>(listHandCards.size()));
    for (int index : cards) {
        if (layoutCard == nullptr) {
            break;  // no panel to hold the cards (a layout without it): no hand is shown
        }
        TLCard* card = TLCard::create(this);
        if (card == nullptr) {
            continue;
        }
        card->setCardIndex(index, false);
        card->setBack(0);
        card->close(false);
        const float width = card->getContentSize().width;
        if (width > 0.0f) {
            // One scale serves the whole hand, taken from the width alone: a card 220 px wide
            // shown at 110 gets 0.5. A card with no width keeps the earlier scale instead of
            // dividing by zero.
            cardScale = cardSize.width / width;
        }
        listHandCards.push_back(card);
        layoutCard->addChild(card);
    }
    showCardsOnHand();
}

void GPTLControlCardLayer::givePose(TLCard* card, const TLCardProperty& pose) {
    // Position and rotation are left to the caller: showCardsOnHand sets them at once,
    // arrangeCardOnHand animates them.
    card->setProperty(pose);
    card->setLocalZOrder(pose.zOrder);
    card->setScale(pose.scale);
}

void GPTLControlCardLayer::showCardsOnHand() {
    // Lets collectAllCards work again for this hand.
    isCollected = false;
    const int n = static_cast<int>(listHandCards.size());
    const std::vector<TLCardProperty> poses = listPositionCardsOnHandAccordingNumberCards_Curve(n);
    for (int i = 0; i < n; ++i) {
        givePose(listHandCards[i], poses[i]);
        listHandCards[i]->setPosition(poses[i].position);
        listHandCards[i]->setRotation(poses[i].rotation);
    }
    runAction(eng::Sequence::create({
        eng::CallFunc::create([this, n] {
            // The list is read again when the action runs, and the smaller count keeps the index
            // in range if cards have left since it was queued.
            const int shown = std::min(n, static_cast<int>(listHandCards.size()));
            for (int i = 0; i < shown; ++i) {
                // The delays grow from left to right: the last of 13 cards starts at 12 * 0.02 =
                // 0.24 s, before taps open at 0.4 s.
                listHandCards[i]->cardShowOnHand(static_cast<float>(i) * kRevealStep);
            }
        }),
        eng::DelayTime::create(kHandReadyDelay),
        eng::CallFunc::create([this] {
            isHandReady = true;
            if (buttonSort) {
                buttonSort->setVisible(true);
            }
            highlightSpecialCards(true);
        }),
    }));
}

void GPTLControlCardLayer::arrangeCardOnHand(TypeArrangeCardOnHand kind, int, int, int) {
    if (kind == TypeArrangeCardOnHand::APPLY_SORTED_ORDER) {
        std::vector<TLCard*> ordered;
        // Each match is taken out of this copy, so a repeated index finds a second card and no
        // card is placed twice. A hand of 5, 9, 7 with the sorted order 7, 5 becomes 7, 5, 9.
        std::vector<TLCard*> rest = listHandCards;
        for (int index : sortedCards) {
            auto found = std::find_if(rest.begin(), rest.end(), [index](TLCard* card) {
                return card->getCardIndex() == index;
            });
            if (found != rest.end()) {
                ordered.push_back(*found);
                rest.erase(found);
            }
        }
        // A card the sorted order does not name keeps its relative place after the others.
        ordered.insert(ordered.end(), rest.begin(), rest.end());
        listHandCards = ordered;
    }
    const int n = static_cast<int>(listHandCards.size());
    const std::vector<TLCardProperty> poses = listPositionCardsOnHandAccordingNumberCards_Curve(n);
    for (int i = 0; i < n; ++i) {
        TLCard* card = listHandCards[i];
        givePose(card, poses[i]);
        if (card->getState() == TLCardState::NONE) {
            continue;  // not shown yet: its reveal goes on, and it is not moved
        }
        // Ends earlier moves and turns, which would otherwise pull the card towards its old place
        // alongside the new ones.
        card->stopAllActions();
        const TLCardProperty& pose = card->getProperty();
        // A selected card stays raised while it changes place. The pose is read back from the
        // card, since the fan code assigns no raisedPosition.
        const eng::Vec2 target =
            card->getState() == TLCardState::SELECTED ? pose.raisedPosition : pose.position;
        const float distance = card->getPosition().distance(target);
        if (!(card->getPosition() == target)) {
            eng::Action* move =
                eng::EaseExponentialOut::create(eng::MoveTo::create(kRelayoutTime, target));
            move->setTag(ActionTag::CARD_MOVE);
            card->runAction(move);
        }
        if (card->getRotation() != pose.rotation) {
            if (distance > 0.0f) {
                // The turn lasts half a millisecond per pixel travelled, so 200 px gives 0.1 s. A
                // card that does not travel is turned at once below.
                eng::Action* turn = eng::RotateTo::create(distance * 0.5f / 1000.0f, pose.rotation);
                turn->setTag(ActionTag::CARD_ROTATE);
                card->runAction(turn);
            } else {
                card->setRotation(pose.rotation);
            }
        }
    }
    // The selection may have changed with the hand: once raised cards have been played, Fight has
    // to follow.
    checkEnableForButtonThrowDown();
}

// ----- Taps ------------------------------------------------------------------------------------

TLCard* GPTLControlCardLayer::findCardAt(const eng::Vec2& worldPoint) const {
    // Goes from the right end, where cards are drawn on top, so an overlap yields the visible
    // card. Testing in the card's own space takes its rotation and scale into account.
    for (auto it = listHandCards.rbegin(); it != listHandCards.rend(); ++it) {
        TLCard* card = *it;
        if (card->containPoint(card->convertToNodeSpace(worldPoint))) {
            return card;
        }
    }
    return nullptr;
}

bool GPTLControlCardLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // Returning false leaves the touch to other listeners; returning true claims and swallows it.
    if (!isHandReady) {
        return false;
    }
    TLCard* card = findCardAt(touch->getLocation());
    if (card == nullptr) {
        return false;
    }
    card->onTouchBegan(touch, event);
    return true;
}

void GPTLControlCardLayer::onTouchMoved(eng::Touch*, eng::Event*) {}

void GPTLControlCardLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (!isHandReady) {
        return;
    }
    // The card is looked up again where the finger lifts, so after a drag it can be a different
    // card from the one that got the touch's start.
    if (TLCard* card = findCardAt(touch->getLocation())) {
        card->onTouchEnded(touch, event);
    }
}

void GPTLControlCardLayer::onTouchCancelled(eng::Touch*, eng::Event*) {
    // A cancelled touch would go to the top-most card holding a touch; hand cards hold none.
}

// ----- Cards leaving -----------------------------------------------------------------------------

void GPTLControlCardLayer::fightCards(const std::vector<int>& cards, int specialCombine,
                                      int specialCombineCounter, int bombFlag) {
    std::vector<TLCardProperty> poses;
    std::vector<int> played;
    for (int index : cards) {
        auto found = std::find_if(listHandCards.begin(), listHandCards.end(),
                                  [index](TLCard* card) { return card->getCardIndex() == index; });
        // An index that is not in the hand is skipped in both lists, which keeps poses and played
        // matched by position.
        if (found == listHandCards.end()) {
            continue;
        }
        TLCard* card = *found;
        TLCardProperty pose;
        pose.position =
            layoutCard ? layoutCard->convertToWorldSpace(card->getPosition()) : card->getPosition();
        pose.rotation = card->getRotation();
        pose.zOrder = card->getLocalZOrder();
        pose.scale = card->getScale();
        poses.push_back(pose);
        played.push_back(index);
        // The card leaves the list before the relayout, so the relayout does not move it while it
        // is closing. The pointer was copied first because erase invalidates the iterator.
        listHandCards.erase(found);
        card->cardCloseAndRemove(false);
    }
    arrangeCardOnHand(TypeArrangeCardOnHand::RELAYOUT, -1, -1, 0);
    if (gameTL) {
        gameTL->showCardsOnTable(poses, played, specialCombine, specialCombineCounter, bombFlag);
    }
    // Together with stopping the delayed hint below, this keeps the hint from appearing after the
    // play.
    isTurnEnded = true;
    buttonMoveOut(buttonFighting);
    buttonMoveOut(buttonPass);
    if (layoutCard) {
        layoutCard->stopActionByTag(ActionTag::TURN_HINT_DELAY);
    }
    if (listHandCards.empty() && buttonSort) {
        buttonSort->setVisible(false);
    }
}

void GPTLControlCardLayer::collectAllCards() {
    // Repeated calls do nothing until showCardsOnHand clears the flag.
    if (isCollected) {
        return;
    }
    isCollected = true;
    if (!listHandCards.empty()) {
        runAction(eng::Sequence::create({
            eng::CallFunc::create([this] {
                std::vector<TLCard*> cards;
                // The list is emptied before the nodes are removed, so it holds no removed card at
                // any point. The sequence runs on the layer, so half a second later the whole
                // layer hides, not just the panel.
                cards.swap(listHandCards);
                for (TLCard* card : cards) {
                    card->removeFromParent();
                }
            }),
            eng::DelayTime::create(kCollectHideDelay),
            eng::Hide::create(),
        }));
    }
    if (buttonSort) {
        buttonSort->setVisible(false);
    }
}

std::vector<int> GPTLControlCardLayer::getSelectedCardIndex() const {
    std::vector<int> selected;
    for (const TLCard* card : listHandCards) {
        if (card->getState() == TLCardState::SELECTED) {
            selected.push_back(card->getCardIndex());
        }
    }
    return selected;
}

std::vector<int> GPTLControlCardLayer::handCardIndexes() const {
    std::vector<int> indexes;
    indexes.reserve(listHandCards.size());
    for (const TLCard* card : listHandCards) {
        indexes.push_back(card->getCardIndex());
    }
    return indexes;
}
