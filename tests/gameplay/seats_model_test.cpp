// The seats model: seat records and their update flag, the manager's list (add, replace in place,
// remove, clear, look-ups) and the rule that maps slot indexes to screen positions for tables of
// two, three and four seats.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "client/user_data.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/gameplay_fixture.h"

namespace {

using gameplay_test::GameplayTest;

// Checks the list of seat records and the mapping from slot indexes to screen positions, without
// building any widgets. Records made by seat() are handed to the shared SlotManager, which keeps
// reference-counted copies and answers look-ups by slot index, by screen position or by readiness.
// The seat count has to be set before positions are asked for, since with a count of 0 every index
// tried maps to position 0. The last test leaves the manager aside and fills a record from the
// player's data.
SlotInfo seat(int slotIdx, const std::string& name, bool ready = true) {
    SlotInfo info;
    info.setSlotIdx(slotIdx);
    info.setUserName(name);
    info.setReady(ready);
    return info;
}

// The manager is one object for the whole process, so it is dropped on both sides of each test;
// otherwise seats and the seat count would leak into the next one.
class SeatsModelTest : public ::testing::Test {
  protected:
    void SetUp() override { SlotManager::destroyInstance(); }
    void TearDown() override { SlotManager::destroyInstance(); }
    // Asks for the instance on each call and does not cache it, so it stays valid after a test
    // destroys the manager halfway through.
    SlotManager* seats() { return SlotManager::getInstance(); }
};

struct OrderCase {
    const char* name;
    int numSlot;
    std::vector<int> positions;  // of slot indexes -1, 0, 1, 2, 3, 4
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenPositionTest : public SeatsModelTest,
                           public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ScreenPositionTest, SlotIndexesMapToScreenPositionsByTheSeatCount) {
    seats()->setNumSlot(GetParam().numSlot);
    std::vector<int> positions;
    // Starts one below the first slot and ends one above the last, so both out-of-range sides are
    // covered.
    for (int slotIdx = -1; slotIdx <= 4; ++slotIdx) {
        positions.push_back(seats()->getSlotOrderIdx(slotIdx));
    }
    EXPECT_EQ(positions, GetParam().positions);
}

// With two seats, slot 1 moves to position 2 and slot 2 takes position 1 in exchange, so no two
// slots share a place. With one seat, slots 0 to 3 give -1. Indexes outside 0 to 3 give 0 in every
// case, which is also the position of slot 0, so a result of 0 does not prove that the index was
// valid.
INSTANTIATE_TEST_SUITE_P(Tables, ScreenPositionTest,
                         ::testing::Values(OrderCase{"NeverSet", 0, {0, 0, 0, 0, 0, 0}},
                                           OrderCase{"OneSeat", 1, {0, -1, -1, -1, -1, 0}},
                                           OrderCase{"TwoSeatsBotOnTop", 2, {0, 0, 2, 1, 3, 0}},
                                           OrderCase{"ThreeSeatsRightEmpty", 3, {0, 0, 1, 2, 3, 0}},
                                           OrderCase{"FourSeats", 4, {0, 0, 1, 2, 3, 0}},
                                           OrderCase{"TooMany", 5, {0, 0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeatsModelTest, ATwoSeatTableShowsItsOnlyBotAtTheTopAndLeavesTheSidesEmpty) {
    seats()->setNumSlot(2);
    seats()->addSlot(seat(0, "me"));
    seats()->addSlot(seat(1, "bot"));
    ASSERT_NE(seats()->getSlotInfoByOrderIdx(2), nullptr);
    EXPECT_EQ(seats()->getSlotInfoByOrderIdx(2)->getUserName(), "bot");
    EXPECT_EQ(seats()->getSlotInfoByOrderIdx(0)->getUserName(), "me");
    // Positions 1 and 3 belong to slots 2 and 3 at this table, and neither has a record, so the
    // look-up returns null.
    EXPECT_EQ(seats()->getSlotInfoByOrderIdx(1), nullptr);
    EXPECT_EQ(seats()->getSlotInfoByOrderIdx(3), nullptr);
    EXPECT_EQ(seats()->getListReadySlotOrderIdx(), (std::vector<int>{0, 2}));
}

TEST_F(SeatsModelTest, ReadySeatsAreServedInListOrderAndUnseatedSlotsAreSkipped) {
    seats()->setNumSlot(4);
    seats()->addSlot(seat(0, "me"));
    seats()->addSlot(seat(1, "a"));
    seats()->addSlot(seat(2, "b", false));
    EXPECT_EQ(seats()->getListReadySlotIdx(), (std::vector<int>{0, 1}));
    EXPECT_EQ(seats()->getListReadySlotOrderIdx(), (std::vector<int>{0, 1}));
    // Slot 3 has no record yet and drops out, which leaves slot 1.
    EXPECT_EQ(seats()->getListReadySlotOrderIdx({3, 1}), (std::vector<int>{1}));
    // A list passed in keeps its order and its duplicates, and is filtered by whether a seat
    // exists, not by readiness: slot 2 is not ready and still appears twice.
    EXPECT_EQ(seats()->getListReadySlotOrderIdx({2, 0, 2}), (std::vector<int>{2, 0, 2}));
    seats()->setNumSlot(3);
    seats()->addSlot(seat(3, "c"));
    // Slot 2 is left out because it is not ready. Slot 3 keeps position 3 even though the table
    // now has three seats.
    EXPECT_EQ(seats()->getListReadySlotOrderIdx(), (std::vector<int>{0, 1, 3}));
}

TEST_F(SeatsModelTest, AddingASeatStoresACopyAndASecondRecordOfASlotReplacesItInPlace) {
    seats()->setNumSlot(4);
    SlotInfo local = seat(0, "me");
    seats()->addSlot(local);
    // Changing the local record after adding it must not reach the manager's copy, which is
    // checked below.
    local.setUserName("changed after adding");
    seats()->addSlot(seat(1, "a"));
    seats()->addSlot(seat(2, "b"));
    seats()->addSlot(seat(3, "c"));
    EXPECT_EQ(seats()->getSlotInfo(0)->getUserName(), "me");

    SlotInfo* replaced = seats()->getSlotInfo(2);
    // Without this extra reference the replacement below would destroy the record and leave the
    // pointer dangling. The count then goes from 2, the manager's and the test's, to 1.
    replaced->retain();  // watch the record the manager lets go
    ASSERT_EQ(replaced->getReferenceCount(), 2u);
    seats()->addSlot(seat(2, "b2"));
    EXPECT_EQ(replaced->getReferenceCount(), 1u);
    replaced->release();

    std::vector<std::string> names;
    for (const SlotInfo* info : seats()->getSlotInfo()) {
        names.push_back(info->getUserName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"me", "a", "b2", "c"}));
    // Entry i of the list is the seat of slot index i, as the scene relies on.
    for (int i = 0; i < 4; ++i) {
        // This holds because the seats were added in slot order and the new record took the old
        // one's place; appending it would have put slot 2 at the end.
        EXPECT_EQ(seats()->getSlotInfo()[i]->getSlotIdx(), i);
    }
    EXPECT_EQ(seats()->getSlotInfo(4), nullptr);
}

TEST_F(SeatsModelTest, RemovingKeepsTheOrderOfTheOthersAndClearingEmptiesTheList) {
    seats()->setNumSlot(4);
    for (int i = 0; i < 4; ++i) {
        seats()->addSlot(seat(i, std::to_string(i)));
    }
    seats()->removeSlot(1);
    seats()->removeSlot(7);  // none: nothing happens
    ASSERT_EQ(seats()->getSlotInfo().size(), 3u);
    EXPECT_EQ(seats()->getSlotInfo()[0]->getSlotIdx(), 0);
    // After a removal the list closes up, so entry 1 is now slot 2. Look-up by slot index still
    // goes by the record's own number, which is why getSlotInfo(1) below finds nothing.
    EXPECT_EQ(seats()->getSlotInfo()[1]->getSlotIdx(), 2);
    EXPECT_EQ(seats()->getSlotInfo()[2]->getSlotIdx(), 3);
    EXPECT_EQ(seats()->getSlotInfo(1), nullptr);
    seats()->clearAllSlot();
    EXPECT_TRUE(seats()->getSlotInfo().empty());
    EXPECT_TRUE(seats()->getListReadySlotOrderIdx().empty());
    EXPECT_EQ(seats()->getSlotInfoByOrderIdx(0), nullptr);
}

TEST_F(SeatsModelTest, DestroyingTheManagerReleasesItsSeatsAndTheNextOneStartsEmpty) {
    seats()->setNumSlot(3);
    seats()->addSlot(seat(0, "me"));
    SlotInfo* kept = seats()->getSlotInfo(0);
    // Keeps the record alive past the manager, so that the count can show that the manager gave up
    // its own reference.
    kept->retain();
    SlotManager::destroyInstance();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    // This call creates a new manager, which starts with a seat count of 0 and not the 3 set
    // before.
    EXPECT_EQ(seats()->getNumSlot(), 0);
    EXPECT_TRUE(seats()->getSlotInfo().empty());
    SlotManager::destroyInstance();
    SlotManager::destroyInstance();  // twice is harmless
}

TEST_F(SeatsModelTest, TheShownDataSettersRaiseTheUpdateFlagAndTheOthersLeaveIt) {
    struct Setter {
        const char* name;
        // A plain function pointer is enough because none of the lambdas in the table captures
        // anything.
        void (*apply)(SlotInfo&);
        bool raises;
    };
    // Money 0 and ready false are the values a fresh record already has, yet both raise the flag:
    // these setters do not compare old and new. The level setters leave it alone, so a change of
    // level cannot be noticed through this flag.
    const Setter setters[] = {
        {"userName", [](SlotInfo& s) { s.setUserName("x"); }, true},
        {"avatarLink", [](SlotInfo& s) { s.setAvatarLink("BotAvatar/1.png"); }, true},
        {"money", [](SlotInfo& s) { s.setMoney(0); }, true},
        {"ready", [](SlotInfo& s) { s.setReady(false); }, true},
        {"slotIdx", [](SlotInfo& s) { s.setSlotIdx(2); }, false},
        {"main", [](SlotInfo& s) { s.setMain(true); }, false},
        {"done", [](SlotInfo& s) { s.setDone(true); }, false},
        {"level", [](SlotInfo& s) { s.setLevel(3); }, false},
        {"levelCurrentExp", [](SlotInfo& s) { s.setLevelCurrentExp(3); }, false},
        {"levelTotalExp", [](SlotInfo& s) { s.setLevelTotalExp(3); }, false},
    };
    for (const Setter& setter : setters) {
        // A fresh record for each setter, because the flag stays up once raised and would hide a
        // setter that does not raise it.
        SlotInfo info;
        EXPECT_FALSE(info.needUpdate());
        setter.apply(info);
        EXPECT_EQ(info.needUpdate(), setter.raises) << setter.name;
    }
    SlotInfo info;
    info.setNeedUpdate(true);
    info.setNeedUpdate(false);
    EXPECT_FALSE(info.needUpdate());
    // A fresh record holds the initial values.
    EXPECT_EQ(info.getSlotIdx(), -1);
    EXPECT_EQ(info.getMoney(), 0.0);
    EXPECT_FALSE(info.isReady() || info.isMain() || info.isDone());
    EXPECT_EQ(info.getUserName(), "");
}

// A suite of its own, since a GoogleTest suite has one fixture class and this test stands on the
// full gameplay ground, not on SeatsModelTest.
class SeatFromPlayerTest : public GameplayTest {};

// The experience fields have different names on the two sides: the player's level experience
// becomes the record's current experience, and the next level's experience becomes its total, as
// in 40 of 250 here.
TEST_F(SeatFromPlayerTest, CopyFromTakesThePlayersShownDataAndKeepsTheSeatsOwnFlags) {
    UserData* user = UserData::getInstance();
    user->setUserName("Lan");
    user->setAvatarLink("BotAvatar/54.png");
    user->setMoney(123456);
    user->setLevel(7);
    user->setLevelExp(40);
    user->setNextLevelExp(250);
    SlotInfo info;
    info.setSlotIdx(3);
    info.setReady(true);
    info.setMain(false);
    info.setDone(true);
    // Lowered last, because setReady() above has raised it and copyFrom() must be seen to raise it
    // again.
    info.setNeedUpdate(false);
    info.copyFrom(user);
    EXPECT_EQ(info.getUserName(), "Lan");
    EXPECT_EQ(info.getAvatarLink(), "BotAvatar/54.png");
    EXPECT_EQ(info.getMoney(), 123456.0);
    EXPECT_EQ(info.getLevel(), 7);
    EXPECT_EQ(info.getLevelCurrentExp(), 40);
    EXPECT_EQ(info.getLevelTotalExp(), 250);
    EXPECT_TRUE(info.needUpdate());
    EXPECT_EQ(info.getSlotIdx(), 3);
    EXPECT_TRUE(info.isReady());
    EXPECT_FALSE(info.isMain());
    EXPECT_TRUE(info.isDone());
    info.copyFrom(nullptr);  // no player model: nothing changes
    EXPECT_EQ(info.getUserName(), "Lan");
}

}  // namespace
