/*
 * Rotates card indexes four places within 0 to 51 to pass between server and client numbering; the
 * two directions undo each other, and the list versions convert element by element.
 */
#include "rules/CardIndexConverter.h"

namespace {

bool isCard(int index) {
    return index >= 0 && index < 52;
}

}  // namespace

int CardIndexConverter::convertServerIndexToClientIndex(const int& serverIndex) {
    if (!isCard(serverIndex)) {
        return -1;
    }
    // The modulo wraps the top four: 47 becomes 51, but 48 becomes 0.
    return (serverIndex + 4) % 52;
}

int CardIndexConverter::convertClientIndexToServerIndex(const int& clientIndex) {
    if (!isCard(clientIndex)) {
        return -1;
    }
    // 0 gives -4, which wraps to 48.
    const int index = clientIndex - 4;
    return index < 0 ? index + 52 : index;
}

std::vector<int> CardIndexConverter::convertServerIndexesToClientIndexes(
    const std::vector<int>& serverIndexes) {
    std::vector<int> out;
    out.reserve(serverIndexes.size());
    for (int index : serverIndexes) {
        // An invalid entry becomes -1 and keeps its place, so positions match the input.
        out.push_back(convertServerIndexToClientIndex(index));
    }
    return out;
}

std::vector<int> CardIndexConverter::convertClientIndexesToServerIndexes(
    const std::vector<int>& clientIndexes) {
    std::vector<int> out;
    out.reserve(clientIndexes.size());
    for (int index : clientIndexes) {
        out.push_back(convertClientIndexToServerIndex(index));
    }
    return out;
}
