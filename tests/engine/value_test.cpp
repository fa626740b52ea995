/*
 * Checks that a value copies its whole contents, compares by them and is left null by a move, that
 * scalar readers convert between kinds, and that a container reader asked of another kind gives an
 * empty container.
 */
#include "engine/value.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueTest, CopiesAreDeepAndCompareByContent) {
    eng::ValueMap map{{"language_type", eng::Value(2)}, {"name", eng::Value("signin")}};
    eng::Value original(map);
    eng::Value copy = original;
    // Written through the copy: if the two shared one map, the original would read 3 as well.
    copy.asValueMap()["language_type"] = eng::Value(3);
    EXPECT_EQ(original.asValueMap().at("language_type").asInt(), 2);
    EXPECT_NE(original, copy);
    copy.asValueMap()["language_type"] = eng::Value(2);
    EXPECT_EQ(original, copy);

    eng::Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from is null
    EXPECT_EQ(moved, original);
}

TEST(ValueTest, ScalarReadersConvert) {
    EXPECT_EQ(eng::Value("12").asInt(), 12);
    EXPECT_EQ(eng::Value("abc").asInt(), 0);
    // A double too large for an int reads as the largest int; likewise -3 read as unsigned below
    // stops at 0 instead of wrapping round.
    EXPECT_EQ(eng::Value(1e300).asInt(), std::numeric_limits<int>::max());
    EXPECT_TRUE(eng::Value(2.5).asBool());
    EXPECT_FALSE(eng::Value("false").asBool());
    EXPECT_EQ(eng::Value(true).asString(), "true");
    EXPECT_EQ(eng::Value(1000.5).asDouble(), 1000.5);
    EXPECT_EQ(eng::Value(-3).asUnsignedInt(), 0u);
}

TEST(ValueTest, ContainerReadersOfOtherKindsAreEmpty) {
    const eng::Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(eng::Value::Null.asIntKeyMap().empty());
    eng::Value intKeys(eng::ValueMapIntKey{{4, eng::Value("jackpot")}});
    EXPECT_EQ(intKeys.asIntKeyMap().at(4).asString(), "jackpot");
    eng::Value list(eng::ValueVector{eng::Value(1), eng::Value(eng::ValueVector{eng::Value(2)})});
    EXPECT_EQ(list.asValueVector()[1].asValueVector()[0].asInt(), 2);
}

}  // namespace
