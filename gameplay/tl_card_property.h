#pragma once

#include "engine/base/geometry.h"

// The pose of one card of the player's hand: where it lies on the fan (in the cards panel's
// space on the hand; in world space in the poses handed to the deal animation and to the table),
// where it lies while selected (filled by TLCard::setProperty), its rotation in clockwise
// degrees, its draw order (its index on the hand), its uniform scale and the size of a hand card.
struct TLCardProperty {
    eng::Vec2 position;
    eng::Vec2 raisedPosition;
    float rotation = 0.0f;
    int zOrder = 0;
    float scale = 0.0f;
    eng::Size size;
};

// The state of a hand card.
enum class TLCardState : int {
    NONE = 0,      // created, not yet shown on the hand
    ON_HAND = 1,   // lying on the fan
    SELECTED = 2,  // raised, chosen for the next play
};

// How the hand is re-ordered before it is laid out again.
enum class TypeArrangeCardOnHand : int {
    RELAYOUT = 0,            // the present order
    APPLY_SORTED_ORDER = 5,  // the order computed by the last Sort press
};
