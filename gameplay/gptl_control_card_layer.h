#pragma once

#include "engine/base/geometry.h"

// The pose of one hand card on the player's fan.
struct TLCardProperty {
    eng::Vec2 position;        // the card's centre
    eng::Vec2 raisedPosition;  // where it lies while selected
    float rotation = 0.0f;     // degrees, clockwise
    int zOrder = 0;            // the card's index on the hand
    float scale = 0.0f;
    eng::Size size;  // width and height of a hand card
};
