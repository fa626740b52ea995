/*
 * Draws and animates the cards on the table: each play flies in as a group, older plays are pushed
 * up, greyed and removed, and the cards left in each hand are fanned out beside the seats.
 * initLayout() must come before any play or seat display, because it builds the per-seat lists and
 * the one particle system that the special plays share. A play goes through getCombineType(),
 * which decides whether it gets the larger cards, flash, particles and shake, then through two
 * position lists, one squeezed and one spread, between which its cards move. Nodes kept in member
 * lists are retained apart from their place in the scene tree, so leaving the screen does not
 * destroy them until the lists are released. reset() empties the table but keeps the seat nodes
 * for the next use.
 */
#include "gameplay/gptl_card_layer.h"

#include <algorithm>
#include <numeric>

#include "client/card_store.h"
#include "client/interface_scene.h"
#include "client/screen_fit.h"
#include "client/sound_manager.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "gameplay/card.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/money_box_node.h"

namespace {

// How far and how fast moveOldCardOnTable() pushes the earlier plays up when a new one arrives.
constexpr float kGroupSlideUp = 45.0f;
constexpr float kGroupSlideTime = 0.3f;
// A tint set on the group and passed on to its cards: white drops to 150/255, about 59 percent
// brightness.
const eng::Color3B kGreyedGroup(150, 150, 150);

// The five bomb voices, one of which a bomb-like play speaks.
const std::vector<SoundEvent>& bombVoices() {
    // Built on the first call and then shared, so the returned reference stays valid.
    static const std::vector<SoundEvent> voices = {SoundEvent::BOMB_1, SoundEvent::BOMB_2,
                                                   SoundEvent::BOMB_3, SoundEvent::BOMB_4,
                                                   SoundEvent::BOMB_5};
    return voices;
}

// Card indexes 0 to 3 are the four 2s, so {3, 17} holds one and {4, 5} does not. The lower bound
// keeps negative indexes from counting.
bool holdsATwo(const std::vector<int>& cards) {
    return std::any_of(cards.begin(), cards.end(), [](int c) { return c >= 0 && c <= 3; });
}

}  // namespace

GPTLCardLayer* GPTLCardLayer::create() {
    return eng::createNode<GPTLCardLayer>();
}

GPTLCardLayer::GPTLCardLayer() = default;

// Gives back each reference the layer took with retain(). The hands need their own loop because
// releaseAll() takes vectors of eng::Node* or Card*, and a vector of a derived pointer type does
// not convert.
GPTLCardLayer::~GPTLCardLayer() {
    releaseAll(lastPlayedCards);
    releaseAll(playedGroups);
    for (GPTLUserHandNode* hand : handNodes) {
        hand->release();
    }
    handNodes.clear();
    releaseAll(remainCardNodes);
    releaseAll(rankNodes);
    releaseAll(passNodes);
    for (auto& list : remainCards) {
        releaseAll(list);
    }
    for (auto& [position, box] : userMoneyBoxes) {
        box->release();
    }
    userMoneyBoxes.clear();
    // The money box and the particle system are created in initLayout(), so a layer destroyed
    // before its layout has nothing to give back here.
    if (moneyBox) {
        moneyBox->release();
        moneyBox = nullptr;
    }
    if (specialParticle) {
        specialParticle->release();
        specialParticle = nullptr;
    }
}

bool GPTLCardLayer::init() {
    return eng::Layer::init();
}

void GPTLCardLayer::onEnter() {
    eng::Layer::onEnter();
}

void GPTLCardLayer::onExit() {
    eng::Layer::onExit();
    // Drops this layer from the notification manager when it leaves the stage, so that no later
    // notification is sent to it there.
    NotificationManager::unregisterNotification(this);
}

// ----- Helpers -----

eng::Node* GPTLCardLayer::sceneNode() const {
    // Without a game scene this is null, and initLayout() then leaves the money box unattached.
    return gameScene ? static_cast<eng::Node*>(gameScene->getGameScene()) : nullptr;
}

eng::Vec2 GPTLCardLayer::marker(Marker list, int position) const {
    using MarkerList = std::vector<eng::Vec2> (GPTLInterfaceLayer::*)() const;
    // Indexed by the numeric value of Marker, so the order here must match the order of the enum.
    // A new marker needs its getter at the same place in this table.
    static constexpr MarkerList kMarkerLists[] = {
        &GPTLInterfaceLayer::getListCardHandPosition,
        &GPTLInterfaceLayer::getListRemainCardPosition,
        &GPTLInterfaceLayer::getListRankEffectPosition,
        &GPTLInterfaceLayer::getListShowCardStartPosition,
        &GPTLInterfaceLayer::getListUserEffectPosition,
        &GPTLInterfaceLayer::getListWinConsecutivePosition};
    // A missing interface layer or an index outside the list gives the zero point, so callers
    // cannot tell that from a real marker at the origin.
    if (!interfaceLayer) {
        return eng::Vec2::ZERO;
    }
    const std::vector<eng::Vec2> points = (interfaceLayer->*kMarkerLists[static_cast<int>(list)])();
    if (position < 0 || position >= static_cast<int>(points.size())) {
        return eng::Vec2::ZERO;
    }
    return points[static_cast<std::size_t>(position)];
}

eng::Vec2 GPTLCardLayer::worldToLayer(const eng::Vec2& world) const {
    return convertToNodeSpace(world);
}

// The extra reference lets a node live while it has no parent, which the seat holders rely on:
// they are taken off the screen and added again later.
void GPTLCardLayer::retainInto(std::vector<eng::Node*>& list, eng::Node* node) {
    node->retain();
    list.push_back(node);
}

// Drops the references and empties the list, but detaches nothing: a node that still has a parent
// stays on screen.
void GPTLCardLayer::releaseAll(std::vector<eng::Node*>& list) {
    for (eng::Node* node : list) {
        node->release();
    }
    list.clear();
}

void GPTLCardLayer::releaseAll(std::vector<Card*>& list) {
    for (Card* card : list) {
        card->release();
    }
    list.clear();
}

// ----- Markers -----

eng::Vec2 GPTLCardLayer::getCardOnTablePosition() const {
    return interfaceLayer ? worldToLayer(interfaceLayer->getCardsOnTablePosition())
                          : eng::Vec2::ZERO;
}

// ----- Layout -----

void GPTLCardLayer::initLayout(const eng::Size& size) {
    // The size is divided by the scale so that the scaled layer still covers the given area: a
    // width of 1000 at scale 0.8 becomes 1250, drawn as 1000. The scale has to be set before the
    // loop below, because worldToLayer() depends on it.
    const float scale = screenFitScale(s_resolution_ratio);
    setContentSize(size / scale);
    setScale(scale);
    remainCardSize =
        isNarrowScreen(s_resolution_ratio) ? eng::Size(56.0f, 56.0f) : eng::Size(58.0f, 58.0f);

    // One entry per seat goes into each list, so the same index means the same seat in all of
    // them. The lists are only appended to, so a second call would add four more entries.
    for (int i = 0; i < 4; ++i) {
        GPTLUserHandNode* hand = GPTLUserHandNode::create();
        hand->setPosition(getUserHandPosition(i));
        hand->retain();
        handNodes.push_back(hand);

        // The holder is placed now but has no parent yet; showUserRemainCards() adds it to the
        // layer when there are cards to show.
        eng::Node* remain = eng::Node::create();
        remain->setPosition(worldToLayer(getRemainCardPosition(i)));
        retainInto(remainCardNodes, remain);

        retainInto(rankNodes, eng::Node::create());
        remainCards.emplace_back();
        specialStepCounters.push_back(0);
        retainInto(passNodes, eng::Node::create());
    }

    // The box sits 5 units above seat 0's rank effect. It becomes a child of the scene rather than
    // of this layer, and the layer's own reference keeps it alive even without a scene.
    moneyBoxPosition = getRankEffectPosition(0) + eng::Vec2(0.0f, 5.0f);
    moneyBox = MoneyBoxNode::create();
    moneyBox->retain();
    moneyBox->setPosition(moneyBoxPosition);
    moneyBox->setVisible(false);
    if (eng::Node* scene = sceneNode()) {
        scene->addChild(moneyBox, ZOrder::TABLE_EFFECT);
    }

    // One system serves all special plays and moves from group to group; the reference keeps it
    // alive while it hangs on none.
    specialParticle = eng::ParticleSystem::create(kParticleFile);
    specialParticle->retain();
    specialParticle->setPosition(eng::Vec2::ZERO);
    specialParticle->setVisible(false);
}

// ----- Special plays -----

int GPTLCardLayer::getCombineType(const std::vector<int>& cards, int type) {
    // Returns 1 for a special play, 0 for a plain one and -1 for an unknown type. Types 1 to 3 are
    // special when they hold a 2, type 4 from seven cards up, so six give 0, and types 5 and 6 in
    // every case. The callers here compare with 1, so an unknown type is drawn as plain.
    switch (type) {
        case 1:
        case 2:
        case 3:
            return holdsATwo(cards) ? 1 : 0;
        case 4:
            return cards.size() >= 7 ? 1 : 0;
        case 5:
        case 6:
            return 1;
        default:
            return -1;
    }
}

eng::Size GPTLCardLayer::playCardSize(int n, bool special) const {
    // From eight cards on, the size shrinks by one percent per card: ten cards are drawn at 90
    // percent. A special play then gains 10 units of width; since makeTableCard() scales a card
    // evenly by its width, the whole card grows.
    eng::Size size = tableCardSize;
    if (n >= 8) {
        size = tableCardSize * (1.0f - static_cast<float>(n) / 100.0f);
    }
    if (special) {
        size.width += 10.0f;
    }
    return size;
}

float GPTLCardLayer::getCardOnTableOverlapRatio(int count) const {
    // The ratio is the step between neighbours as a share of the card's width: at 0.85 each card
    // leaves 85 percent of the one below it in view. Six cards step down to 0.7 and ten to 0.6,
    // and a narrow screen takes off another 0.1 so that long plays still fit.
    float ratio = count < 6 ? 0.85f : (count < 10 ? 0.7f : 0.6f);
    if (isNarrowScreen(s_resolution_ratio)) {
        ratio -= 0.1f;
    }
    return ratio;
}

std::vector<eng::Vec2> GPTLCardLayer::calculateCardPositionOnTable(
    const std::vector<Card*>& cards, bool compressed, const eng::Size& cardSize) const {
    // Positions are local to the group and centred on its origin. Only x is computed; y is
    // whatever the card has now, so the main user's play, whose cards start at hand poses, ignores
    // it.
    std::vector<eng::Vec2> points;
    if (cards.empty()) {
        return points;
    }
    const int n = static_cast<int>(cards.size());
    const float w = cardSize.width;
    float f = getCardOnTableOverlapRatio(n);
    if (compressed) {
        f -= 0.2f;
    }
    // For three cards 100 wide at ratio 0.85 the total is 270 and x runs -85, 0, 85. Compressed,
    // the ratio is 0.65, the total 230 and x runs -65, 0, 65.
    const float total = w + w * f * static_cast<float>(n - 1);
    points.reserve(cards.size());
    for (int i = 0; i < n; ++i) {
        const float x = -total / 2.0f + w / 2.0f + static_cast<float>(i) * w * f;
        points.emplace_back(x, cards[static_cast<std::size_t>(i)]->getPositionY());
    }
    return points;
}

// Builds an open, untouchable card scaled to the given width. Callers retain it before storing it
// in lastPlayedCards.
Card* GPTLCardLayer::makeTableCard(int value, float width) {
    Card* card = Card::create();
    card->setTouchEnable(false);
    card->setVisible(true);
    card->setCardIndex(value, false);
    card->setBack(0);
    const float own = card->getContentSize().width;
    // A card that reports no width keeps scale 1 instead of dividing by zero.
    card->setScale(own > 0.0f ? width / own : 1.0f);
    card->open(false);
    return card;
}

// Puts a faint copy of the card's outline just behind it, which grows, fades and removes itself.
// Position, scale and rotation are copied once, so the callers run it after the card's own
// movement has ended.
void GPTLCardLayer::playSpecialFlash(Card* card) {
    eng::Node* parent = card->getParent();
    eng::SpriteFrame* frame = CardStore::getInstance()->getFrame(kSpecialFlashFrame);
    if (!parent || !frame) {
        return;
    }
    eng::Sprite* flash = eng::Sprite::createWithSpriteFrame(frame);
    flash->setPosition(card->getPosition());
    flash->setOpacity(70);
    flash->setScale(card->getScale());
    flash->setRotation(card->getRotation());
    parent->addChild(flash, card->getLocalZOrder() - 1);
    // ScaleBy multiplies the scale the flash already has, so a card at 0.5 gets a flash growing to
    // 0.7.
    flash->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::ScaleBy::create(0.5f, 1.4f),
                             eng::EaseSineIn::create(eng::FadeOut::create(0.5f))}),
         eng::RemoveSelf::create()}));
}

// The shake flag differs between the callers: showCardOnTable() passes false because it schedules
// its own earlier shake, while the main user's play passes true so that the table shakes as the
// cards land.
void GPTLCardLayer::playSpecialEffects(eng::Node* group, const std::vector<int>& cards, int type,
                                       bool special, bool shake) {
    if (!special) {
        return;
    }
    if (shake && cards.size() >= 2) {
        shakeTable();
    }
    // A node can have only one parent, so the shared system must leave the previous play's group
    // before it joins this one. The reset starts its emission afresh.
    specialParticle->removeFromParent();
    specialParticle->resetSystem();
    specialParticle->setVisible(true);
    specialParticle->setPosition(eng::Vec2::ZERO);
    group->addChild(specialParticle);
    // Every special play but a single 2 speaks one of the bomb voices.
    if (type != 1) {
        SoundManager::playSoundEffectRandom(bombVoices());
    }
}

// ----- Plays -----

void GPTLCardLayer::moveOldCardOnTable() {
    // Must run before the new group is stored, so that the last entry is still the previous play.
    // That one is greyed and slides aside; older ones fade out. With A and B on the table, the
    // arrival of C moves B aside and removes A.
    if (playedGroups.empty()) {
        return;
    }
    // The side alternates from push to push, 20 to 30 units left or right, so successive plays do
    // not line up exactly.
    const int dx =
        slideLeft ? GameUtils::randomIntInRange(-30, -20) : GameUtils::randomIntInRange(20, 30);
    slideLeft = !slideLeft;
    const std::size_t newest = playedGroups.size() - 1;
    for (std::size_t i = 0; i < playedGroups.size(); ++i) {
        eng::Node* group = playedGroups[i];
        if (!group->getParent()) {
            continue;  // gone from the screen already
        }
        group->setColor(kGreyedGroup);
        if (i == newest) {
            group->runAction(eng::EaseExponentialOut::create(eng::MoveBy::create(
                kGroupSlideTime, eng::Vec2(static_cast<float>(dx), kGroupSlideUp))));
        } else {
            // The fade and removal finish after 0.05 s, so only the start of the 0.3 s slide is
            // seen. The group remains in playedGroups, and the parent test above skips it next
            // time.
            group->runAction(eng::Spawn::create(
                {eng::EaseExponentialOut::create(
                     eng::MoveBy::create(kGroupSlideTime, eng::Vec2(0.0f, kGroupSlideUp))),
                 eng::Sequence::create({eng::FadeOut::create(0.05f), eng::RemoveSelf::create()})}));
        }
    }
}

void GPTLCardLayer::showCardOnTable(int position, const std::vector<int>& cards, int type,
                                    int counter, int bombFlag) {
    // Seat 0 is turned away here because its plays start from the hand and go through
    // showMainUserCardsOnTable().
    if (position < 1) {
        return;
    }
    // The list must hold the new play alone, since the position lists are centred on its size. The
    // old cards stay on screen as children of their group.
    releaseAll(lastPlayedCards);
    moveOldCardOnTable();

    eng::Node* group = eng::Node::create();
    // Cascading makes the cards follow the group's opacity and colour; without it the later
    // greying and fading would not reach them.
    group->setCascadeOpacityEnabled(true);
    group->setCascadeColorEnabled(true);
    group->setPosition(worldToLayer(getShowCardStartPosition(position)));
    addChild(group);
    retainInto(playedGroups, group);

    const int n = static_cast<int>(cards.size());
    const bool special = getCombineType(cards, type) == 1;
    const float width = playCardSize(n, special).width;
    for (int value : cards) {
        Card* card = makeTableCard(value, width);
        card->retain();
        lastPlayedCards.push_back(card);
        group->addChild(card);
    }
    const eng::Size size(width, playCardSize(n, special).height);
    // The cards start squeezed together and spread to their normal spacing while the group itself
    // flies to the table.
    const std::vector<eng::Vec2> start = calculateCardPositionOnTable(lastPlayedCards, true, size);
    const std::vector<eng::Vec2> end = calculateCardPositionOnTable(lastPlayedCards, false, size);

    const bool flash = bombFlag == 1 || special;
    for (std::size_t i = 0; i < lastPlayedCards.size(); ++i) {
        Card* card = lastPlayedCards[i];
        card->setPosition(start[i]);
        const float r = static_cast<float>(GameUtils::randomDoubleInRange(-1.5, 1.5));
        // The second angle has the same sign as the first, so a card turns further the way it
        // already leans: 1.0 and then 0.5 end at 1.5, and the tilt stays within 3 degrees.
        const float r2 = static_cast<float>(r > 0.0f ? GameUtils::randomDoubleInRange(0.0, 1.5)
                                                     : GameUtils::randomDoubleInRange(-1.5, 0.0));
        card->setRotation(r);
        std::vector<eng::FiniteTimeAction*> steps;
        if (special) {
            steps.push_back(eng::CallFunc::create([card] { card->setSpecial(true); }));
        }
        steps.push_back(eng::DelayTime::create(0.1f));
        steps.push_back(eng::Spawn::create(
            {eng::EaseExponentialOut::create(eng::MoveTo::create(0.3f, end[i])),
             eng::EaseExponentialOut::create(eng::RotateTo::create(0.3f, r + r2))}));
        // The raw pointer is good here because the card itself runs this action, which ends when
        // the card is removed with cleanup.
        if (flash) {
            steps.push_back(eng::CallFunc::create([card] { playSpecialFlash(card); }));
        }
        card->runAction(eng::Sequence::create(steps));
    }

    group->setOpacity(170);
    group->setScale(0.75f);
    // Inside a Spawn the sound starts together with the flight; the main user's play puts it after
    // the jump instead.
    group->runAction(eng::Spawn::create(
        {eng::FadeIn::create(0.1f),
         eng::EaseExponentialOut::create(
             eng::JumpTo::create(0.3f, getCardOnTablePosition(), 20.0f, 1)),
         eng::EaseExponentialOut::create(eng::ScaleTo::create(0.3f, 1.0f)),
         eng::CallFunc::create(
             [] { SoundManager::playSoundEffect(SoundEvent::CARDS_ON_TABLE, false, 1.0f); })}));
    if (special && n >= 2) {
        group->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.03f), eng::CallFunc::create([this] { shakeTable(); })}));
    }
    // The card list is captured by value, because the caller's vector may be gone when the delayed
    // step runs. The false argument keeps the table from shaking twice.
    group->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.05f), eng::CallFunc::create([this, group, cards, type, special] {
             playSpecialEffects(group, cards, type, special, false);
         })}));

    if (interfaceLayer) {
        interfaceLayer->showFrame(cards, type, counter);
    }
}

void GPTLCardLayer::showMainUserCardsOnTable(const std::vector<int>& cards,
                                             const std::vector<TLCardProperty>& poses, int type,
                                             int counter, int bombFlag) {
    // Same order as in showCardOnTable(): drop the old card references, push the old groups, and
    // only then store the new one.
    releaseAll(lastPlayedCards);
    moveOldCardOnTable();

    // The poses are world points of the hand; the group starts at their mean.
    std::vector<eng::Vec2> handPoints;
    handPoints.reserve(poses.size());
    for (const TLCardProperty& pose : poses) {
        handPoints.push_back(worldToLayer(pose.position));
    }
    // With hand points at x 100, 200 and 300 the centre is 200 and the cards sit at -100, 0 and
    // 100 within the group, so each begins exactly where it lay in the hand. Without poses the
    // group starts at the table position, which also avoids dividing by zero.
    eng::Vec2 centre = getCardOnTablePosition();
    if (!handPoints.empty()) {
        centre = std::accumulate(handPoints.begin(), handPoints.end(), eng::Vec2::ZERO) /
                 static_cast<float>(handPoints.size());
    }

    eng::Node* group = eng::Node::create();
    group->setCascadeOpacityEnabled(true);
    group->setCascadeColorEnabled(true);
    group->setPosition(centre);
    addChild(group);
    retainInto(playedGroups, group);

    const int n = static_cast<int>(cards.size());
    const bool special = getCombineType(cards, type) == 1;
    const eng::Size size = playCardSize(n, special);
    std::vector<float> targetScales;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        Card* card = makeTableCard(cards[i], size.width);
        // The table scale is noted before the pose overwrites it; the last move below brings the
        // card back to it.
        targetScales.push_back(card->getScale());
        if (i < poses.size()) {
            // A card without a pose (a short list) starts at the group's origin in its table size.
            card->setScale(poses[i].scale);
            card->setRotation(poses[i].rotation);
            card->setPosition(handPoints[i] - centre);
        }
        card->retain();
        lastPlayedCards.push_back(card);
        group->addChild(card);
    }
    const std::vector<eng::Vec2> start = calculateCardPositionOnTable(lastPlayedCards, true, size);
    const std::vector<eng::Vec2> end = calculateCardPositionOnTable(lastPlayedCards, false, size);

    const bool flash = bombFlag == 1 || special;
    for (std::size_t i = 0; i < lastPlayedCards.size(); ++i) {
        Card* card = lastPlayedCards[i];
        const float r = static_cast<float>(GameUtils::randomDoubleInRange(-1.5, 1.5));
        const float r2 = static_cast<float>(r > 0.0f ? GameUtils::randomDoubleInRange(0.0, 1.5)
                                                     : GameUtils::randomDoubleInRange(-1.5, 0.0));
        std::vector<eng::FiniteTimeAction*> steps;
        if (special) {
            steps.push_back(eng::CallFunc::create([card] { card->setSpecial(true); }));
        }
        // The cards first gather at the squeezed x, 50 units up, then drop to the spread x at
        // height 0. Only x is taken from the lists, because their y still comes from the hand
        // poses.
        steps.push_back(eng::MoveTo::create(0.05f, eng::Vec2(start[i].x, 50.0f)));
        steps.push_back(eng::Spawn::create(
            {eng::MoveTo::create(0.2f, eng::Vec2(end[i].x, 0.0f)),
             eng::EaseExponentialOut::create(eng::RotateTo::create(0.2f, r + r2)),
             eng::ScaleTo::create(0.2f, targetScales[i])}));
        if (flash) {
            steps.push_back(eng::CallFunc::create([card] { playSpecialFlash(card); }));
        }
        card->runAction(eng::Sequence::create(steps));
    }

    // Strictly in order: the group lands, the sound plays, then the effects start with their
    // shake.
    group->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::FadeIn::create(0.05f),
                             eng::JumpTo::create(0.2f, getCardOnTablePosition(), 70.0f, 1)}),
         eng::CallFunc::create(
             [] { SoundManager::playSoundEffect(SoundEvent::CARDS_ON_TABLE, false, 1.0f); }),
         eng::CallFunc::create([this, group, cards, type, special] {
             playSpecialEffects(group, cards, type, special, true);
         })}));

    if (interfaceLayer) {
        interfaceLayer->showFrame(cards, type, counter);
    }
}

// ----- Clearing -----

void GPTLCardLayer::clearCardOnTable() {
    // The fade starts before the references are dropped. A group on screen is then kept alive by
    // its parent until it removes itself, while one already off the screen may be destroyed by the
    // release.
    for (eng::Node* group : playedGroups) {
        if (group->getParent()) {
            group->runAction(
                eng::Sequence::create({eng::FadeOut::create(0.05f), eng::RemoveSelf::create()}));
        }
    }
    releaseAll(playedGroups);
    releaseAll(lastPlayedCards);
    if (interfaceLayer) {
        interfaceLayer->hideFrame();
    }
}

void GPTLCardLayer::clearUserCardsRemain() {
    // The holders leave the layer but stay retained, so showUserRemainCards() can fill and add
    // them again.
    for (eng::Node* holder : remainCardNodes) {
        holder->removeAllChildren();
        holder->removeFromParent();
    }
    for (auto& list : remainCards) {
        releaseAll(list);
    }
}

void GPTLCardLayer::clearUserHandNode() {
    for (GPTLUserHandNode* hand : handNodes) {
        hand->reset();
    }
}

void GPTLCardLayer::clearUserHandCard() {
    for (GPTLUserHandNode* hand : handNodes) {
        hand->clearHand();
    }
}

void GPTLCardLayer::clearUserHandCard(int position) {
    // A position outside the seats is ignored.
    if (position >= 0 && position < static_cast<int>(handNodes.size())) {
        handNodes[static_cast<std::size_t>(position)]->clearHand();
    }
}

void GPTLCardLayer::clearRankEffect() {
    for (eng::Node* holder : rankNodes) {
        holder->removeAllChildren();
        holder->removeFromParent();
    }
}

void GPTLCardLayer::clearPassEffect() {
    // The pass state lives in three places, the effect node, the hand and the seat's slot, and all
    // are cleared together. Removal without cleanup leaves the node's actions in place, ready for
    // it to be added again.
    for (std::size_t i = 0; i < passNodes.size(); ++i) {
        passNodes[i]->removeFromParentAndCleanup(false);
        if (i < handNodes.size()) {
            handNodes[i]->setPass(false);
        }
        if (interfaceLayer) {
            if (GPTLUserSlotNode* seat = interfaceLayer->getUserSlot(static_cast<int>(i))) {
                seat->setPass(false);
            }
        }
    }
}

// Brings the table back to its starting state without destroying the seat nodes, so initLayout()
// is not needed again.
void GPTLCardLayer::reset() {
    stepCompleted = false;
    slideLeft = true;
    specialStepCount = 0;
    clearCardOnTable();
    clearUserCardsRemain();
    clearUserHandNode();
    clearRankEffect();
    clearPassEffect();
    // Zeroed rather than emptied, because the list must keep one counter per seat.
    std::fill(specialStepCounters.begin(), specialStepCounters.end(), 0);
    bombResultInfos.clear();
    jackpotInfos.clear();
}

// ----- Remaining cards -----

float GPTLCardLayer::getRemainOverlapRatio() const {
    // Smaller than the ratios used on the table, so remaining cards lie closer together.
    return isNarrowScreen(s_resolution_ratio) ? 0.375f : 0.45f;
}

std::vector<eng::Vec2> GPTLCardLayer::calculateRemainCardPosition(const std::vector<Card*>& cards,
                                                                  int position) const {
    std::vector<eng::Vec2> points;
    const float f = getRemainOverlapRatio();
    const int n = static_cast<int>(cards.size());
    points.reserve(cards.size());
    for (int i = 0; i < n; ++i) {
        Card* card = cards[static_cast<std::size_t>(i)];
        const float w = card->getContentSize().width * card->getScale();
        // With cards 58 wide and ratio 0.45 the step is 26.1. Three cards at seats 0 and 2 are
        // centred at -26.1, 0 and 26.1; at seats 1 and 3 they run 0, 26.1 and 52.2 to the right of
        // the holder.
        float x = f * w * static_cast<float>(i);
        if (position == 0 || position == 2) {
            x -= f * w * static_cast<float>(n - 1) / 2.0f;
        }
        points.emplace_back(x, 0.0f);
    }
    return points;
}

void GPTLCardLayer::showUserRemainCards(int position, const std::vector<int>& cards) {
    if (position < 0 || position >= static_cast<int>(remainCardNodes.size())) {
        return;
    }
    // The rank effects of all seats are taken down, not just this seat's, before any cards are
    // shown.
    for (eng::Node* holder : rankNodes) {
        holder->removeAllChildren();
        holder->removeFromParent();
    }
    eng::Node* holder = remainCardNodes[static_cast<std::size_t>(position)];
    holder->removeAllChildren();
    if (!holder->getParent()) {
        addChild(holder);
    }

    // The cards of the seat's special results (every item but the place money).
    std::vector<int> special;
    // Reads resultInfos as it stands, so the results must be stored before this call for the
    // special cards to be marked. The search ends at the first entry for the seat.
    for (const TLUserResultInfo& info : resultInfos) {
        if (info.seat == position) {
            for (const TLResultInfo& item : info.results) {
                if (item.type != 0) {
                    special.insert(special.end(), item.cards.begin(), item.cards.end());
                }
            }
            break;
        }
    }

    const int n = static_cast<int>(cards.size());
    std::vector<Card*> shown;
    for (int i = 0; i < n; ++i) {
        const int value = cards[static_cast<std::size_t>(i)];
        Card* card = Card::create();
        card->setTouchEnable(false);
        card->setVisible(true);
        card->setCardIndex(value, false);
        card->setBack(0);
        const float own = card->getContentSize().width;
        card->setScale(own > 0.0f ? remainCardSize.width / own : 1.0f);
        if (std::find(special.begin(), special.end(), value) != special.end()) {
            card->setSpecial(true);
        }
        card->open(false);
        // The index as z order lays each card over the one before it.
        holder->addChild(card, i);
        card->retain();
        shown.push_back(card);
    }

    const std::vector<eng::Vec2> points = calculateRemainCardPosition(shown, position);
    // Seat 3 must grow to the left, so its row is shifted back by its full spread: three cards at
    // 0, 26.1 and 52.2 end at -52.2, -26.1 and 0.
    const float shift =
        position == 3 ? getRemainOverlapRatio() * remainCardSize.width * static_cast<float>(n - 1)
                      : 0.0f;
    // Card i moves for i steps, so the fan opens in turn and the last card arrives after one
    // second: five cards give steps of 0.25 s. A single card gets 0 instead of a division by zero.
    const float step = n >= 2 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    for (int i = 0; i < n; ++i) {
        const eng::Vec2& p = points[static_cast<std::size_t>(i)];
        shown[static_cast<std::size_t>(i)]->runAction(
            eng::Sequence::create({eng::EaseExponentialOut::create(eng::MoveTo::create(
                                       static_cast<float>(i) * step, eng::Vec2(p.x - shift, p.y))),
                                   eng::DelayTime::create(step)}));
    }

    auto& list = remainCards[static_cast<std::size_t>(position)];
    // The old references must be given back before the assignment overwrites them, or those cards
    // would never be freed.
    releaseAll(list);
    list = std::move(shown);

    // The count label is shown only under rule 2, and is added after the holder was emptied, so it
    // is not wiped with the old cards.
    if (gameScene && gameScene->getRule() == 2) {
        showRemainCardNumTextEffect(position, n);
    }
}

void GPTLCardLayer::showRemainCardNumTextEffect(int position, int count) {
    // An empty hand gets no label, and neither does a seat out of range.
    if (position < 0 || position >= static_cast<int>(remainCardNodes.size()) || count < 1) {
        return;
    }
    eng::Label* label = eng::Label::createWithBMFont(kFont, "x" + std::to_string(count));
    label->setColor(eng::Color3B(254, 230, 184));
    label->setScale(0.1f);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setVisible(false);
    label->setTag(kTagSpecText);

    const float w = remainCardSize.width;
    const float h = remainCardSize.height;
    // The distance from the holder's origin to the centre of the rightmost card. For five cards 58
    // wide at ratio 0.45 the spread is 104.4: seat 1 uses all of it, the centred seats 0 and 2
    // half, 52.2, and seat 3 none, as its last card ends at the origin.
    float d = w * static_cast<float>(count - 1) * getRemainOverlapRatio();
    if (position == 0 || position == 2) {
        d /= 2.0f;
    } else if (position == 3) {
        d = 0.0f;
    }
    const eng::Size text = label->getContentSize();
    // The label is still at scale 0.1 here, so its final size is worked out with the 0.8 it will
    // grow to. That puts its left edge 2 units beyond the last card and its lower edge 5 units
    // below the row.
    label->setPosition(w / 2.0f + d + 0.8f * text.width / 2.0f + 2.0f,
                       -5.0f - h / 2.0f + 0.8f * text.height / 2.0f);
    // As a child of the holder the label goes away with the cards, and order 100 keeps it above
    // them.
    remainCardNodes[static_cast<std::size_t>(position)]->addChild(label, 100);
    // The label stays hidden for half a second while the fan opens, then pops up with a slight
    // overshoot.
    label->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Show::create(),
                               eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 0.8f))}));
}
