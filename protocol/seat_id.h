#pragma once

// A seat as the offline server and the match engine number it (ServerSlotId): -1 the user, 0 and
// up the bots in bot-list order, -2 nobody. Messages carry it as a plain int.
struct SeatId {
    int value = -2;

    static constexpr SeatId user() { return SeatId{-1}; }
    static constexpr SeatId none() { return SeatId{-2}; }
    static constexpr SeatId bot(int index) { return SeatId{index}; }

    constexpr bool isUser() const { return value == -1; }
    constexpr bool isBot() const { return value >= 0; }
    constexpr bool isNone() const { return value == -2; }

    // The screens' number of the seat, its slot index: 0 the user, 1 to 3 the bots, -1 nobody.
    constexpr int slotIndex() const { return value + 1; }

    friend constexpr bool operator==(SeatId, SeatId) = default;
};
