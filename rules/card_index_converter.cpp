/*
 * Moves card indexes between the two numberings by rotating the 52 values four places, so the 2s
 * go from the top of one scale to the bottom of the other. The list functions apply the
 * single-card ones to each element, keeping length and order.
 */
#include "rules/card_index_converter.h"

#include <algorithm>

#include "rules/card_mask.h"

using cardmask::isCard;
using cardmask::kCardCount;

int CardIndexConverter::convertServerIndexToClientIndex(const int& serverIndex) {
    if (!isCard(serverIndex)) {
        return -1;
    }
    // Server 48 gives 52 % 52 = 0.
    return (serverIndex + 4) % kCardCount;
}

int CardIndexConverter::convertClientIndexToServerIndex(const int& clientIndex) {
    if (!isCard(clientIndex)) {
        return -1;
    }
    // Client 3 gives -1, and adding 52 makes it server 51.
    const int index = clientIndex - 4;
    return index < 0 ? index + kCardCount : index;
}

std::vector<int> CardIndexConverter::convertServerIndexesToClientIndexes(
    const std::vector<int>& serverIndexes) {
    std::vector<int> out(serverIndexes.size());
    std::transform(serverIndexes.begin(), serverIndexes.end(), out.begin(),
                   [](int index) { return convertServerIndexToClientIndex(index); });
    return out;
}

std::vector<int> CardIndexConverter::convertClientIndexesToServerIndexes(
    const std::vector<int>& clientIndexes) {
    std::vector<int> out(clientIndexes.size());
    std::transform(clientIndexes.begin(), clientIndexes.end(), out.begin(),
                   [](int index) { return convertClientIndexToServerIndex(index); });
    return out;
}
