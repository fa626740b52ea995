#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/device_info.h"
#include "core/json_helper.h"
#include "protocol/server_messages.h"

// Rewarded videos watched in all runs (plain key "wvnn"), loaded when UserData is created; the
// screens add to it and have UserData store it.
extern int s_totalWatchVideoCount;
// The JSON text of the planned local notifications that the application entry hands to the host
// when the app goes to the background; "[]" until the server's notification reply is parsed.
extern std::string s_localNotficationData;

// The client's model of the player and of the settings. It mirrors what the server reports
// (money, name, avatar, level), keeps the client's settings and counters as plain typed values of
// the key-value store, answers the remote switches the screens ask about, runs the news-popup
// policy and the event-decoration window, keeps the read mails in the file "mrd" and turns the
// server's notification plan into the text the host schedules.
//
// A process-wide singleton, created on first use. Engine thread only.
class UserData {
  public:
    static constexpr std::size_t kMaxReadMails = 100;  // the most keys after a write
    static constexpr std::size_t kReadMailsKept = 90;  // kept when a write goes past that

    static UserData* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    // Mirrored from the replies (not stored).
    void setMoney(double money);  // also posts notification 101 with the money
    double getMoney() const { return money; }
    void setUserName(const std::string& name) { userName = name; }
    const std::string& getUserName() const { return userName; }
    // The name as the screens show it: a player who has not chosen one has the server's default
    // name, shown in the interface language (text 320: "Bạn", "You").
    std::string getShownUserName() const;
    void setAvatarLink(const std::string& link) { avatarLink = link; }
    const std::string& getAvatarLink() const { return avatarLink; }
    void setLevel(int value) { level = value; }
    int getLevel() const { return level; }
    void setLevelExp(int value) { levelExp = value; }
    int getLevelExp() const { return levelExp; }
    void setNextLevelExp(int value) { nextLevelExp = value; }
    int getNextLevelExp() const { return nextLevelExp; }
    void setLuckyValue(float value) { luckyValue = value; }
    float getLuckyValue() const { return luckyValue; }
    void setInterferingAdsEnable(bool enable) { interferingAdsEnable = enable; }
    bool isEnableInterferingAds() const { return interferingAdsEnable; }

    // Settings: each setter stores its key at once.
    void setRestoreSoundBG(bool restore);
    bool getRestoreSoundBG() const { return restoreSoundBG; }
    void setSoundEffect(bool on);
    bool getSoundEffect() const { return soundEffect; }
    void setSoundBackground(bool on);
    bool getSoundBackground() const { return soundBackground; }
    void setVibration(bool on);
    bool getVibration() const { return vibration; }
    void setIdPlaceSelected(int id);
    int getIdPlaceSelected() const { return idPlaceSelected; }
    void setIdTableSelected(int id);
    int getIdTableSelected() const { return idTableSelected; }
    // A rule outside 0..2 is stored as 0.
    void setIdRuleSelected(int rule);
    int getIdRuleSelected() const { return idRuleSelected; }
    void setBet(double value);
    double getBet() const { return bet; }
    void setGameCenterVersion(int version);
    int getGameCenterVersion() const { return gameCenterVersion; }

    // Read from and written to the store at each call.
    int getSuggestUpdateVersionCode() const;
    void setSuggestUpdateVersionCode(int version);
    bool isShowJackpotExplain() const;
    void setShowJackpotExplain(bool show);
    void saveWinOrLoseNumber();
    void saveWatchVideoNumber();

    void obtainDeviceInfo();
    DeviceInfo* getDeviceInfo() const { return deviceInfo.get(); }

    // Remote switches, asked at every call.
    bool isEnableShowRatingPopup() const;
    bool isEnableGameCenterPopup() const;
    bool isEnableSuggestUpdate() const;
    bool isEnableLocalNotification() const;
    bool isEnableButtonRating() const;

    // Whether the remote event decoration is on and now lies within its start and end times.
    bool isEventDecorEnabled() const;

    // The news-popup policy ("function_news_popup_data" over "news.json").
    bool shouldShowDailyNews(int appVersionCode);
    void resetNewsShowCounter();
    void updateNewsShowCounter(int appVersionCode);
    void updateNewsFunctionVersion();

    // The read mails (keys "<type>_<id>"), oldest first.
    std::vector<std::string> getMailRead();
    // Appends the keys not yet held and writes the list; past 100 keys the oldest go until 90
    // remain.
    void setMailRead(const std::vector<std::string>& keys);

    // Turns the planned notifications of reply 55 into s_localNotficationData, the plan the host
    // is handed; the second form reads the list from its JSON array.
    void parseLocalNotificationData(const std::vector<NotificationEntry>& notifications);
    void parseLocalNotificationData(const PoolValue& notifications);

  private:
    UserData();

    struct NewsPolicy {
        int maxShowDay = 3;
        int maxShowPerDay = 1;
        int minMatchCount = 50;
        int versionCode = 0;
    };
    static NewsPolicy readNewsPolicy();
    static bool isNewsPopupEnabled();
    void loadSettings(bool firstRun);

    std::string userName;
    std::string avatarLink;
    std::vector<std::string> mailRead;
    double money = 0.0;
    std::unique_ptr<DeviceInfo> deviceInfo;
    float luckyValue = 0.0f;
    double bet = 0.0;
    int level = 0;
    int levelExp = 0;
    int nextLevelExp = 0;
    bool restoreSoundBG = false;
    bool soundEffect = true;
    bool soundBackground = true;
    bool vibration = false;
    int idPlaceSelected = 0;
    int idTableSelected = 1;
    int idRuleSelected = 0;
    int gameCenterVersion = 0;
    bool interferingAdsEnable = true;
};
