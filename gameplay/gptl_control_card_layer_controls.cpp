// The play controls of the player's hand layer: Fight, Pass and Sort, the sliding of the buttons,
// the Fight rule, the auto-selection after a tap, sorting, the turn-start hints and highlights,
// the wrong-play notice and the button texts.

#include <algorithm>
#include <string>

#include "ai/auto_pick_up_cards.h"
#include "ai/auto_sorting_cards.h"
#include "ai/cards_highlight.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "core/game_utils.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_control_card_layer.h"
#include "protocol/message_sender.h"
#include "rules/card_index_converter.h"
#include "rules/tien_len_game_rule_helper.h"

namespace {

// Turns button presses and card taps into play requests, selections and hints for the current
// turn. setMainUserOnTurn drives it: it slides the buttons in or out and starts or stops the
// delayed hint that hangs on layoutCard. Hand, selection and table are converted to server indexes
// before each call into the rules or the hand assistance, and results are converted back before
// they are matched with cards. Sending a play removes no card here; that happens in fightCards.
// Slides, pulses and zooms carry action tags, so a newer one can replace or stop the older one.
const eng::Color3B kDimmed(100, 100, 100);

bool contains(const std::vector<int>& cards, int card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The selection and the table both pass through here, so compareHandCombine gets two values built
// in the same way.
TLCombineInfo combinationOf(const std::vector<int>& globalCards) {
    return TienLenGameRuleHelper::getHighestTienLenCombination(
        CardIndexConverter::convertClientIndexesToServerIndexes(globalCards));
}

}  // namespace

std::vector<int> GPTLControlCardLayer::tablePlay() const {
    // Returns a copy. Without a scene the table counts as empty, which the callers treat as the
    // player leading.
    return gameTL ? gameTL->getListCardBotThrowDown() : std::vector<int>();
}

// ----- Buttons ---------------------------------------------------------------------------------

void GPTLControlCardLayer::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender == nullptr) {
        return;
    }
    if (sender == buttonFighting) {
        // The first argument is 1 for a play and 0 for a pass. The cards stay in the hand and
        // raised, so after a refusal the player can change the selection.
        MessageSender::requestTienLenSendMainUserPlayCard(1, getSelectedCardIndex());
    } else if (sender == buttonPass) {
        passTurn();
    } else if (sender == buttonSort) {
        sortCardOnHand();
    }
}

void GPTLControlCardLayer::passTurn() {
    MessageSender::requestTienLenSendMainUserPlayCard(0, {});
    if (gameTL) {
        // The pass takes effect locally without waiting for a reply: the seat mark, the end of the
        // turn and the leaving buttons all follow at once.
        gameTL->onMainUserPass();
    }
    isTurnEnded = true;
    buttonMoveOut(buttonFighting);
    buttonMoveOut(buttonPass);
    if (layoutCard) {
        layoutCard->stopActionByTag(ActionTag::TURN_HINT_DELAY);
    }
}

// ----- Turn start and end ------------------------------------------------------------------------

void GPTLControlCardLayer::setMainUserOnTurn(bool onTurn, const std::vector<std::vector<int>>&,
                                             int canPass, int) {
    // Proposals belong to one turn and its table, so they are dropped at each change.
    autoSelectCandidates.clear();
    isOnTurn = onTurn;
    isTurnEnded = !onTurn;
    if (onTurn) {
        hidePassHint();
        if (canPass != 0) {
            buttonMoveIn(buttonPass);
        } else {
            buttonMoveOut(buttonPass);
        }
        playEffectWhenMainUserStartTurn();
        // Needed before the slide in. buttonMoveOut may have dimmed Fight while it was still
        // enabled, and enableFight returns early on an enabled button, so the dimmed colour would
        // stay. The end of the slide then applies the rule to cards that are already raised.
        disableFight();
        buttonMoveIn(buttonFighting);
    } else {
        if (layoutCard) {
            layoutCard->stopActionByTag(ActionTag::TURN_HINT_DELAY);
        }
        buttonMoveOut(buttonFighting);
        hidePassHint();
        buttonMoveOut(buttonPass);
    }
}

void GPTLControlCardLayer::hidePassHint() {
    if (imageSuggestPass) {
        imageSuggestPass->setVisible(false);
        // The bob repeats forever, so it has to be stopped and not just hidden.
        imageSuggestPass->stopAllActions();
    }
    if (buttonPass) {
        buttonPass->stopActionByTag(ActionTag::PASS_ZOOM);
        // A zoom stopped halfway leaves the button at an in-between scale.
        buttonPass->setScale(1.0f);
    }
}

void GPTLControlCardLayer::buttonMoveOut(eng::ui::Button* button) {
    // A hidden button is already out and needs no slide. The pass hint is cleared below in either
    // case, even for a null button.
    if (button && button->isVisible()) {
        const eng::Vec2 out = button == buttonPass ? passOutPosition : fightOutPosition;
        button->setColor(kDimmed);
        // Blocks taps from the first frame of the slide, so a second tap cannot send another
        // request while the button is leaving.
        button->setTouchEnabled(false);
        // The slides in and out share one tag, so the latest request wins and the button does not
        // get two opposite moves.
        button->stopActionByTag(ActionTag::HAND_BUTTON_MOVE);
        eng::Action* slide = eng::Sequence::create({
            eng::EaseCubicIn::create(eng::MoveTo::create(kButtonSlideTime, out)),
            eng::Hide::create(),
        });
        slide->setTag(ActionTag::HAND_BUTTON_MOVE);
        button->runAction(slide);
    }
    hidePassHint();
}

void GPTLControlCardLayer::buttonMoveIn(eng::ui::Button* button) {
    if (button == nullptr) {
        return;
    }
    const bool isPass = button == buttonPass;
    const eng::Vec2 in = isPass ? passInPosition : fightInPosition;
    // Only Pass is brightened here, because the colour of Fight shows whether the selection may be
    // played.
    if (isPass) {
        button->setColor(eng::Color3B::WHITE);
    }
    button->setVisible(true);
    button->stopActionByTag(ActionTag::HAND_BUTTON_MOVE);
    eng::Action* slide = eng::Sequence::create({
        eng::EaseCubicOut::create(eng::MoveTo::create(kButtonSlideTime, in)),
        eng::CallFunc::create([this, button, isPass] {
            // Touch returns only when the button has arrived. For Fight the rule runs at the same
            // moment.
            button->setTouchEnabled(true);
            if (!isPass) {
                checkEnableForButtonThrowDown();
            }
        }),
    });
    slide->setTag(ActionTag::HAND_BUTTON_MOVE);
    button->runAction(slide);
}

// ----- Fight -----------------------------------------------------------------------------------

void GPTLControlCardLayer::runZoomOutButtonAnimation(eng::ui::Button* button, float delay) {
    // A zoom that is already running is left to finish, so calls in quick succession do not stack.
    if (button == nullptr || button->getActionByTag(ActionTag::FIGHT_ZOOM)) {
        return;
    }
    eng::Action* zoom = eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::EaseExponentialOut::create(eng::ScaleTo::create(0.1f, 1.2f)),
        eng::ScaleTo::create(0.1f, 1.0f),
    });
    zoom->setTag(ActionTag::FIGHT_ZOOM);
    button->runAction(zoom);
}

void GPTLControlCardLayer::enableFight() {
    // Acts only on a change from disabled to enabled, so the zoom does not replay each time the
    // selection changes to another playable one.
    if (buttonFighting == nullptr || buttonFighting->isEnabled()) {
        return;
    }
    buttonFighting->setColor(eng::Color3B::WHITE);
    buttonFighting->setEnabled(true);
    runZoomOutButtonAnimation(buttonFighting, 0.0f);
}

void GPTLControlCardLayer::disableFight() {
    if (buttonFighting == nullptr || !buttonFighting->isEnabled()) {
        return;
    }
    buttonFighting->setColor(kDimmed);
    buttonFighting->setEnabled(false);
    buttonFighting->stopActionByTag(ActionTag::FIGHT_ZOOM);
    // The stopped zoom may have left the scale anywhere between 1 and 1.2.
    buttonFighting->setScale(1.0f);
}

void GPTLControlCardLayer::checkEnableForButtonThrowDown() {
    const TLCombineInfo selection = combinationOf(getSelectedCardIndex());
    const std::vector<int> table = tablePlay();
    bool playable = false;
    // A player who leads may play any recognised combination. Otherwise the selection must compare
    // as HIGHER; any other result keeps Fight disabled. The rule reads only the selection and the
    // table, not whose turn it is.
    if (table.empty()) {
        playable = selection.type != TLHandCard::NONE;
    } else {
        playable = TienLenGameRuleHelper::compareHandCombine(selection, combinationOf(table)) ==
                   CompareResult::HIGHER;
    }
    if (playable) {
        enableFight();
    } else {
        disableFight();
    }
}

// ----- Auto-selection --------------------------------------------------------------------------

void GPTLControlCardLayer::checkAutoSelectedCardsShouldBeSelected(const std::vector<int>& tapped) {
    if (tapped.empty()) {
        return;
    }
    // Only the last tapped card goes to the hand assistance, but the proposal must contain every
    // tapped card to be used. Out of turn the list is empty and the player's own selection stays
    // as it is.
    autoSelectCandidates = getListCardAutoSelect(tapped.back());
    const std::vector<int>* chosen = nullptr;
    for (const std::vector<int>& candidate : autoSelectCandidates) {
        if (std::all_of(tapped.begin(), tapped.end(),
                        [&candidate](int card) { return contains(candidate, card); })) {
            // Points into autoSelectCandidates, so that list must not change until the raising and
            // lowering are done.
            chosen = &candidate;
            break;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    std::vector<TLCard*> raise;
    for (int index : *chosen) {
        for (TLCard* card : listHandCards) {
            // Takes only resting cards, and each once, so an index named twice picks two different
            // cards. With A tapped and raised, D also raised and a proposal of A, B, C, this
            // collects B and C, and the next loop collects D to be lowered.
            if (card->getCardIndex() == index && card->getState() == TLCardState::ON_HAND &&
                std::find(raise.begin(), raise.end(), card) == raise.end()) {
                raise.push_back(card);
                break;
            }
        }
    }
    std::vector<TLCard*> lower;
    for (TLCard* card : listHandCards) {
        if (card->getState() == TLCardState::SELECTED && !contains(*chosen, card->getCardIndex())) {
            lower.push_back(card);
        }
    }
    // States change only after both lists are complete, since the loops above choose cards by
    // state.
    for (TLCard* card : raise) {
        card->selected(false, false);
    }
    for (TLCard* card : lower) {
        card->unSelected(true, false);
    }
    if (!raise.empty()) {
        checkEnableForButtonThrowDown();
    }
}

std::vector<std::vector<int>> GPTLControlCardLayer::getListCardAutoSelect(int tappedCard) {
    if (!isOnTurn) {
        return {};
    }
    std::vector<int> selected = getSelectedCardIndex();
    // The tapped card counts as selected even when it has not been raised yet.
    if (!contains(selected, tappedCard)) {
        selected.push_back(tappedCard);
    }
    const std::vector<int> cards = AutoPickUpCards::run(
        sortMode == 1 ? 1 : 0, CardIndexConverter::convertClientIndexToServerIndex(tappedCard),
        CardIndexConverter::convertClientIndexesToServerIndexes(handCardIndexes()),
        CardIndexConverter::convertClientIndexesToServerIndexes(tablePlay()),
        CardIndexConverter::convertClientIndexesToServerIndexes(selected));
    // On turn there is exactly one proposal, possibly empty. An empty one cannot contain the
    // tapped card, so the caller ignores it.
    return {CardIndexConverter::convertServerIndexesToClientIndexes(cards)};
}

// ----- Sorting ---------------------------------------------------------------------------------

void GPTLControlCardLayer::sortCardOnHand() {
    sortMode = sortMode == 0 ? 1 : 0;
    // Cards are lowered first because arrangeCardOnHand sends selected cards to their raised
    // places.
    for (TLCard* card : listHandCards) {
        card->unSelected(true, true);
    }
    const std::vector<int> order = AutoSortingCards::run(
        CardIndexConverter::convertClientIndexesToServerIndexes(handCardIndexes()), sortMode,
        playFirstIndex);
    // Kept as client indexes, since arrangeCardOnHand compares them with getCardIndex.
    sortedCards = CardIndexConverter::convertServerIndexesToClientIndexes(order);
    arrangeCardOnHand(TypeArrangeCardOnHand::APPLY_SORTED_ORDER, -1, -1, 0);
}

// ----- Turn-start effect, hints and highlights ---------------------------------------------------

void GPTLControlCardLayer::playEffectWhenMainUserStartTurn() {
    if (layoutCard == nullptr) {
        return;
    }
    // The targets are fixed scales, 1.05 and back to 1 for a rest scale of 1, so restarting an
    // interrupted pulse does not make the panel grow step by step.
    layoutCard->stopActionByTag(ActionTag::HAND_PULSE);
    eng::Action* pulse = eng::Sequence::create({
        eng::EaseSineOut::create(eng::ScaleTo::create(0.2f, handScale + 0.05f)),
        eng::EaseSineOut::create(eng::ScaleTo::create(0.2f, handScale)),
    });
    pulse->setTag(ActionTag::HAND_PULSE);
    layoutCard->runAction(pulse);

    // Only the newest delay survives, so an effect that is replayed within 0.4 s still gives one
    // hint.
    layoutCard->stopActionByTag(ActionTag::TURN_HINT_DELAY);
    eng::Action* hint = eng::Sequence::create({
        eng::DelayTime::create(kTurnHintDelay),
        eng::CallFunc::create([this] {
            // The turn may have ended during the delay, by a play, a pass or the turn moving on.
            if (isTurnEnded) {
                return;
            }
            // Clears a hint that is already showing, so that a second endless bob is not added to
            // the first.
            hidePassHint();
            suggestAndSelectCardKO();
            highlightSpecialCards(false);
        }),
    });
    hint->setTag(ActionTag::TURN_HINT_DELAY);
    layoutCard->runAction(hint);
}

void GPTLControlCardLayer::suggestAndSelectCardKO() {
    const std::vector<int> table = tablePlay();
    // A player who leads has nothing to beat, so passing is not suggested.
    if (table.empty()) {
        return;
    }
    TLCombineInfo toBeat = combinationOf(table);
    std::vector<int> hand =
        CardIndexConverter::convertClientIndexesToServerIndexes(handCardIndexes());
    // The hint shows only when the hand holds nothing that beats the table. No card is selected
    // here.
    if (TienLenGameRuleHelper::hasCombineToCatch(toBeat, hand) || imageSuggestPass == nullptr) {
        return;
    }
    imageSuggestPass->setVisible(true);
    // The bob uses relative moves, 20 px up and 20 px down in 0.6 s, so it must start from the
    // recorded place or it would drift after being stopped halfway.
    imageSuggestPass->setPosition(suggestPassPosition);
    imageSuggestPass->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::MoveBy::create(0.3f, eng::Vec2(0.0f, 20.0f)),
        eng::MoveBy::create(0.3f, eng::Vec2(0.0f, -20.0f)),
    })));
}

void GPTLControlCardLayer::highlightSpecialCards(bool afterDeal) {
    const std::vector<int> table = tablePlay();
    // After a deal the hand is marked even with an empty table; at the start of a turn there must
    // be a play to answer.
    if (!afterDeal && table.empty()) {
        return;
    }
    const std::vector<int> marks = CardIndexConverter::convertServerIndexesToClientIndexes(
        CardsHighlight::getListCardsHighlight(
            CardIndexConverter::convertClientIndexesToServerIndexes(handCardIndexes()),
            CardIndexConverter::convertClientIndexesToServerIndexes(table)));
    if (marks.empty()) {
        return;
    }
    for (TLCard* card : listHandCards) {
        if (contains(marks, card->getCardIndex())) {
            card->setHighLight(true);
        }
    }
    // Played once for the whole group, and only when at least one card was marked.
    SoundManager::playSoundEffect(
        afterDeal ? SoundEvent::HIGHLIGHT_ON_DEAL : SoundEvent::HIGHLIGHT_ON_TURN, false, 1.0f);
}

void GPTLControlCardLayer::setBombOn(bool on) {
    if (on) {
        // This restarts the delayed hint as well as the pulse; if the turn has ended, the callback
        // returns without showing anything.
        playEffectWhenMainUserStartTurn();
    }
}

void GPTLControlCardLayer::setDoBombTurn(bool on) {
    if (on) {
        playEffectWhenMainUserStartTurn();
    }
}

// ----- Notice and texts ------------------------------------------------------------------------

void GPTLControlCardLayer::showNotify(int code) {
    if (code == -1) {
        std::vector<int> hand =
            CardIndexConverter::convertClientIndexesToServerIndexes(handCardIndexes());
        std::string name;
        if (!hand.empty()) {
            // The lowest card is found in server order, the order of the rules, then converted
            // back for its name: server indexes 7, 3 and 12 give 3. An empty hand leaves the name
            // blank.
            const int lowest = *std::min_element(hand.begin(), hand.end());
            name =
                GameUtils::getCardName(CardIndexConverter::convertServerIndexToClientIndex(lowest));
        }
        showNotifyWrong(GameUtils::formatTemplate(text(text_id::kFirstPlayMustHold), {name}));
    } else if (code == 0) {
        showNotifyWrong(text(text_id::kPlayNotAllowed));
    }
}

void GPTLControlCardLayer::showNotifyWrong(const std::string& text) {
    if (layoutNotify == nullptr) {
        return;
    }
    // Stops the hide timer of an earlier notice. Without this, a notice shown 1.5 s after another
    // would vanish after 0.5 s instead of 2 s.
    layoutNotify->stopAllActions();
    // An empty text closes the notice at once.
    layoutNotify->setVisible(!text.empty());
    if (text.empty()) {
        return;
    }
    if (textNotify) {
        textNotify->setString(text);
    }
    layoutNotify->runAction(eng::Sequence::create({
        eng::DelayTime::create(kNotifyTime),
        eng::Hide::create(),
    }));
}

void GPTLControlCardLayer::changeLanguage(Language) {
    // The language argument is not read. The strings come from text(), so the new language must be
    // in force there before this call.
    const std::pair<eng::ui::TextBMFont*, int> labels[] = {{labelFighting, text_id::kPlay},
                                                           {labelPass, text_id::kPassButton},
                                                           {labelSort, text_id::kSort}};
    for (const auto& [label, textId] : labels) {
        if (label) {
            label->setString(text(textId));
        }
    }
}
