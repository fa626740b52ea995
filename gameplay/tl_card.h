#pragma once

#include "gameplay/card.h"
#include "gameplay/tl_card_property.h"

class GPTLControlCardLayer;

namespace eng {
class FiniteTimeAction;
}

// One card of the local player's hand: a card sprite that knows its pose on the fan, its state
// (not yet shown, lying on the hand, raised for the next play) and the hand layer it belongs to,
// and raises and lowers itself. It registers no touch listener: the hand layer finds the card
// under the finger and passes the touch on.
class TLCard : public Card {
  public:
    static constexpr float kRaiseDistance = 15.0f;  // along the card's own upward direction
    static constexpr float kRaiseTime = 0.05f;
    static constexpr float kRaiseGrow = 0.1f;  // extra scale at the height of the raise

    // Null when init fails. The layer is not owned.
    static TLCard* create(GPTLControlCardLayer* layer);

    const TLCardProperty& getProperty() const { return property; }
    // Stores the pose and computes its raised position; the node itself is not moved.
    void setProperty(const TLCardProperty& pose);
    TLCardState getState() const { return state; }
    GPTLControlCardLayer* getLayerControlCard() const { return layerControlCard; }

    // Raises a card lying on the hand. By a tap: with the selection sound and the auto-selection
    // of the hand layer; checkFight: the Fight button is evaluated when the raise ends.
    void selected(bool byTap, bool checkFight);
    // Lowers a raised card, animated (then the Fight check when asked) or at once (no check).
    void unSelected(bool checkFight, bool immediately);
    // Turns a newly dealt card face up after the delay.
    void cardShowOnHand(float delay);
    // Removes the card from its parent at once.
    void cardCloseAndRemove(bool animated);

    void reset() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    // Toggles the card: a raised card is lowered, a card on the hand is raised by a tap.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

  private:
    // The step that has the hand layer evaluate the Fight button.
    eng::FiniteTimeAction* fightCheck();

    explicit TLCard(GPTLControlCardLayer* layer) : layerControlCard(layer) {}

    TLCardProperty property;
    TLCardState state = TLCardState::NONE;
    GPTLControlCardLayer* layerControlCard = nullptr;
};
