// The video-watch counter and its prices: the single-precision bonus figures, the daily count and
// its reset on a new local day, the daily limit, and damaged stored texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/json_helper.h"
#include "server/svr_video_ads.h"
#include "support/server_fixture.h"

namespace {

using server_test::localTime;
using server_test::ServerTest;

// The helpers reach the stored text without going through SvrVideoAds, so a case can set up any
// count and date and see exactly what was written.
class VideoAdsTest : public ServerTest {
  protected:
    // Writes the date as an integer, while SvrVideoAds writes it with a trailing .0 once it has
    // set it; both forms have to be readable. The clock is left alone, so a case that depends on
    // the day sets it separately.
    static void storeCount(int count, std::int64_t lastUpdate) {
        GameUtils::setStringForKeyUserDefault(
            "list_watched_videos", "{\"last_update\":" + std::to_string(lastUpdate) +
                                       ",\"watch_count\":" + std::to_string(count) + "}");
    }
    static std::string stored() {
        return GameUtils::getStringForKeyUserDefault("list_watched_videos");
    }
};

TEST_F(VideoAdsTest, InitialTextIsExact) {
    SvrVideoAds::initWatchVideos();
    // Compared byte for byte, so the order of the members and the absence of spaces count too.
    EXPECT_EQ(stored(), "{\"last_update\":0,\"watch_count\":0}");
    EXPECT_EQ(stored().size(), 33u);
}

// The figures the single-precision steps give: 50000 for the first video of the day, then 5000
// more per video, 150000 from the twentieth on.
double referenceBonus(int n) {
    if (n <= 0) {
        return 0;
    }
    // The second video jumps to 60000 rather than 55000, because the steps count from zero: 50000
    // + 5000 * 2. The twentieth gives exactly 150000. The literal 5000.0 makes both arguments of
    // std::min doubles, which its template needs.
    return n == 1 ? 50000 : std::min(50000 + 5000.0 * n, 150000.0);
}

TEST_F(VideoAdsTest, BonusOfEachVideoOfTheDay) {
    const std::int64_t today = localTime(2024, 6, 12, 9);
    setNow(today);
    // Starts below zero to show that a negative count pays nothing, and runs well past the cap. At
    // count 0 the current bonus is 0 while the next one is already 50000.
    for (int count = -2; count <= 40; ++count) {
        SCOPED_TRACE(count);
        storeCount(count, today);
        EXPECT_EQ(SvrVideoAds::getWatchVideoBonus(), referenceBonus(count));
        EXPECT_EQ(SvrVideoAds::getNextWatchVideoBonus(), referenceBonus(count + 1));
    }
}

TEST_F(VideoAdsTest, CountingVideosOfOneDay) {
    SvrVideoAds::initWatchVideos();
    const std::int64_t t = localTime(2024, 6, 12, 9);
    setNow(t);
    EXPECT_EQ(SvrVideoAds::getNextWatchVideoBonus(), 50000);
    SvrVideoAds::updateWatchVideoCount();
    EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), 1);
    EXPECT_EQ(SvrVideoAds::getWatchVideoBonus(), 50000);
    EXPECT_EQ(SvrVideoAds::getNextWatchVideoBonus(), 60000);
    // The update stamps the record with the current time, now written as a floating-point number,
    // unlike the plain 0 of the initial text.
    EXPECT_EQ(stored(), "{\"last_update\":" + std::to_string(t) + ".0,\"watch_count\":1}");
    // An hour later is still the same local day, so the count goes on from 1 to 2.
    setNow(t + 3600);
    SvrVideoAds::updateWatchVideoCount();
    EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), 2);
    EXPECT_EQ(SvrVideoAds::getWatchVideoBonus(), 60000);

    // From 19 the next update lands on the first capped price, and the one after it shows that the
    // price stays there.
    storeCount(19, t);
    SvrVideoAds::updateWatchVideoCount();
    EXPECT_EQ(SvrVideoAds::getWatchVideoBonus(), 150000);
    SvrVideoAds::updateWatchVideoCount();
    EXPECT_EQ(SvrVideoAds::getWatchVideoBonus(), 150000);
}

TEST_F(VideoAdsTest, ANewDayStartsTheCountOver) {
    // Only twenty minutes lie between the two times, but local midnight falls between them: the
    // calendar day decides, not 24 hours passed. The update drops the 7 and counts the new video,
    // giving 1 rather than 8.
    storeCount(7, localTime(2024, 6, 11, 23, 50));
    setNow(localTime(2024, 6, 12, 0, 10));
    SvrVideoAds::updateWatchVideoCount();
    EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), 1);
    EXPECT_EQ(SvrVideoAds::getWatchVideoBonus(), 50000);

    // Unlike the update, the reset counts no video: it leaves 0 and dates the record with the
    // current time.
    storeCount(7, localTime(2024, 6, 11, 23, 50));
    SvrVideoAds::resetWatchVideoBonus();  // the price request
    EXPECT_EQ(stored(), "{\"last_update\":" + std::to_string(now()) + ".0,\"watch_count\":0}");
    EXPECT_EQ(SvrVideoAds::getNextWatchVideoBonus(), 50000);

    // Midnight itself already belongs to the new day.
    storeCount(4, localTime(2024, 6, 12, 0, 0));  // the same day: kept
    SvrVideoAds::resetWatchVideoBonus();
    EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), 4);
    storeCount(4, 0);  // never dated: a new day
    SvrVideoAds::resetWatchVideoBonus();
    EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), 0);
}

TEST_F(VideoAdsTest, TheDailyLimit) {
    const std::int64_t t = localTime(2024, 6, 12, 9);
    // With 9998 watched, the 9999th video is still paid. Once it is counted, the limit is reached
    // and the next price falls to 0.
    storeCount(9998, t);
    EXPECT_FALSE(SvrVideoAds::isReachVideoWatchPerDay());
    EXPECT_EQ(SvrVideoAds::getNextWatchVideoBonus(), 150000);
    storeCount(9999, t);
    EXPECT_TRUE(SvrVideoAds::isReachVideoWatchPerDay());
    EXPECT_EQ(SvrVideoAds::getNextWatchVideoBonus(), 0);
}

TEST_F(VideoAdsTest, DamagedTextsCountAsNeverUpdated) {
    const std::int64_t t = localTime(2024, 6, 12, 9);
    setNow(t);
    // A count stored as a string is not converted: the "3" reads as 0, like a missing member or a
    // text that is no object.
    for (const char* text : {"", "{", "[1,2]", "7", "{\"watch_count\":\"3\"}", "{\"other\":1}"}) {
        SCOPED_TRACE(text);
        GameUtils::setStringForKeyUserDefault("list_watched_videos", text);
        EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), 0);
        // Counting a video also repairs the record, which afterwards holds a count of 1 and
        // today's date.
        SvrVideoAds::updateWatchVideoCount();
        EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), 1);
        const PoolDocument document = JsonHelper::parseStringToJson(stored());
        EXPECT_EQ(JsonHelper::getDouble(document, "last_update", -1), static_cast<double>(t));
    }
    // The empty text is replaced by the initial text before use.
    GameUtils::setStringForKeyUserDefault("list_watched_videos", "");
    // Called only for its side effect: the getter itself writes the initial text.
    SvrVideoAds::getWatchedVideoCount();
    EXPECT_EQ(stored(), "{\"last_update\":0,\"watch_count\":0}");
}

}  // namespace
