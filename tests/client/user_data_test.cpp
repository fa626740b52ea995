// The client's player model and settings without a host: the stored settings of a first and a
// later run, the setters, the money notification, the read-mail file, the local-notification plan
// and the answers when the host cannot be asked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"

namespace {

using client_test::ClientTest;

class UserDataTest : public ClientTest {
  protected:
    static eng::KeyValueStore* store() { return eng::KeyValueStore::getInstance(); }
    // A new run: the model is made again over the same store.
    static UserData* restart() {
        // A pointer taken before this call must not be used after it, so tests assign the result
        // back to their own variable. Globals such as s_winNumber are not part of the object and
        // keep their values across the restart.
        UserData::destroyInstance();
        return UserData::getInstance();
    }
    // The third argument is a count, not an end: keys("reward_", 0, 80) gives reward_0 to
    // reward_79.
    static std::vector<std::string> keys(const std::string& prefix, int from, int count) {
        std::vector<std::string> list;
        for (int i = from; i < from + count; ++i) {
            list.push_back(prefix + std::to_string(i));
        }
        return list;
    }
};

TEST_F(UserDataTest, TheFirstRunWritesItsValuesAndALaterRunReadsMissingKeysAsTheirDefaults) {
    UserData* user = UserData::getInstance();
    EXPECT_TRUE(store()->getBoolForKey("FileExist", false));
    // The default passed to the store is the opposite of the expected value, or -9 for numbers, so
    // a key that was not written fails the check.
    EXPECT_FALSE(store()->getBoolForKey("RestoreSoundBG", true));
    EXPECT_TRUE(store()->getBoolForKey("SoundEffect", false));
    EXPECT_TRUE(store()->getBoolForKey("SoundBackground", false));
    EXPECT_TRUE(store()->getBoolForKey("Vibration", false));
    EXPECT_EQ(store()->getIntegerForKey("IdPlaceSelected", -9), 1);
    EXPECT_EQ(store()->getIntegerForKey("IdTableSelected", -9), 1);
    EXPECT_EQ(store()->getIntegerForKey("IdRuleSelected", -9), 0);
    EXPECT_EQ(store()->getDoubleForKey("Bet", -9.0), 0.0);
    EXPECT_TRUE(user->getVibration());
    EXPECT_EQ(user->getIdPlaceSelected(), 1);
    // Mirrored fields start empty in every run.
    EXPECT_EQ(user->getMoney(), 0.0);
    EXPECT_EQ(user->getUserName(), "");
    EXPECT_TRUE(user->isEnableInterferingAds());

    // FileExist stays in the store, so the next run counts as a later one. A missing key then
    // reads as false or 0, not as the first-run values true and 1.
    store()->deleteValueForKey("Vibration");
    store()->deleteValueForKey("IdPlaceSelected");
    // Valid rules are 0 to 2, so a stored 5 is brought back to 0 on reading.
    store()->setIntegerForKey("IdRuleSelected", 5);
    user = restart();
    EXPECT_FALSE(user->getVibration());
    EXPECT_EQ(user->getIdPlaceSelected(), 0);
    EXPECT_EQ(user->getIdRuleSelected(), 0);
    // Each value read is written straight back.
    EXPECT_FALSE(store()->getBoolForKey("Vibration", true));
    EXPECT_EQ(store()->getIntegerForKey("IdPlaceSelected", -9), 0);
    EXPECT_EQ(store()->getIntegerForKey("IdRuleSelected", -9), 0);
}

TEST_F(UserDataTest, SettersStoreAtOnceAndSurviveARestart) {
    UserData* user = UserData::getInstance();
    user->setRestoreSoundBG(true);
    user->setSoundEffect(false);
    user->setSoundBackground(false);
    user->setVibration(false);
    user->setIdPlaceSelected(3);
    user->setIdTableSelected(7);
    user->setIdRuleSelected(2);
    user->setBet(250000.0);
    user->setGameCenterVersion(4);
    user->setSuggestUpdateVersionCode(12);
    // These three are globals that the setters do not touch. They reach the store only through the
    // two save calls below, one for wins and losses and one for the videos watched.
    s_winNumber = 9;
    s_loseNumber = 4;
    s_totalWatchVideoCount = 6;
    user->saveWinOrLoseNumber();
    user->saveWatchVideoNumber();
    // The explanation counts as wanted until it is switched off, so a key that was not stored
    // reads true here.
    EXPECT_TRUE(user->isShowJackpotExplain());
    user->setShowJackpotExplain(false);

    s_winNumber = s_loseNumber = s_totalWatchVideoCount = 0;
    user = restart();
    EXPECT_TRUE(user->getRestoreSoundBG());
    EXPECT_FALSE(user->getSoundEffect());
    EXPECT_FALSE(user->getSoundBackground());
    EXPECT_FALSE(user->getVibration());
    EXPECT_EQ(user->getIdPlaceSelected(), 3);
    EXPECT_EQ(user->getIdTableSelected(), 7);
    EXPECT_EQ(user->getIdRuleSelected(), 2);
    EXPECT_EQ(user->getBet(), 250000.0);
    EXPECT_EQ(user->getGameCenterVersion(), 4);
    EXPECT_EQ(user->getSuggestUpdateVersionCode(), 12);
    EXPECT_EQ(s_winNumber, 9);
    EXPECT_EQ(s_loseNumber, 4);
    EXPECT_EQ(s_totalWatchVideoCount, 6);
    EXPECT_FALSE(user->isShowJackpotExplain());

    // A rule outside 0..2 is stored as 0; the update suggestion reads -1 when never stored.
    user->setIdRuleSelected(-1);
    EXPECT_EQ(store()->getIntegerForKey("IdRuleSelected", -9), 0);
    user->setIdRuleSelected(3);
    EXPECT_EQ(user->getIdRuleSelected(), 0);
    // The value 12 was stored earlier and no restart follows, so reading -1 shows that this getter
    // asks the store itself and keeps no copy in the model.
    store()->deleteValueForKey("SuggestUpdateVersionCode");
    EXPECT_EQ(user->getSuggestUpdateVersionCode(), -1);
}

TEST_F(UserDataTest, SetMoneyPostsTheNewMoneyAtOnce) {
    // The handler fills this list while setMoney is still running. Comparing the whole list
    // afterwards proves that there was exactly one post and that it was not put off to a later
    // frame.
    std::vector<double> posted;
    int target = 0;
    NotificationManager::getInstance()->registerNotificationWithData(
        &target, MONEY_CHANGED, [&posted](void* sender, int, const eng::Value& value) {
            EXPECT_EQ(sender, nullptr);
            EXPECT_EQ(value.getType(), eng::Value::Type::DOUBLE);
            posted.push_back(value.asDouble());
        });
    UserData::getInstance()->setMoney(1234567.0);
    EXPECT_EQ(posted, std::vector<double>{1234567.0});
    EXPECT_EQ(UserData::getInstance()->getMoney(), 1234567.0);
}

TEST_F(UserDataTest, TheReadMailListGrowsInOrderWithoutDuplicatesAndDropsTheOldestPastAHundred) {
    UserData* user = UserData::getInstance();
    EXPECT_TRUE(user->getMailRead().empty());
    // setMailRead merges into the list and does not replace it. 80 keys are followed by three
    // entries, of which reward_3 is known already and is also given twice, so only read_x is new:
    // 81.
    user->setMailRead(keys("reward_", 0, 80));
    user->setMailRead({"reward_3", "read_x", "reward_3"});
    std::vector<std::string> list = user->getMailRead();
    ASSERT_EQ(list.size(), 81u);
    EXPECT_EQ(list[3], "reward_3");  // kept its place
    EXPECT_EQ(list.back(), "read_x");

    user->setMailRead(keys("share_", 0, 19));  // 100: nothing dropped
    EXPECT_EQ(user->getMailRead().size(), 100u);
    // Trimming starts above 100, not at 100, and takes off 20 at once: 100 + 10 = 110, then 90.
    // The entries lost are reward_0 to reward_19, so reward_20 comes first and the newest keys
    // stay at the end.
    user->setMailRead(keys("update_", 0, 10));  // 110: the 20 oldest go
    list = user->getMailRead();
    ASSERT_EQ(list.size(), 90u);
    EXPECT_EQ(list.front(), "reward_20");
    EXPECT_EQ(list.back(), "update_9");

    // The file holds the Base64 form of the compact JSON array and is what a new run reads.
    const std::string text = GameUtils::readStringFromFileDecode("mrd", "");
    // The 14 characters run up to the opening quote of the second key. They match only if there is
    // no space after the comma, which is what makes the array compact.
    EXPECT_EQ(text.substr(0, 14), "[\"reward_20\",\"");
    EXPECT_EQ(restart()->getMailRead(), list);
}

// Only an array counts as a list, and only its strings are taken: 7, null and the nested array are
// skipped without losing "b", which follows them.
TEST_F(UserDataTest, AMissingBrokenOrOddReadMailFileReadsAsTheListItHolds) {
    const std::pair<std::string, std::vector<std::string>> table[] = {
        {"", {}},
        {"not json", {}},
        {R"({"a": "b"})", {}},
        {R"(["a", 7, null, "b", ["c"]])", {"a", "b"}},
    };
    for (const auto& [content, expected] : table) {
        // The file of the row before is removed first, so the row with empty content tests a file
        // that does not exist.
        eng::FileUtils::getInstance()->removeFile(GameUtils::getEncodedFilePath("mrd"));
        if (!content.empty()) {
            GameUtils::writeStringToFileEncode("mrd", content);
        }
        // A fresh model is made for each row, so a list held in memory from an earlier row cannot
        // answer.
        EXPECT_EQ(restart()->getMailRead(), expected) << content;
    }
    // Bytes that are no encoded text at all.
    eng::FileUtils::getInstance()->writeStringToFile("%%%", GameUtils::getEncodedFilePath("mrd"));
    // The text was written without the encoder, and "%" is outside the Base64 alphabet. Such a
    // file must read as an empty list and not fail.
    EXPECT_TRUE(restart()->getMailRead().empty());
}

TEST_F(UserDataTest, TheNotificationPlanResolvesTitlesInTheCurrentLanguageAndKeepsMemberOrder) {
    // Texts are resolved while the plan is parsed, so the language has to be set before that.
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    UserData* user = UserData::getInstance();
    EXPECT_EQ(s_localNotficationData, "[]");
    // A title or message is itself a JSON text that maps language names to texts. In English the
    // first title gives "b". Plain text, or a map without the current language, gives "" and no
    // text of another language is put in its place. Absent members are written as "" or 0.0, and
    // the delay 60 comes out as the double 60.0.
    PoolDocument plan = JsonHelper::parseStringToJson(
        R"([{"id": 7, "title": "{\"VIETNAMESE\": \"a\", \"ENGLISH\": \"b\"}"},
            {"id": 8, "name": "n", "type": "t", "title": "plain text", "message":
             "{\"VIETNAMESE\": \"v\"}", "image": "i.png", "delay_time": 60,
             "period_time": 1718190000.5}])");
    user->parseLocalNotificationData(plan);
    EXPECT_EQ(s_localNotficationData,
              R"([{"id":7,"name":"","type":"","title":"b","message":"","image":"",)"
              R"("delay_time":0.0,"period_time":0.0},)"
              R"({"id":8,"name":"n","type":"t","title":"","message":"","image":"i.png",)"
              R"("delay_time":60.0,"period_time":1718190000.5}])");

    user->parseLocalNotificationData(JsonHelper::parseStringToJson("[]"));
    EXPECT_EQ(s_localNotficationData, "[]");
    // The plan is filled again first, so the "[]" checked below must come from the rejected object
    // and is not left over from the empty array.
    user->parseLocalNotificationData(plan);
    user->parseLocalNotificationData(JsonHelper::parseStringToJson(R"({"id": 1})"));
    EXPECT_EQ(s_localNotficationData, "[]");
}

TEST_F(UserDataTest, WithoutAHostTheRemoteSwitchesAnswerTheirDefaults) {
    UserData* user = UserData::getInstance();
    EXPECT_FALSE(user->isEnableShowRatingPopup());
    // This is the one switch in this list that is on by default; the rest stay off when no host
    // answers.
    EXPECT_TRUE(user->isEnableGameCenterPopup());
    EXPECT_FALSE(user->isEnableSuggestUpdate());
    EXPECT_FALSE(user->isEnableLocalNotification());
    EXPECT_FALSE(user->isEnableButtonRating());
    EXPECT_FALSE(user->isEventDecorEnabled());
    EXPECT_FALSE(user->shouldShowDailyNews(1000));  // the news switch is off
    // The device info object must exist even when nothing could be asked, because its getters are
    // called right after this.
    user->obtainDeviceInfo();
    EXPECT_EQ(user->getDeviceInfo()->getDeviceLanguage(), "");
    EXPECT_EQ(user->getDeviceInfo()->getDeviceLanguageCountry(), "");
}

}  // namespace
