#pragma once

// The tags and draw orders of the gameplay screen. Like the card rules' types they are plain ints
// in structs, so the enumerators convert to the ints the engine takes.

// The child tags of the scene's four layers.
struct GameLayerTag {
    enum : int {
        INTERFACE = 1,
        DEAL = 2,
        CONTROL = 3,
        CARD = 4,
    };
};

// Draw orders (local z-orders).
struct ZOrder {
    enum : int {
        HAND_NODE = 99,      // the opponents' hand widgets, under the seats
        LAYER = 100,         // the four layers, the seat widgets, popup content roots
        SEAT_MARK = 101,     // money box, pass and banned marks on a seat
        TABLE_EFFECT = 103,  // the table layer's money box and jackpot effects on the scene
        ROUND_BANNER = 200,  // the start-round banner of a jackpot round
        POPUP = 300,         // popups, boards and the tutorial view
    };
};

// Tags of long-lived actions. A tag is only unique on one node, so several names share a value.
struct ActionTag {
    enum : int {
        HOURLY_COUNTDOWN = 0,
        HOURLY_BUTTON_SLIDE = 1,
        JACKPOT_BACKGROUND = 1,
        HAND_BUTTON_MOVE = 2,
        HAND_PULSE = 3,
        CARD_SELECT = 4,
        CARD_UNSELECT = 5,
        CARD_MOVE = 7,
        CARD_ROTATE = 8,
        FIGHT_ZOOM = 10,
        PASS_ZOOM = 11,
        TURN_HINT_DELAY = 12,
        EVENT_DECORATION = 100,
        CARD_FLIP = 100,
        SEAT_TURN_PULSE = 102,
        MONEY_COUNT = 1244,
        TABLE_SHAKE = 9202,
    };
};
