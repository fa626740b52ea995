#pragma once

#include <array>
#include <vector>

#include "core/message_handler.h"
#include "engine/layer.h"
#include "engine/ui/widget_table.h"
#include "protocol/message_sender.h"

namespace eng::ui {
class Button;
class CheckBox;
class TextField;
class Widget;
}  // namespace eng::ui

// What a card of the cheat panel may do: be forced into the chosen seat's hand, be taken out of
// it again, or neither (it is elsewhere).
enum class CardButtonState : int {
    AVAILABLE = 0,
    CHEATED = 1,
    UNAVAILABLE = 2,
};

// One card of the panel (index = TienLenCardIndex).
struct CardButtonStruct {
    CardButtonState state = CardButtonState::AVAILABLE;
    eng::ui::Button* button = nullptr;  // a child of the card panel
};

// A developer overlay: the 52 cards in 13 columns by rank and 4 rows by suit, from which a
// developer forces cards into a seat's hand and chooses the seat that moves first, through the
// cheat-cards request (34) and its reply (35, which it follows on the message bus while it
// exists). No screen opens it, and the match engine ignores request 34; it exists for development
// only. A singleton made by its own getInstance. It does not switch key input on by itself.
class CheatCardLayer : public eng::Layer {
  public:
    static constexpr const char* kLayout = "ui/Common/CheatCardLayer";
    static constexpr int kCardCount = 52;
    // The grid: columns (button width + 3) apart from x 35, rows (button height + 3) apart from
    // y 200.
    static constexpr float kCardGap = 3.0f;
    static constexpr float kGridLeft = 35.0f;
    static constexpr float kGridBottom = 200.0f;
    static constexpr float kFaceInset = 5.0f;
    static constexpr int kNoUser = -2;  // a reply that names no user
    static constexpr eng::Color3B kCheatedColour{0, 255, 0};
    static constexpr eng::Color3B kUnavailableColour{100, 100, 100};
    // Reply without a user: the first five forced cards, and the cards 0 to 4 when unavailable.
    static constexpr std::array<eng::Color3B, 5> kCheatedTints = {
        eng::Color3B{255, 88, 94}, eng::Color3B{255, 145, 88}, eng::Color3B{255, 226, 88},
        eng::Color3B{114, 255, 88}, eng::Color3B{88, 153, 255}};
    static constexpr std::array<eng::Color3B, 5> kUnavailableTints = {
        eng::Color3B{126, 0, 4}, eng::Color3B{126, 74, 0}, eng::Color3B{124, 126, 0},
        eng::Color3B{14, 109, 0}, eng::Color3B{0, 45, 109}};

    static CheatCardLayer* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    ~CheatCardLayer() override;
    bool init() override;
    // The widgets the layer takes from its layout, and those of each card button (a clone of
    // "ButtonCard").
    struct CardWidgets {
        eng::Node* index = nullptr;
    };
    static const eng::ui::WidgetTable<CheatCardLayer>& widgetTable();
    static const eng::ui::WidgetTable<CardWidgets>& cardTable();
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // Moves the layer onto the parent (z-order 300) with every card available and only the open
    // button showing.
    void attach(eng::Node* parent);
    // Opens the card panel for a seat.
    void showCheatLayer(int userId);
    void requestCheatCard(int cardId);
    void requestCancelCheatCard(int cardId);
    void requestClearCheatCard();
    void onCheatCardResponse(const MessageDocument& document);
    void setCheatedCard(int userId, const std::vector<int>& cheated,
                        const std::vector<int>& remaining);
    void setCardButtonState(int userId, CardButtonStruct& card, CardButtonState state,
                            int position);

    int getUserId() const { return userId_; }
    const CardButtonStruct& getCard(int index) const { return cards_.at(index); }

  private:
    CheatCardLayer() = default;
    void initCardsButton();
    void hidePanels();
    void showUserId();
    void onClose();
    void onOpen();
    void onCard(eng::Ref* sender);
    void onFirstMove(bool selected);
    void onApply();
    void send(CheatCardType type, int cardId) const;

    int userId_ = 0;
    eng::Node* root_ = nullptr;
    eng::ui::Widget* layoutCheatCard_ = nullptr;
    eng::ui::Widget* layoutCheatCombine_ = nullptr;
    eng::ui::Button* buttonClose_ = nullptr;
    eng::ui::Button* buttonCard_ = nullptr;  // the template, retained, in no tree
    eng::ui::Widget* textCheat_ = nullptr;
    eng::ui::Widget* textUserId_ = nullptr;
    eng::ui::TextField* textField_ = nullptr;
    eng::ui::Button* buttonApply_ = nullptr;
    eng::ui::CheckBox* checkBoxFirstMove_ = nullptr;
    eng::ui::Button* buttonCheatCard_ = nullptr;
    eng::ui::Button* buttonClearCheat_ = nullptr;
    std::array<CardButtonStruct, kCardCount> cards_{};
};
