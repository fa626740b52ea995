#pragma once

#include "engine/node.h"

// An opponent's hand: a small fan of face-down cards next to the opponent's seat.
class GPTLUserHandNode : public eng::Node {};
