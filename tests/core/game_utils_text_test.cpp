/*
 * Exercises the random draws, geometry, URL check and text helpers of GameUtils by calling them
 * directly, with no Java VM. Two kinds of proof are used: tables of worked results, and a second,
 * independent calculation run in step with the code. For the draws that second calculation is a
 * std::mt19937 seeded like the engine's shared generator; for URLs it is a regular expression. The
 * shared generator is state common to the random tests, so each test that mirrors it seeds it
 * first and lets nothing else draw in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/game_utils.h"
#include "engine/base/random.h"

namespace {

// ----- Random draws -----

TEST(GameUtilsRandomTest, IntegerDrawsCoverTheClosedRangeFromTheSharedEngine) {
    // The same seed puts the shared engine and the mirror in the same state. They stay in step
    // only while randomIntInRange takes exactly what one uniform_int_distribution takes, so an
    // extra draw or a private generator shows up as a mismatch.
    eng::seedSharedRandomEngine(2024);
    std::mt19937 mirror(2024);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = GameUtils::randomIntInRange(-3, 4);
        EXPECT_EQ(v, std::uniform_int_distribution<int>(-3, 4)(mirror));
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    // -3 to 4 holds 4 - (-3) + 1 = 8 values, and 2000 draws are ample for each to turn up.
    EXPECT_EQ(seen.size(), 8u);  // both ends included

    std::set<int> coin;
    for (int i = 0; i < 64; ++i) {
        // A range of one value must still return it. The mirror is no longer compared from here
        // on, so it does not matter how many numbers these calls consume.
        EXPECT_EQ(GameUtils::randomIntInRange(3, 3), 3);
        coin.insert(GameUtils::randomIntInRange(0, 1));
    }
    EXPECT_EQ(coin, (std::set<int>{0, 1}));
    // Reversed ends are swapped rather than undefined.
    for (int i = 0; i < 64; ++i) {
        const int v = GameUtils::randomIntInRange(5, 2);
        EXPECT_TRUE(v >= 2 && v <= 5) << v;
    }
}

TEST(GameUtilsRandomTest, RealDrawsAreMadeFromTwo32BitDraws) {
    eng::seedSharedRandomEngine(7);
    std::mt19937 mirror(7);
    for (int i = 0; i < 1000; ++i) {
        // The first draw is the low half and the second the high half. They are separate
        // statements because the order of two calls inside one expression would be unspecified.
        const double first = static_cast<double>(mirror());
        const double second = static_cast<double>(mirror());
        double u = (first + second * 4294967296.0) / 18446744073709551616.0;
        // The sum can reach 2^64 - 1, which a double rounds up to 2^64, making the quotient
        // exactly 1. It is pulled back to the largest double below 1 so that u stays in the
        // half-open range.
        if (u >= 1.0) {
            u = std::nextafter(1.0, 0.0);
        }
        const double v = GameUtils::randomDoubleInRange(0.5, 1.0);
        // Compared exactly, not nearly: the same operations on the same draws must give the same
        // bits.
        EXPECT_EQ(v, 0.5 + 0.5 * u);
        ASSERT_GE(v, 0.5);
        ASSERT_LT(v, 1.0);
    }
}

// ----- Geometry -----

TEST(GameUtilsGeometryTest, FacingAngleUsesPiAsTwentyTwoSevenths) {
    // An eighth of a turn in radians, converted to degrees with pi taken as 22/7. As 22/7 is
    // slightly too large, k falls short of 45, and 90 - k is the 45.0181 checked at the end.
    const float k = static_cast<float>(std::atan(1.0) * 180.0 * 7.0 / 22.0);  // about 44.98
    struct Case {
        eng::Vec2 point;
        float angle;
    };
    // One offset from each quadrant, then two on the axes, for which the expected angle is 0.
    const Case cases[] = {
        {{10, 10}, 90.0f - k},    {{10, -10}, 90.0f + k}, {{-10, 10}, -90.0f + k},
        {{-10, -10}, 270.0f - k}, {{10, 0}, 0.0f},        {{0, 10}, 0.0f},
    };
    for (const Case& c : cases) {
        // Both points are moved by (5, 5), so the result may depend only on their difference.
        EXPECT_NEAR(GameUtils::getAngleForFacingAPoint(c.point + eng::Vec2(5, 5), {5, 5}), c.angle,
                    1e-4f)
            << c.point.x << "," << c.point.y;
    }
    EXPECT_NEAR(GameUtils::getAngleForFacingAPoint({10, 10}, {0, 0}), 45.0181f,
                1e-3f);  // not exactly 45
}

TEST(GameUtilsGeometryTest, PositionsOnTheCircleOfACardFan) {
    auto expectNear = [](eng::Vec2 got, eng::Vec2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
    };
    // The arguments are item count, index, radius and arc in degrees. Three items over 60 degrees
    // stand at 30, 0 and -30, so item 0 is at (100 sin 30, 100 cos 30 - 100) = (50, -13.4).
    // Subtracting the radius puts the middle of the fan at the origin, where a single item also
    // lands.
    expectNear(GameUtils::getPositionOnCircle(1, 0, 100, -30), {0, 0});
    expectNear(GameUtils::getPositionOnCircle(3, 0, 100, 60), {50, 86.60254f - 100});
    expectNear(GameUtils::getPositionOnCircle(3, 1, 100, 60), {0, 0});
    expectNear(GameUtils::getPositionOnCircle(3, 2, 100, 60), {-50, 86.60254f - 100});
    // A negative arc puts item 0 at the left end.
    EXPECT_LT(GameUtils::getPositionOnCircle(3, 0, 100, -50).x, 0.0f);
    EXPECT_GT(GameUtils::getPositionOnCircle(3, 2, 100, -50).x, 0.0f);

    // Angles run clockwise from the positive y axis: x is the radius times the sine, y the radius
    // times the cosine.
    expectNear(GameUtils::getPositionAccordingAngle(0, 10), {0, 10});
    expectNear(GameUtils::getPositionAccordingAngle(90, 10), {10, 0});
    expectNear(GameUtils::getPositionAccordingAngle(-90, 4), {-4, 0});

    // Halfway between (10, 0) and (0, 10) seen from the origin is 45 degrees, in either order.
    const eng::Vec2 mid{70.71068f, 70.71068f - 100};
    expectNear(GameUtils::getCenterPositionOnCircleArc({10, 0}, {0, 10}, 100, {0, 0}), mid);
    expectNear(GameUtils::getCenterPositionOnCircleArc({0, 10}, {10, 0}, 100, {0, 0}), mid);
    // The first pair moved by (3, 2) together with its centre gives the same result, so the answer
    // is relative to the centre.
    expectNear(GameUtils::getCenterPositionOnCircleArc({13, 2}, {3, 12}, 100, {3, 2}), mid);
}

TEST(GameUtilsGeometryTest, CubicBezierWritesCountPointsWithoutTheEndPoint) {
    // The (-1, -1) entries are markers. Writing 4 points from index 1 fills slots 1 to 4, so slots
    // 0 and 5 must keep their marker.
    std::vector<eng::Vec2> points(6, eng::Vec2(-1, -1));
    const eng::Vec2 p0{0, 0}, p1{0, 8}, p2{8, 8}, p3{8, 0};
    GameUtils::appendCubicBezier(1, points, p0, p1, p2, p3, 4);
    EXPECT_EQ(points[0], eng::Vec2(-1, -1));
    EXPECT_EQ(points[1], p0);
    // Slot 3 is the third point, at t = 2/4. There the curve is (p0 + 3 p1 + 3 p2 + p3) / 8, which
    // gives x = (24 + 8) / 8 = 4 and y = (24 + 24) / 8 = 6.
    EXPECT_NEAR(points[3].x, 4.0f, 1e-5f);  // t = 0.5
    EXPECT_NEAR(points[3].y, 6.0f, 1e-5f);
    EXPECT_EQ(points[5], eng::Vec2(-1, -1));
    // The last point written is at t = 3/4, so the curve stops short of p3.
    EXPECT_NE(points[4], p3);
    // A list too short is grown instead of written past its end.
    std::vector<eng::Vec2> shortList;
    GameUtils::appendCubicBezier(2, shortList, p0, p1, p2, p3, 3);
    // Start index 2 plus 3 points makes 5 entries.
    EXPECT_EQ(shortList.size(), 5u);
}

// ----- URL check -----

const std::regex& urlPattern() {
    // Static, so the expression is compiled once rather than for each of the thousands of
    // comparisons.
    static const std::regex pattern(
        R"(((\w+:\/\/)[-a-zA-Z0-9:@;?&=\/%\+\.\*!'\(\),\$_\{\}\^~\[\]`#|]+))");
    return pattern;
}

TEST(GameUtilsUrlTest, AcceptsExactlyTheUrlPattern) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com", true},
        {"https://a.b/c?d=e&f=g#h", true},
        {"a://x", true},
        {"file:///tmp/x", true},
        {"x_1://[::1]:80/p|q`~^{}", true},
        {"ftp://user:pw@host/$(x),*!'", true},
        {"", false},
        {"http://", false},
        {"http//x", false},
        {"://x", false},
        {"http:// x", false},
        {"http://x y", false},
        {" http://x", false},
        {"http://x\n", false},
        {"ht-tp://x", false},
        {"http://\xc3\xa9", false},
        {"http:/x", false},
        {"http://x\"", false},
        {"http://x<y>", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(GameUtils::validateURL(text), valid) << text;
        // Holds the table itself against the pattern, so a wrong expectation is reported as a
        // table entry and not blamed on validateURL.
        EXPECT_EQ(std::regex_match(text, urlPattern()), valid) << "table entry " << text;
    }
}

TEST(GameUtilsUrlTest, AgreesWithTheRegularExpressionOnRandomShortTexts) {
    // Mixes word characters, the separator's own characters, some allowed only after the separator
    // (such as the dot and hyphen) and some allowed nowhere (space, quote, < and a non-ASCII
    // byte).
    const std::string alphabet = "ab_9:/ .-?#\"<\x80";
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        // Half the texts get a valid start, since a random text would seldom contain "://" and
        // nearly all would be rejected.
        if (random() % 2 == 0) {
            text = "ab://";
        }
        for (int k = 0; k < length; ++k) {
            text.push_back(alphabet[random() % alphabet.size()]);
        }
        ASSERT_EQ(GameUtils::validateURL(text), std::regex_match(text, urlPattern())) << text;
    }
}

TEST(GameUtilsUrlTest, HandlesTextsOfAHundredKilobytes) {
    // The regular expression is left out here: common std::regex implementations recurse along the
    // text and can exhaust the stack at this length.
    const std::string body(100 * 1024, 'a');
    EXPECT_TRUE(GameUtils::validateURL("http://" + body));
    EXPECT_FALSE(GameUtils::validateURL("http://" + body + " "));
    EXPECT_FALSE(GameUtils::validateURL(body));
    EXPECT_TRUE(GameUtils::validateURL(body + "://" + body));
    EXPECT_FALSE(GameUtils::validateURL(body + ":/" + body));
}

// ----- Text helpers -----

TEST(GameUtilsTextTest, ReplaceAndSplit) {
    // The replacement contains the searched text, so replaced text must not be searched again or
    // the loop would never end.
    EXPECT_EQ(GameUtils::replaceString("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(GameUtils::replaceString("abcabc", "bc", ""), "aa");
    EXPECT_EQ(GameUtils::replaceString("{0} of {0}", "{0}", "5"), "5 of 5");
    EXPECT_EQ(GameUtils::replaceString("abc", "", "x"), "abc");

    using List = std::vector<std::string>;
    // split drops an empty piece at the end but keeps those at the start and in the middle; an
    // empty text gives no pieces. splitStringByDelim, below, keeps the last empty piece and turns
    // an empty text into one empty piece.
    EXPECT_EQ(GameUtils::split("a,,b", ','), (List{"a", "", "b"}));
    EXPECT_EQ(GameUtils::split("a,b,", ','), (List{"a", "b"}));
    EXPECT_EQ(GameUtils::split(",a", ','), (List{"", "a"}));
    EXPECT_EQ(GameUtils::split("", ','), List{});
    EXPECT_EQ(GameUtils::split(",", ','), (List{""}));
    List items{"kept"};
    // The overload with a list appends to what is there and returns that same list.
    EXPECT_EQ(&GameUtils::split("x;y", ';', items), &items);
    EXPECT_EQ(items, (List{"kept", "x", "y"}));

    EXPECT_EQ(GameUtils::splitStringByDelim("a,b,", ","), (List{"a", "b", ""}));
    EXPECT_EQ(GameUtils::splitStringByDelim("a--b", "--"), (List{"a", "b"}));
    EXPECT_EQ(GameUtils::splitStringByDelim("abc", ""), (List{"abc"}));
    EXPECT_EQ(GameUtils::splitStringByDelim("", ","), (List{""}));
}

TEST(GameUtilsTextTest, BasenameReverseAndShort) {
    // Only the forward slash separates; a backslash stays part of the name.
    const std::pair<const char*, const char*> names[] = {
        {"a/b/c.png", "c.png"}, {"c.png", "c.png"}, {"", ""},
        {"a/b/", ""},           {"a/b/\\c", "\\c"}, {"a/\\b/c", "\\b/c"},
    };
    for (const auto& [path, name] : names) {
        EXPECT_EQ(GameUtils::basename(path), name) << path;
    }
    EXPECT_EQ(GameUtils::reverseString("abc"), "cba");
    EXPECT_EQ(GameUtils::reverseString(""), "");
    EXPECT_EQ(GameUtils::shortString("0123456789", 10), "0123456789");
    // The limit counts the characters kept, not the dots, so the result can be longer than the
    // limit. A negative limit keeps none.
    EXPECT_EQ(GameUtils::shortString("0123456789", 4), "0123...");
    EXPECT_EQ(GameUtils::shortString("0123456789", -1), "...");
}

TEST(GameUtilsTextTest, ValueVectorToTexts) {
    const eng::ValueVector values{eng::Value("a"), eng::Value(12), eng::Value(true)};
    const std::list<std::string> texts = GameUtils::valueVector2StringList(values);
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts.front(), "a");
    EXPECT_EQ(*std::next(texts.begin()), "12");
    // With no Java environment the conversions answer an empty text and a null reference.
    EXPECT_EQ(GameUtils::jString2String(nullptr, nullptr), "");
    EXPECT_EQ(GameUtils::string2jString(nullptr, "x"), nullptr);
}

}  // namespace
