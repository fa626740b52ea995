/*
 * Tables of inputs and exact results pin down how amounts become text in full and in short form,
 * how they are held within their bounds, and how small text templates are filled. In the money
 * texts a dot separates thousands and a comma starts the decimals. The bonus-rate cases read their
 * words through a lookup installed for the whole process, so their fixture removes it after the
 * test. The other cases need no set-up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/game_utils.h"

namespace {

// The prefix may be null, which formats like an empty one.
struct MoneyCase {
    double money;
    const char* prefix;
    const char* text;
};

TEST(GameUtilsMoneyTest, MoneyFormatTable) {
    // From 1000000000000 on, amounts are written in billions with at most five decimals, cut and
    // not rounded: 1000000009999 is 1000,000009999 and reads "1000 B", while 1000000010000 reads
    // "1000,00001 B". Negative amounts keep the long form at any size. A fraction below 1 leaves
    // just the prefix, but zero is written as "0".
    const MoneyCase cases[] = {
        {0, "$", "$0"},
        {-0.0, "$", "$0"},
        {1234567, "$", "$1.234.567"},
        {-1500, "$", "$-1.500"},
        {999, "", "999"},
        {1000, "+", "+1.000"},
        {999999999999, "", "999.999.999.999"},
        {1000000000000, "$", "$1000 B"},
        {1000000009999, "", "1000 B"},
        {1000000010000, "", "1000,00001 B"},
        {1234567890123, "", "1234,56789 B"},
        {2000050000000, "", "2000,05 B"},
        {999999999999999, "", "999999,99999 B"},
        {0.5, "$", "$"},
        {-2000000000000, "", "-2.000.000.000.000"},
        {1234.99, nullptr, "1.234"},
    };
    for (const MoneyCase& c : cases) {
        EXPECT_EQ(GameUtils::MoneyFormat(c.money, c.prefix), c.text) << c.money;
    }
}

TEST(GameUtilsMoneyTest, MoneyFormatShortCutTable) {
    // One decimal is kept, rounded, and dropped when it is zero: 1050 gives "1,1K" and 1950 gives
    // "2K". The unit is chosen before rounding, so 999999 becomes "1.000K" and not "1M". Unlike
    // the long form, negative amounts are shortened too.
    const MoneyCase cases[] = {
        {0, "$", "$0"},
        {999, "$", "$999"},
        {1000, "$", "$1K"},
        {1040, "", "1K"},
        {1050, "", "1,1K"},
        {1950, "", "2K"},
        {12345, "", "12,3K"},
        {999999, "", "1.000K"},
        {1000000, "", "1M"},
        {1250000, "", "1,3M"},
        {1500000000, "$", "$1,5B"},
        {1234567890123, "", "1.234,6B"},
        {-1234567, "$", "$-1,2M"},
        {-999, "", "-999"},
        {0.5, "$", "$"},
        {999999999999999, "", "1.000.000B"},
        {12.7, nullptr, "12"},
    };
    for (const MoneyCase& c : cases) {
        EXPECT_EQ(GameUtils::MoneyFormatShortCut(c.money, c.prefix), c.text) << c.money;
    }
}

TEST(GameUtilsMoneyTest, ValuesBeyondAnyIntegerFormatWithoutOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting a double outside the range of a 64-bit integer is undefined in C++. The value
    // 9.3e18 lies just above the maximum of about 9.22e18.
    for (double v : {1e300, -1e300, inf, -inf, nan, 9.3e18, -9.3e18}) {
        // Saturated, never undefined: the texts only need to be made.
        EXPECT_FALSE(GameUtils::MoneyFormat(v, "$").empty()) << v;
        EXPECT_FALSE(GameUtils::MoneyFormatShortCut(v, "$").empty()) << v;
    }
    EXPECT_EQ(GameUtils::MoneyFormat(nan, "$"), "$");
    // The result stops one short of the smallest 64-bit integer, so its magnitude still fits in
    // the same type.
    EXPECT_EQ(GameUtils::MoneyFormat(-1e300, ""), "-9.223.372.036.854.775.807");
}

TEST(GameUtilsMoneyTest, UnifyMoneyValueClampsToTheMoneyBounds) {
    // The range is 0 to 999999999999999. Values inside it pass unchanged, fractions included, and
    // NaN becomes 0.
    const std::pair<double, double> cases[] = {
        {1, 1},
        {0.5, 0.5},
        {999999999999999.0, 999999999999999.0},
        {1e15, 999999999999999.0},
        {std::numeric_limits<double>::infinity(), 999999999999999.0},
        {0, 0},
        {-0.0, 0},
        {-5, 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(GameUtils::unifyMoneyValue(in), out) << in;
    }
}

class TextLookupTest : public ::testing::Test {
  protected:
    void TearDown() override { GameUtils::setTextLookup(nullptr); }
};

TEST_F(TextLookupTest, BonusRateTextPicksTheTextsByRate) {
    // Without a text table every id reads as the table's answer for an unknown id.
    EXPECT_EQ(GameUtils::getBonusRateText(3.0), "TNF: 150");
    GameUtils::setTextLookup([](int id) { return id == 149 ? "x2" : id == 150 ? "x3" : "?"; });
    const std::pair<double, const char*> cases[] = {
        {3.0, "x3"}, {4.5, "x3"}, {2.0, "x2"}, {2.99, "x2"}, {1.99, "x2/x3"}, {0.0, "x2/x3"},
    };
    // Rates from 3 take text 150 and rates from 2 take text 149, without rounding: 2.99 is still
    // "x2". Below 2 both texts are joined with a slash.
    for (const auto& [rate, text] : cases) {
        EXPECT_EQ(GameUtils::getBonusRateText(rate), text) << rate;
    }
    // Texts holding braces are values, not templates.
    GameUtils::setTextLookup([](int id) { return id == 149 ? "{0}" : "{"; });
    EXPECT_EQ(GameUtils::getBonusRateText(1.0), "{0}/{");
}

TEST(GameUtilsTemplateTest, MalformedTemplatesYieldTheTemplateUnformatted) {
    EXPECT_EQ(GameUtils::formatTemplate("Rank{0}", {"5"}), "Rank5");
    EXPECT_EQ(GameUtils::formatTemplate("{1} {0} {1}", {"a", "b"}), "b a b");
    EXPECT_EQ(GameUtils::formatTemplate("no fields", {}), "no fields");
    // One bad field rejects the whole template, so "{}{0}" comes back untouched although {0} could
    // be filled. Index 5 fails because only one value is given, and very large widths are refused
    // before any padding is made.
    for (const char* bad :
         {"{0", "{5}", "{}{0}", "{0:%}", "}", "{{0}", "{0:{1}}", "{-1}", "{99999999999999999999}",
          "{0:>2000000000}", "{0:x<99999}", "{0:.{1}}{0:>100000}", "{{}}{0:10000}"}) {
        EXPECT_EQ(GameUtils::formatTemplate(bad, {"a"}), bad) << bad;
    }
    // Modest widths, escaped braces and numbers outside the fields are kept.
    EXPECT_EQ(GameUtils::formatTemplate("{0:>5}|{0:-<3}", {"a"}), "    a|a--");
    EXPECT_EQ(GameUtils::formatTemplate("{{123456}} {0}", {"a"}), "{123456} a");
    EXPECT_EQ(GameUtils::formatTemplate("1000000 x{0}", {"2"}), "1000000 x2");
}

}  // namespace
