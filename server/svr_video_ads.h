#pragma once

// The rewarded videos watched today for money, and the price of the next one: the first video of
// a local day pays 50000, the second 60000 and each further one 5000 more, up to 150000, with a
// limit of 9999 videos a day. Kept in the stored JSON text "list_watched_videos",
// {"last_update": epoch seconds, "watch_count": videos today}. Engine thread only.
class SvrVideoAds {
  public:
    SvrVideoAds() = delete;

    // Stores the initial text {"last_update":0,"watch_count":0}.
    static void initWatchVideos();
    static int getWatchedVideoCount();
    // The day's limit is reached (more than 9998 videos counted).
    static bool isReachVideoWatchPerDay();
    // Counts one more video today (the count starting over on a new day).
    static void updateWatchVideoCount();
    // Count 0, dated now.
    static void revewWatchVideoCount();
    // Starts the count over when it was never dated or is of another day.
    static void resetWatchVideoBonus();
    // The bonus of the video just counted, and the bonus the next video would pay (0 at the
    // limit).
    static double getWatchVideoBonus();
    static double getNextWatchVideoBonus();
};
