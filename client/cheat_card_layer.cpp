/*
 * Shows a grid of card buttons with which a user's cards can be set on the server, and displays
 * the server's answer. Taps, the check box and the text field only send requests through send,
 * which adds userId_; the button states change when a reply reaches onCheatCardResponse. The one
 * layer is moved from screen to screen by attach, which also resets the grid. Card numbers here
 * are server indexes, converted only to pick a picture.
 */
#include "client/cheat_card_layer.h"

#include <cstdio>
#include <string>

#include "client/card_store.h"
#include "client/client_globals.h"
#include "client/widget_helper.h"
#include "core/json_helper.h"
#include "engine/event.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text_field.h"
#include "protocol/catalogue.h"
#include "rules/card_index_converter.h"

namespace {

CheatCardLayer* s_cheatCardLayer = nullptr;

}  // namespace

CheatCardLayer* CheatCardLayer::getInstance() {
    if (s_cheatCardLayer == nullptr) {
        auto* layer = new CheatCardLayer();
        if (!layer->init()) {
            // The static pointer is still null here, so a later call tries again, and callers must
            // be ready for a null result.
            delete layer;
            return nullptr;
        }
        s_cheatCardLayer = layer;  // the singleton keeps the creator's reference
    }
    return s_cheatCardLayer;
}

bool CheatCardLayer::hasInstance() {
    return s_cheatCardLayer != nullptr;
}

void CheatCardLayer::destroyInstance() {
    if (s_cheatCardLayer != nullptr) {
        CheatCardLayer* layer = s_cheatCardLayer;
        // The pointer is cleared first, so code reached during the teardown sees no instance. The
        // creator's reference keeps the layer alive through removeFromParent and is dropped last.
        s_cheatCardLayer = nullptr;
        layer->removeFromParent();
        layer->release();
    }
}

CheatCardLayer::~CheatCardLayer() {
    // The message handlers hold this as a raw pointer, so they must be gone before the object is.
    // The release below balances the template's retain in init.
    MessageHandler::unregisterHandleMessage(this);
    eng::safeRelease(buttonCard_);
}

const eng::ui::WidgetTable<CheatCardLayer>& CheatCardLayer::widgetTable() {
    using Self = CheatCardLayer;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{"//LayoutCheatCard", &Self::layoutCheatCard_},
                               {"//LayoutCheatCombine", &Self::layoutCheatCombine_},
                               {"//ButtonClose", &Self::buttonClose_},
                               {"//ButtonCard", &Self::buttonCard_},
                               {"//TextCheat", &Self::textCheat_},
                               {"//TextUserId", &Self::textUserId_},
                               {"//TextField", &Self::textField_},
                               {"//ButtonApply", &Self::buttonApply_},
                               {"//CheckBoxFirstMove", &Self::checkBoxFirstMove_},
                               {"//ButtonCheatCard", &Self::buttonCheatCard_},
                               {"//ButtonClearCheat", &Self::buttonClearCheat_}});
    return table;
}

const eng::ui::WidgetTable<CheatCardLayer::CardWidgets>& CheatCardLayer::cardTable() {
    // The second path is relative to the button, so the same table can be bound to each clone in
    // initCardsButton.
    static const eng::ui::WidgetTable<CardWidgets> table({{kLayout, "/Root//ButtonCard"}},
                                                         {{"/TextIndex", &CardWidgets::index}});
    return table;
}

bool CheatCardLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    root_ = widget_helper::addCentredRoot(this, kLayout, s_enableSafeArea);
    // Binding fills the widget members from the layout, so it must come before the code below,
    // which tests them for null and hooks up those that were found.
    widgetTable().bind(*this, root_);

    if (buttonClose_) {
        buttonClose_->setPressedActionEnabled(true);
        buttonClose_->addClickEventListener([this](eng::Ref*) { onClose(); });
        buttonClose_->setVisible(false);
    }
    if (buttonCard_) {
        buttonCard_->setPressedActionEnabled(true);
        buttonCard_->retain();  // kept as the template of the card buttons
        // The retain above has to come first, because the parent may hold the only other
        // reference.
        buttonCard_->removeFromParent();
    }
    if (checkBoxFirstMove_) {
        checkBoxFirstMove_->setVisible(false);
        checkBoxFirstMove_->addEventListener([this](eng::Ref*, eng::ui::CheckBox::EventType type) {
            onFirstMove(type == eng::ui::CheckBox::EventType::SELECTED);
        });
    }
    if (buttonClearCheat_) {
        buttonClearCheat_->setPressedActionEnabled(true);
        buttonClearCheat_->addClickEventListener([this](eng::Ref*) { requestClearCheatCard(); });
    }
    if (buttonCheatCard_) {
        buttonCheatCard_->setPressedActionEnabled(true);
        buttonCheatCard_->addClickEventListener([this](eng::Ref*) { onOpen(); });
    }
    widget_helper::setVisible({layoutCheatCard_, layoutCheatCombine_, textCheat_}, false);
    widget_helper::setText(textUserId_, "");
    widget_helper::setText(textField_, "");
    if (buttonApply_) {
        buttonApply_->addClickEventListener([this](eng::Ref*) { onApply(); });
    }
    // Needs the bound widgets and the template already taken out of the layout.
    initCardsButton();
    // One handler serves each message id of the card tool, so all of them are decoded as the same
    // reply type.
    for (MessageID id : messagesHeardBy(kCardTool)) {
        MessageHandler::getInstance()->registerHandleMessage(
            this, id,
            [this](MessageID, const MessageDocument& document) { onCheatCardResponse(document); });
    }
    return true;
}

void CheatCardLayer::initCardsButton() {
    if (buttonCard_ == nullptr || layoutCheatCard_ == nullptr) {
        return;
    }
    const eng::Size size = buttonCard_->getContentSize();
    for (int i = 0; i < kCardCount; ++i) {
        // Each button is a copy of the template, so the look set in the layout and the pressed
        // effect set in init need no repeating.
        eng::ui::Button* button = static_cast<eng::ui::Button*>(buttonCard_->clone());
        button->setCascadeColorEnabled(true);
        // The loop counts server indexes while CardStore goes by client numbers; without the
        // conversion a button would show one card and request another.
        eng::Sprite* face = CardStore::getInstance()->getCardFront(
            CardIndexConverter::convertServerIndexToClientIndex(i));
        const float faceWidth = face->getContentSize().width;
        // A face whose blank frame is missing can have no width, and the test avoids dividing by
        // it. With a button 100 wide, an inset of 10 and a face 180 wide, the scale would be 0.5.
        if (faceWidth > 0.0f) {
            face->setScale((size.width - kFaceInset) / faceWidth);
        }
        face->setPosition(size.width * 0.5f, size.height * 0.5f);
        face->setCascadeColorEnabled(true);
        // The negative order puts the face beneath the button's ordinary children, so it does not
        // cover the index text.
        button->addChild(face, -1);
        // Cards fill the grid column by column, four to a column, from the bottom up: card 13 goes
        // to column 3, row 1, both counted from 0.
        button->setPosition(static_cast<float>(i / 4) * (size.width + kCardGap) + kGridLeft,
                            static_cast<float>(i % 4) * (size.height + kCardGap) + kGridBottom);
        // The tag carries the server index; onCard reads it back to find the card.
        button->setTag(i);
        button->addClickEventListener([this](eng::Ref* sender) { onCard(sender); });
        layoutCheatCard_->addChild(button);
        char index[16];
        std::snprintf(index, sizeof index, "%d", i);
        CardWidgets widgets;
        cardTable().bind(widgets, button);
        widget_helper::setText(widgets.index, index);
        // A plain pointer without a retain: the layout owns the button as its child.
        cards_[i].button = button;
        cards_[i].state = CardButtonState::AVAILABLE;
    }
}

void CheatCardLayer::attach(eng::Node* parent) {
    retain();  // taking it from its parent must not end it
    removeFromParent();
    // A null parent only detaches the layer; the reset below still runs.
    if (parent) {
        parent->addChild(this, 300);
    }
    release();
    // States from an earlier reply are dropped, so the grid starts with each card available until
    // the next reply.
    for (CardButtonStruct& card : cards_) {
        if (card.button) {
            card.state = CardButtonState::AVAILABLE;
            card.button->setEnabled(true);
            card.button->setColor(eng::Color3B::WHITE);
        }
    }
    hidePanels();
    widget_helper::setVisible({textCheat_}, false);
    widget_helper::setVisible({buttonCheatCard_}, true);
}

void CheatCardLayer::hidePanels() {
    widget_helper::setVisible(
        {layoutCheatCombine_, layoutCheatCard_, buttonClose_, checkBoxFirstMove_}, false);
}

void CheatCardLayer::showUserId() {
    // The label takes 8 characters and an int at most 11, so with the closing zero 20 of the 32
    // bytes are enough.
    char text[32];
    std::snprintf(text, sizeof text, "UserId: %d", userId_);
    widget_helper::setText(textUserId_, text);
}

void CheatCardLayer::showCheatLayer(int userId) {
    widget_helper::setVisible({layoutCheatCombine_}, false);
    widget_helper::setVisible({layoutCheatCard_, buttonClose_, checkBoxFirstMove_}, true);
    // From here on requests act for this user, and the first-move box is compared with it. No
    // request is sent here.
    userId_ = userId;
    showUserId();
}

void CheatCardLayer::send(CheatCardType type, int cardId) const {
    MessageSender::requestCheatCards(userId_, type, cardId);
}

void CheatCardLayer::requestCheatCard(int cardId) {
    send(CheatCardType::ADD_CARD, cardId);
}

void CheatCardLayer::requestCancelCheatCard(int cardId) {
    send(CheatCardType::REMOVE_CARD, cardId);
}

void CheatCardLayer::requestClearCheatCard() {
    // Clearing concerns no single card, so -1 fills the card field.
    send(CheatCardType::CLEAR_ALL, -1);
}

void CheatCardLayer::onClose() {
    hidePanels();
}

void CheatCardLayer::onOpen() {
    // Must come before send, which reads userId_; the request then goes out for user 0. Its -1 is
    // no card of the grid.
    showCheatLayer(0);
    send(CheatCardType::ADD_CARD, -1);
}

void CheatCardLayer::onCard(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    // The tag is used as an index into cards_, so it is checked against the grid's range first.
    if (button == nullptr || button->getTag() < 0 || button->getTag() >= kCardCount) {
        return;
    }
    const int card = button->getTag();
    // The state is only read here. It changes with the reply, so a second tap before that sends
    // the same request again.
    switch (cards_[card].state) {
        case CardButtonState::AVAILABLE:
            requestCheatCard(card);
            break;
        case CardButtonState::CHEATED:
            requestCancelCheatCard(card);
            break;
        case CardButtonState::UNAVAILABLE:
            break;
    }
}

void CheatCardLayer::onFirstMove(bool selected) {
    // The card field carries the box's state here, 1 or 0, not a card.
    send(CheatCardType::FIRST_MOVE, selected ? 1 : 0);
}

void CheatCardLayer::onApply() {
    if (textField_ == nullptr) {
        return;
    }
    // Brackets turn the typed list into a JSON array: "3, 17" becomes [3, 17] and sends two
    // requests, an empty field becomes [] and sends none. Text that does not parse to an array is
    // ignored, as are entries that are not integers.
    const PoolDocument cards = JsonHelper::parseStringToJson("[" + textField_->getString() + "]");
    if (!cards.IsArray()) {
        return;
    }
    for (const PoolValue& card : cards.GetArray()) {
        if (card.IsInt()) {
            requestCheatCard(card.GetInt());
        }
    }
}

void CheatCardLayer::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (layoutCheatCard_ == nullptr || !layoutCheatCard_->isVisible()) {
        return;
    }
    // While the grid is open it takes each key, so the back key closes the panel and does not also
    // act on what lies beneath. With the grid hidden, the event passes on untouched.
    event->stopPropagation();
    if (key == eng::KeyCode::KEY_BACK) {
        hidePanels();
    }
}

void CheatCardLayer::onCheatCardResponse(const MessageDocument& document) {
    const auto reply = decodeMessage<CheatCardsReply>(document);
    const int userId = reply.userId;
    const std::vector<int>& cheated = reply.cheatCards.values;
    const std::vector<int>& remaining = reply.remainCards.values;
    const int firstMove = reply.firstMove;
    setCheatedCard(userId, cheated, remaining);
    if (textCheat_) {
        // The text stays hidden only if no card is set, no first move is forced (-1) and the whole
        // deck remains. A single cheated card is enough to show it.
        const bool nothingForced =
            cheated.empty() && firstMove == -1 && static_cast<int>(remaining.size()) >= kCardCount;
        textCheat_->setVisible(!nothingForced);
    }
    if (checkBoxFirstMove_) {
        // Unticked first, so a reply that names another user or -1 clears an old tick. With
        // userId_ 7, only a firstMove of 7 ticks the box.
        checkBoxFirstMove_->setSelected(false);
        if (firstMove == userId_) {
            checkBoxFirstMove_->setSelected(true);
        }
    }
}

void CheatCardLayer::setCheatedCard(int userId, const std::vector<int>& cheated,
                                    const std::vector<int>& remaining) {
    // Three passes, each overriding the one before: first all cards unavailable, then the cheated
    // ones, then the remaining ones. With cheated {12, 3} and remaining {0, 1}, cards 12 and 3 end
    // as cheated, 0 and 1 as available and the rest as unavailable. A card in both lists ends as
    // available.
    for (int i = 0; i < kCardCount; ++i) {
        setCardButtonState(userId, cards_[i], CardButtonState::UNAVAILABLE, i);
    }
    for (std::size_t position = 0; position < cheated.size(); ++position) {
        const int card = cheated[position];
        // Numbers from the server index cards_ directly, so those outside the grid are skipped.
        if (card >= 0 && card < kCardCount) {
            // Passes the place in the cheated list, not the card number, so that the tint follows
            // the order of the list.
            setCardButtonState(userId, cards_[card], CardButtonState::CHEATED,
                               static_cast<int>(position));
        }
    }
    for (int card : remaining) {
        if (card >= 0 && card < kCardCount) {
            setCardButtonState(userId, cards_[card], CardButtonState::AVAILABLE, card);
        }
    }
}

void CheatCardLayer::setCardButtonState(int userId, CardButtonStruct& card, CardButtonState state,
                                        int position) {
    // Stored before the button test, so the state is right even for a card without a button.
    card.state = state;
    if (card.button == nullptr) {
        return;
    }
    // Tints apply only to a reply for kNoUser and to positions 0 to 4, which keeps the table index
    // in range. Position 2 takes kCheatedTints[2], while position 7 falls back to kCheatedColour.
    const bool tinted = userId == kNoUser && position >= 0 && position < 5;
    switch (state) {
        case CardButtonState::AVAILABLE:
            card.button->setEnabled(true);
            card.button->setColor(eng::Color3B::WHITE);
            break;
        case CardButtonState::CHEATED:
            card.button->setEnabled(true);
            card.button->setColor(tinted ? kCheatedTints[position] : kCheatedColour);
            break;
        case CardButtonState::UNAVAILABLE:
            // A disabled button takes no taps, which matches onCard sending nothing for this
            // state.
            card.button->setEnabled(false);
            card.button->setColor(tinted ? kUnavailableTints[position] : kUnavailableColour);
            break;
    }
}
