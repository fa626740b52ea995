// The table layer's special last results: the regrouping of the result records, the numbered
// steps of the show and what one step shows over a seat's remaining cards.

#include <algorithm>
#include <map>

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/ui/layout.h"
#include "gameplay/card.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_interface_layer.h"

namespace {

// Type 2 is left out although penaltyText has a text for it, so filterFinalResultBeforeShow keeps
// such an item among the ordinary results and seat 0 hears no losing sound for it.
bool isPenalty(int type) {
    return type == 1 || type == 3 || type == 4 || type == 5;
}

const eng::Color3B kWhite(255, 255, 255);

// The text of an instant win by its winning hand; 0 for none.
int instantWinText(int hand) {
    // Relies on the seven text ids being consecutive: hand 7 gives the first id, hand 9 the first
    // plus 2, hand 13 the first plus 6.
    return hand >= 7 && hand <= 13 ? text_id::kSpecialHandFirst + (hand - 7) : 0;
}

// The text of a penalty by its type: -1 for the empty text, 0 for none.
int penaltyText(int type) {
    switch (type) {
        case 0:
            return -1;
        case 1:
        case 2:
            return text_id::kStuckWithTwos;
        case 3:
            return text_id::kStuckWithFourPairs;
        case 4:
            return text_id::kStuckWithFourOfAKind;
        case 5:
            return text_id::kStuckWithThreePairs;
        default:
            return 0;
    }
}

}  // namespace

// ----- Regrouping -----

bool GPTLCardLayer::isLastSpecPair(const TLResultInfo& a, const TLResultInfo& b) {
    // The amounts must be exact opposites, so -10 matches 10 but not 9.5. There is no tolerance
    // for rounding.
    if (a.type != b.type || a.money != -b.money || a.cards.size() != b.cards.size()) {
        return false;
    }
    // The sizes are equal by now, so an empty list here means both are empty and they pair on type
    // and money alone. Otherwise one shared card, the first of a, is enough; the rest are not
    // compared.
    return a.cards.empty() ||
           std::find(b.cards.begin(), b.cards.end(), a.cards.front()) != b.cards.end();
}

// Rebuilds resultInfos so that a penalty's payment and its mirror sit at the same index in their
// two records. Penalties are pulled out, sorted and put back one by one; other results keep their
// order at the front of each list.
void GPTLCardLayer::filterFinalResultBeforeShow() {
    if (resultInfos.empty()) {
        return;
    }
    struct Entry {
        TLResultInfo item;
        int slotIdx = -1;
        std::size_t index = 0;
    };
    std::vector<Entry> specials;
    std::map<int, TLUserResultInfo> records;
    for (const TLUserResultInfo& info : resultInfos) {
        TLUserResultInfo rebuilt = info;
        rebuilt.results.clear();
        for (const TLResultInfo& item : info.results) {
            if (isPenalty(item.type)) {
                // The index 0 is provisional; the real one is set when the entry goes into placed.
                specials.push_back({item, info.slotIdx, 0});
            } else {
                rebuilt.results.push_back(item);
            }
        }
        records.emplace(info.slotIdx, std::move(rebuilt));  // the first record of a slot wins
    }
    // Payments (negative money) come before their mirrors. Equal amounts keep their order.
    std::stable_sort(specials.begin(), specials.end(),
                     [](const Entry& a, const Entry& b) { return a.item.money < b.item.money; });

    std::vector<Entry> placed;
    for (const Entry& s : specials) {
        // The lookup finds an existing record, since every special came from a record whose slot
        // was put into the map.
        std::vector<TLResultInfo>& list = records[s.slotIdx].results;
        const std::size_t n = list.size();
        auto mirror = std::find_if(placed.begin(), placed.end(),
                                   [&s](const Entry& p) { return isLastSpecPair(p.item, s.item); });
        // No partner placed yet: the item goes to the end of its own list, and its index is
        // remembered for the mirror to follow.
        if (mirror == placed.end()) {
            list.push_back(s.item);
            placed.push_back({s.item, s.slotIdx, n});
            continue;
        }
        const std::size_t i = mirror->index;
        // The partner's index is already taken in this list, so the two results become one entry.
        // It takes the penalty's type and cards and the sum of the money: an entry of 3 merged
        // with a mirror of 10 shows 13. The remaining fields stay those of the older entry.
        if (i < n) {
            TLResultInfo& merged = list[i];
            merged.type = s.item.type;
            merged.cards = s.item.cards;
            merged.money += s.item.money;
            continue;
        }
        // Type 0 marks a filler, which showLastSpecResultEffect skips without adding any action or
        // delay.
        TLResultInfo placeholder;
        placeholder.type = 0;
        placeholder.money = 0.0;
        placeholder.handCard = -1;
        placeholder.level = -1;
        placeholder.levelCurrentExp = -1;
        placeholder.levelTotalExp = -1;
        // Here i is at least n, so nothing is cut off. If the payment sits at index 2 and this
        // list holds one result, one filler goes to index 1 and the mirror lands on 2.
        list.resize(i, placeholder);
        list.push_back(s.item);
        placed.push_back({s.item, s.slotIdx, i});
    }

    resultInfos.clear();
    // The map is walked by ascending slotIdx, so the records come out in that order, whatever it
    // was before.
    for (auto& [slotIdx, record] : records) {
        resultInfos.push_back(std::move(record));
    }
}

// ----- The steps -----

void GPTLCardLayer::showLastSpecResultEffect() {
    const bool instant = isInstanceWin();
    for (const TLUserResultInfo& info : resultInfos) {
        std::vector<eng::FiniteTimeAction*> steps;
        for (const TLResultInfo& item : info.results) {
            if (item.type == 0) {
                continue;
            }
            const int seat = info.seat;
            const int slotIdx = info.slotIdx;
            // An instant win shows the seat's cards from the record, other types just the cards
            // named in the item. The copy is captured by value because the action runs after this
            // loop has ended.
            const std::vector<int> cards = item.type == 6 ? info.cards : item.cards;
            steps.push_back(eng::CallFunc::create([this, seat, item, cards] {
                showLastSpecResultAnimation(seat, item.money, item.type, cards, item.handCard);
            }));
            if (instant) {
                steps.push_back(eng::DelayTime::create(2.0f));
            }
            steps.push_back(eng::DelayTime::create(0.5f));
            // Money is booked half a second after the cards appear, or 2.5 seconds in an instant
            // win, so the amount follows its reason.
            steps.push_back(eng::CallFunc::create([this, seat, slotIdx, item] {
                bookMoney(slotIdx, seat, item);
                showFinalResultEffectAnimation(seat, item.money, false, false);
            }));
            steps.push_back(eng::DelayTime::create(1.0f));
            // Each seat counts its own steps. The first seat to reach specialStepCount reports
            // completion, and stepCompleted makes later calls return early, so seats finishing at
            // the same time do not report twice.
            steps.push_back(eng::CallFunc::create([this, seat] {
                if (seat < 0 || seat >= static_cast<int>(specialStepCounters.size()) ||
                    stepCompleted) {
                    return;
                }
                int& counter = specialStepCounters[static_cast<std::size_t>(seat)];
                ++counter;
                if (counter == specialStepCount) {
                    stepCompleted = true;
                    onStepCompleted();
                }
            }));
            // This pause also follows the last step, but completion has been counted before it and
            // does not wait for it.
            steps.push_back(eng::DelayTime::create(4.0f));
        }
        if (!steps.empty()) {
            runAction(eng::Sequence::create(steps));
        }
    }
}

// The sign of the money picks what a seat shows. Payers of a penalty and winners of an instant win
// get a text and their cards; losers of an instant win just have their cards greyed. A seat that
// receives penalty money shows nothing here.
void GPTLCardLayer::showLastSpecResultAnimation(int position, double money, int type,
                                                const std::vector<int>& cards, int hand) {
    const bool valid = position >= 0 && position < static_cast<int>(remainCardNodes.size());
    if ((money < 0.0 && type != 6) || (money > 0.0 && type == 6)) {
        removeBorder(position);
        removeSpecResText(position);
        // The text has to be added before the cards are shown, because showSpecResOnRemainCard
        // looks it up by tag to keep and centre it.
        showSpecResTextAnimation(position, type, hand);
        showSpecResOnRemainCard(position, type, cards);
        if (position == 0 && isPenalty(type)) {
            SoundManager::playSoundEffect(SoundEvent::SPECIAL_RESULT_LOSE, false, 1.0f);
        }
    } else if (money < 0.0 && type == 6) {
        removeBorder(position);
        removeSpecResText(position);
        if (valid) {
            for (eng::Node* child :
                 remainCardNodes[static_cast<std::size_t>(position)]->getChildren()) {
                child->setColor(eng::Color3B(100, 100, 100));
            }
        }
    }
    // Stands outside the sign checks, so seat 0 hears it whether it wins or loses the instant win.
    if (position == 0 && type == 6) {
        SoundManager::playSoundEffectRandom({SoundEvent::BOMB_1, SoundEvent::BOMB_2,
                                             SoundEvent::BOMB_3, SoundEvent::BOMB_4,
                                             SoundEvent::BOMB_5});
    }
}

void GPTLCardLayer::showSpecResTextAnimation(int position, int type, int hand) {
    if (position < 0 || position >= static_cast<int>(remainCardNodes.size()) || !interfaceLayer) {
        return;
    }
    eng::Node* node = eng::Node::create();
    node->setCascadeOpacityEnabled(true);
    node->setLocalZOrder(100);
    node->setTag(kTagSpecText);
    // Starts invisible for the fade-in at the end; cascading opacity makes the cloned template
    // fade along with the node.
    node->setOpacity(0);

    const bool instant = type == 6;
    eng::ui::Layout* templ = instant ? interfaceLayer->getLayoutInstanceTemplate()
                                     : interfaceLayer->getLayoutJailTemplate();
    if (templ) {
        const int id = instant ? instantWinText(hand) : penaltyText(type);
        GPTLInterfaceLayer::TextTemplate widgets;
        GPTLInterfaceLayer::textTemplateTable().bind(widgets, templ);
        eng::ui::Widget* label = widgets.label;
        // An id of 0 keeps the text the template's label already has, while -1 blanks it.
        const std::string text = id > 0 ? GameUtils::getTextById(id)
                                        : (id < 0 ? std::string() : widget_helper::getText(label));
        prepareTextTemplate(templ, text, 20.0f);
        // The text is written into the shared template first and then cloned, so the node owns a
        // copy that later steps do not alter.
        node->addChild(templ->clone());
    }

    const float n = static_cast<float>(remainCards[static_cast<std::size_t>(position)].size());
    // Half the spread of the row: with an overlap of 0.5, a width of 40 and 13 cards it is 0.5 *
    // 0.5 * 40 * 12 = 120. Seat 1 uses it to the right, seat 3 to the left, the others stay at 0.
    // With no cards laid out yet the value is off, and showSpecResOnRemainCard sets it again.
    float x = 0.5f * getRemainOverlapRatio() * remainCardSize.width * (n - 1.0f);
    if (position == 3) {
        x = -x;
    } else if (position != 1) {
        x = 0.0f;
    }
    node->setPosition(x, -0.5f * remainCardSize.height + (instant ? 6.0f : 8.0f));
    remainCardNodes[static_cast<std::size_t>(position)]->addChild(node, 100);
    node->runAction(eng::FadeIn::create(0.1f));
}

// Works in two ways: a seat without shown cards gets them laid out, and a seat with cards gets the
// named ones highlighted. The first way returns early, so new cards receive no dimming or
// highlight.
void GPTLCardLayer::showSpecResOnRemainCard(int position, int type, const std::vector<int>& cards) {
    if (position < 0 || position >= static_cast<int>(remainCardNodes.size())) {
        return;
    }
    eng::Node* holder = remainCardNodes[static_cast<std::size_t>(position)];
    std::vector<Card*>& shown = remainCards[static_cast<std::size_t>(position)];
    const float w = remainCardSize.width;
    const float overlap = getRemainOverlapRatio();

    if (shown.empty()) {
        // Nothing shown yet: lay the cards out. The text of this step stays over them.
        holder->setColor(kWhite);
        eng::Node* text = holder->getChildByTag(kTagSpecText);
        if (text) {
            // Holds a reference across removeAllChildren, which would otherwise drop the last one
            // and destroy the text.
            text->retain();
        }
        holder->removeAllChildren();
        if (text) {
            holder->addChild(text, 100);
            text->release();
        }
        if (!holder->getParent()) {
            addChild(holder);
        }
        std::vector<Card*> laid;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            Card* card = Card::create();
            card->setTouchEnable(false);
            card->setVisible(true);
            card->setCardIndex(cards[i], false);
            card->open(false);
            const float own = card->getContentSize().width;
            // Scales the card to the common width w; a card reporting no width keeps its own scale
            // of 1.
            card->setScale(own > 0.0f ? w / own : 1.0f);
            holder->addChild(card, static_cast<int>(i));
            // remainCards stores plain pointers, so this extra reference keeps the card alive even
            // after the holder lets go of it. It has to be released when the card leaves the list.
            card->retain();
            laid.push_back(card);
        }
        std::vector<eng::Vec2> points = calculateRemainCardPosition(laid, position);
        const float n = static_cast<float>(laid.size());
        for (std::size_t i = 0; i < laid.size(); ++i) {
            if (position == 3) {
                // Moves seat 3's row left by its whole spread, 240 for 13 cards of width 40 at an
                // overlap of 0.5.
                points[i].x -= overlap * w * (n - 1.0f);
            }
            laid[i]->runAction(
                eng::EaseExponentialOut::create(eng::MoveTo::create(0.1f, points[i])));
        }
        shown = std::move(laid);
        if (text && position % 2 == 1) {
            // Centre the text over the row it now stands on.
            const float x = 0.5f * overlap * w * (n - 1.0f);
            text->setPositionX(position == 3 ? -x : x);
        }
        return;
    }

    // Greys the whole row first; showBorder then turns the named cards white again, so the order
    // matters.
    if (type != 6) {
        for (Card* card : shown) {
            card->setColor(eng::Color3B(170, 170, 170));
        }
    }
    // Collects the positions of the named cards in the row. Values that are not shown are skipped,
    // and a repeated value finds the same position and is dropped by unique.
    std::vector<std::size_t> places;
    for (int value : cards) {
        auto found = std::find_if(shown.begin(), shown.end(),
                                  [value](Card* card) { return card->getCardIndex() == value; });
        if (found != shown.end()) {
            places.push_back(static_cast<std::size_t>(found - shown.begin()));
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    std::size_t i = 0;
    // Splits the sorted positions into runs of neighbours: 2, 3, 4, 7 gives one call for 2 to 4
    // and one for 7 alone. Since j starts past i, each pass moves on.
    while (i < places.size()) {
        std::vector<Card*> run{shown[places[i]]};
        std::size_t j = i + 1;
        while (j < places.size() && places[j] == places[j - 1] + 1) {
            run.push_back(shown[places[j]]);
            ++j;
        }
        showBorder(static_cast<int>(places[i]), static_cast<int>(places[j - 1]), type, run, false);
        i = j;
    }
}

// Marks the cards themselves and ignores the run's first and last positions. White undoes the grey
// tint set by the caller.
void GPTLCardLayer::showBorder(int, int, int type, const std::vector<Card*>& cards, bool) {
    for (Card* card : cards) {
        card->open(true);
        card->setColor(kWhite);
        if (type == 6) {
            card->setSpecial(true);
        }
    }
}

void GPTLCardLayer::removeBorder(int position) {
    if (position < 0 || position >= static_cast<int>(remainCardNodes.size())) {
        return;
    }
    eng::Node* holder = remainCardNodes[static_cast<std::size_t>(position)];
    // Several children may carry the border tag, so it removes one per pass until the lookup finds
    // none.
    while (eng::Node* border = holder->getChildByTag(kTagBorder)) {
        holder->removeChild(border);
    }
}

void GPTLCardLayer::removeSpecResText(int position) {
    if (position < 0 || position >= static_cast<int>(remainCardNodes.size())) {
        return;
    }
    remainCardNodes[static_cast<std::size_t>(position)]->removeChildByTag(kTagSpecText);
}

// Card indices 0 to 3 count as twos. The input order is kept: 5, 3, 17, 0 gives 3, 0.
std::vector<int> GPTLCardLayer::getListOfTwo(const std::vector<int>& cards) {
    std::vector<int> twos;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(twos),
                 [](int card) { return card >= 0 && card <= 3; });
    return twos;
}
