#pragma once

#include <utility>
#include <vector>

// A player's place in the match engine: -1 the user, 0 and up the bots in the order of the bot
// list, -2 none. The screens' seat number is this id + 1.
using ServerSlotId = int;

constexpr ServerSlotId kServerSlotUser = -1;
constexpr ServerSlotId kServerSlotNone = -2;

// The other players still in the round with their real remaining cards (TienLenCardIndex), in
// play order. Built by the match engine for every bot decision; the bot AI only reads the card
// lists, their sizes and the order of the entries.
using PlayerCardsList = std::vector<std::pair<ServerSlotId, std::vector<int>>>;
