// The mailbox: which mails show, their order, claims and what is remembered of them, the local
// mail file, and the claimed keys that must outlive the trimming while their mail can show.

#include "server/svr_mailbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using server_test::ServerRoadTest;

// The amounts are cast to whole numbers because std::to_string on a double would write six
// decimals; a fraction passed in is cut off. The id is not escaped, so it must not contain quotes
// or backslashes.
std::string rewardMail(const std::string& id, double money = 1000, double startAt = 0) {
    return R"({"id":")" + id + R"(","type":"reward","reward":[{"type":"money","value":)" +
           std::to_string(static_cast<long long>(money)) + R"(}],"start_at":)" +
           std::to_string(static_cast<long long>(startAt)) + "}";
}

// The elements must already be JSON: objects as they are, texts with their quotes. An empty list
// gives "[]".
std::string arrayOf(const std::vector<std::string>& elements) {
    std::string text = "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        text += (i ? "," : "") + elements[i];
    }
    return text + "]";
}

// Keeps the order of the mails, so a comparison checks the sorting as well as the content.
std::vector<std::string> idsOf(const std::vector<MailboxData>& mails) {
    std::vector<std::string> ids;
    for (const MailboxData& mail : mails) {
        ids.push_back(mail.id);
    }
    return ids;
}

// Claims travel the whole message road: a request text goes in through ask, the server answers
// with texts, and the effects are read back from the store and the encoded files. Two encoded
// files matter here: "mbcdata" holds the keys of claimed mails and "mblocal" the mails created on
// the device.
class MailboxTest : public ServerRoadTest {
  protected:
    // ask hands its request to the server, so the server has to exist before the first one; the
    // fixture's constructor leaves none running.
    void SetUp() override { startServer(); }
    void useMails(const std::vector<std::string>& mails) {
        writeData("list_mailboxs.json", arrayOf(mails));
    }
    // The mailbox request, as the lobby sends it before any claim.
    void openMailbox() { ask(R"({"message_id":42})"); }
    // Returns the replies to one claim. A claim that pays gives a single message 45; a refused one
    // gives no reply at all, so an empty result is how the tests recognise a refusal. Type and id
    // together make the remembered key, as in reward_gift.
    std::vector<std::string> claim(const std::string& id, const std::string& type = "reward") {
        return ask(R"({"message_id":44,"mailbox_type":")" + type + R"(","mailbox_id":")" + id +
                   R"("})");
    }
    // An absent file, a damaged one and an empty list all come back as no keys. An element that is
    // not a text becomes a marker, so a comparison fails on it instead of reading it as a string.
    static std::vector<std::string> claimedKeys() {
        const PoolDocument keys = JsonHelper::parseStringToJson(encodedFile("mbcdata"));
        std::vector<std::string> out;
        if (keys.IsArray()) {
            for (const PoolValue& key : keys.GetArray()) {
                out.push_back(key.IsString() ? key.GetString() : "<not a text>");
            }
        }
        return out;
    }
};

TEST_F(MailboxTest, ShowingRules) {
    const double t = static_cast<double>(now());
    // Two separate version numbers are in play. An update mail's data is compared with the
    // profile's 119, and a mail's "version" with s_versionCode, here 7.
    SvrUserProfile::setVersionCode(119);
    s_versionCode = 7;
    struct Case {
        const char* name;
        std::string mail;
        bool shown;
    };
    // Each mail is tried alone, so the list size is 0 or 1. Both time limits include their own
    // second, and an end of 0 means no end. An update shows only when its data is above 119;
    // 99999999999 does not fit 32 bits and must still count as newer. Type names match exactly, so
    // "Function" escapes the rule that hides ads_killer under "function".
    const std::vector<Case> cases = {
        {"reward with money", rewardMail("r1"), true},
        {"reward without rewards", R"({"id":"r2","type":"reward","reward":[]})", false},
        {"reward without id", R"({"type":"reward","reward":[{"type":"money","value":5}]})", false},
        {"reward of another kind only", R"({"id":"r3","type":"reward","reward":[{"type":"gem"}]})",
         true},
        {"no end", R"({"id":"n1","type":"read","end_at":0})", true},
        {"ends this second", R"({"id":"n2","type":"read","end_at":)" + std::to_string(t) + "}",
         true},
        {"ended a second ago",
         R"({"id":"n3","type":"read","end_at":)" + std::to_string(t - 1) + "}", false},
        {"starts in a second",
         R"({"id":"n4","type":"read","start_at":)" + std::to_string(t + 1) + "}", false},
        {"for a newer app", R"({"id":"n5","type":"read","version":8})", false},
        {"for this app", R"({"id":"n6","type":"read","version":7})", true},
        {"update to a newer version", R"({"id":"u1","type":"update","data":"120"})", true},
        {"update to this version", R"({"id":"u2","type":"update","data":"119"})", false},
        {"update without a version", R"({"id":"u3","type":"update","data":""})", false},
        {"update with a huge version", R"({"id":"u4","type":"update","data":"99999999999"})", true},
        {"ads killer", R"({"id":"f1","type":"function","data":"ads_killer"})", false},
        {"table shop", R"({"id":"f2","type":"function","data":"shop_table"})", true},
        {"type in capitals", R"({"id":"f3","type":"Function","data":"ads_killer"})", true},
        {"not an object", "42", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useMails({c.mail});
        // The list is built from the file anew on each call, so rewriting the overlay is enough to
        // move on to the next case.
        EXPECT_EQ(SvrMailbox::getMailboxList().size(), c.shown ? 1u : 0u);
    }
    useMails({});
    // An object at the top level is not taken as a list of one mail; nothing shows.
    writeData("list_mailboxs.json", R"({"id":"x"})");
    EXPECT_TRUE(SvrMailbox::getMailboxList().empty());
}

TEST_F(MailboxTest, LocalMailsComeFirstAndTheListRunsFromTheLatestStart) {
    useMails({rewardMail("a", 1, 10), rewardMail("b", 1, 30), rewardMail("c", 1, 20)});
    MailboxData local;
    local.id = "l";
    local.type = "read";
    local.title = R"({"ENGLISH":"Hi"})";
    local.startAt = 20;
    SvrMailbox::addMailLocal(local);
    // Sorted by start, latest first: b at 30, then l and c at 20, then a at 10. On the tie at 20
    // the local mail comes before the one from the data file.
    EXPECT_EQ(idsOf(SvrMailbox::getMailboxList()), (std::vector<std::string>{"b", "l", "c", "a"}));
    // The title is stored as a nested JSON object and not as quoted text. content, full_content
    // and reward, which the test leaves unset, are written as empty objects.
    EXPECT_EQ(encodedFile("mblocal"),
              R"([{"id":"l","type":"read","title":{"ENGLISH":"Hi"},"content":{},)"
              R"("full_content":{},"reward":{},"check":true,"data":"","start_at":20.0,)"
              R"("end_at":0.0,"local":true}])");
}

TEST_F(MailboxTest, AClaimPaysOnceAndTheMailLeavesTheList) {
    useMails({rewardMail("gift", 50000), R"({"id":"news","type":"read"})"});
    openMailbox();
    const double before = SvrUserProfile::getMoney();
    // The reply already carries the list without the claimed mail, so the screen needs no second
    // request to refresh.
    EXPECT_EQ(
        server_test::lines(claim("gift")),
        R"({"message_id":45,"mailbox_id":"gift","mailbox_type":"reward","bonus_money":50000.0,)"
        R"("mailbox_list":[{"mailbox_id":"news","mailbox_type":"read"}]})"
        "\n");
    EXPECT_EQ(SvrUserProfile::getMoney(), before + 50000);
    // The gain is also entered in the money book under its own reason, for the same amount as the
    // profile gained.
    EXPECT_EQ(earned("ClaimMailboxReward"), 50000);
    // The key is remembered twice, in the encoded file and in the stored text "mailbox_checked".
    // The two differ once there are more than twenty keys.
    EXPECT_EQ(claimedKeys(), (std::vector<std::string>{"reward_gift"}));
    EXPECT_EQ(text("mailbox_checked"), R"(["reward_gift"])");
    // The second claim is refused straight away, and again after the mailbox has been reopened, so
    // the refusal does not depend on the list loaded earlier.
    EXPECT_TRUE(claim("gift").empty());
    openMailbox();
    EXPECT_TRUE(claim("gift").empty());
    EXPECT_EQ(SvrUserProfile::getMoney(), before + 50000);
}

TEST_F(MailboxTest, RewardsThatPayNothingLeaveTheMailUnclaimed) {
    // Three mails that show but pay nothing: a reward that is not money, an amount of zero, and a
    // reward given as an object instead of a list.
    useMails({R"({"id":"gem","type":"reward","reward":[{"type":"gem","value":5}]})",
              R"({"id":"zero","type":"reward","reward":[{"type":"money","value":0}]})",
              R"({"id":"odd","type":"reward","reward":{"type":"money","value":5}})"});
    openMailbox();
    for (const char* id : {"gem", "zero", "odd", "unknown"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(claim(id).empty());
    }
    // No payment means no key, so all three mails stay in the list. Remembering them would hide a
    // mail that never gave anything.
    EXPECT_EQ(claimedKeys(), std::vector<std::string>{});
    EXPECT_EQ(SvrMailbox::getMailboxList().size(), 3u);
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
}

TEST_F(MailboxTest, RewardsWrittenAsZeroWithAnExponentOrLongFractionsPayWhatTheySay) {
    // A zero written with an exponent pays nothing (it once read as a huge number and paid the
    // money ceiling); a long run of fraction digits reads as its value instead of crashing.
    useMails({R"({"id":"e","type":"reward","reward":[{"type":"money","value":0e-117}]})",
              R"({"id":"z","type":"reward","reward":[{"type":"money","value":0.0e300}]})",
              R"({"id":"f","type":"reward","reward":[{"type":"money","value":0.)" +
                  std::string(400, '0') + R"(5e404}]})"});
    openMailbox();
    EXPECT_TRUE(claim("e").empty());
    EXPECT_TRUE(claim("z").empty());
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
    // The amount is 0. followed by 400 zeros and a 5, which is 5e-401; times 1e404 that makes
    // 5000. A reader that applied the exponent only after rounding the fraction to a double would
    // get zero. The two unpaid mails remain in the reply's list.
    EXPECT_EQ(server_test::lines(claim("f")),
              R"({"message_id":45,"mailbox_id":"f","mailbox_type":"reward","bonus_money":5000.0,)"
              R"("mailbox_list":[{"mailbox_id":"e","mailbox_type":"reward"},)"
              R"({"mailbox_id":"z","mailbox_type":"reward"}]})"
              "\n");
    EXPECT_EQ(SvrUserProfile::getMoney(), 5000);
    EXPECT_EQ(claimedKeys(), (std::vector<std::string>{"reward_f"}));
}

TEST_F(MailboxTest, TheStoreKeepsTheTwentyLatestKeysAndTheFileKeepsThemAll) {
    std::vector<std::string> mails;
    for (int i = 1; i <= 25; ++i) {
        mails.push_back(rewardMail("m" + std::to_string(i)));
    }
    useMails(mails);
    openMailbox();
    std::vector<std::string> keys;
    for (int i = 1; i <= 25; ++i) {
        // Stops at the first claim that is not answered, so keys holds just the mails that were
        // paid, in the order of their claims.
        ASSERT_EQ(claim("m" + std::to_string(i)).size(), 1u) << i;
        keys.push_back("reward_m" + std::to_string(i));
    }
    EXPECT_EQ(claimedKeys(), keys);
    // 25 keys less the first five leaves reward_m6 to reward_m25, the twenty the store keeps. The
    // encoded file above still has all 25.
    const std::vector<std::string> latest(keys.begin() + 5, keys.end());
    std::string expected = "[";
    for (std::size_t i = 0; i < latest.size(); ++i) {
        expected += (i ? ",\"" : "\"") + latest[i] + "\"";
    }
    EXPECT_EQ(text("mailbox_checked"), expected + "]");
    EXPECT_EQ(SvrUserProfile::getMoney(), 25000);
}

TEST_F(MailboxTest, AClaimedLocalMailLeavesTheLocalFile) {
    // "keep" is a read mail beside the claimed one. It shows that the rewritten file loses only
    // the claimed entry and that the other keeps its members as they were, with no defaults added.
    writeEncodedFile("mblocal",
                     R"([{"id":"lg","type":"reward","reward":[{"type":"money","value":700}],)"
                     R"("local":true},{"id":"keep","type":"read","local":true}])");
    openMailbox();
    ASSERT_EQ(claim("lg").size(), 1u);
    EXPECT_EQ(encodedFile("mblocal"), R"([{"id":"keep","type":"read","local":true}])");
    EXPECT_EQ(SvrUserProfile::getMoney(), 700);
}

TEST_F(MailboxTest, DamagedFilesReadAsEmpty) {
    useMails({rewardMail("gift", 10)});
    writeEncodedFile("mbcdata", "not json");
    writeEncodedFile("mblocal", R"({"id":"x"})");
    openMailbox();
    ASSERT_EQ(claim("gift").size(), 1u);
    // Unreadable claimed keys count as none, so the claim goes through and the file is replaced by
    // a proper list with the new key.
    EXPECT_EQ(claimedKeys(), (std::vector<std::string>{"reward_gift"}));
    EXPECT_EQ(encodedFile("mblocal"), R"({"id":"x"})");  // no list: left as it was
}

// The claimed keys were trimmed to the newest 90 once they passed 100, so the key of an older
// reward mail that was still offered could be dropped: the mail showed again and paid again.
// Keys of mails that are still in a source stay; only keys of mails gone from every source go.
TEST_F(MailboxTest, MoreThanAHundredClaimsNeverPayAMailTwice) {
    // Thirty keys whose mails are in no source. They are the oldest in the file and the ones that
    // may be given up.
    std::vector<std::string> gone;
    for (int i = 0; i < 30; ++i) {
        gone.push_back("reward_gone" + std::to_string(i));
    }
    std::string goneList = "[";
    for (std::size_t i = 0; i < gone.size(); ++i) {
        goneList += (i ? ",\"" : "\"") + gone[i] + "\"";
    }
    writeEncodedFile("mbcdata", goneList + "]");
    std::vector<std::string> mails;
    for (int i = 0; i < 105; ++i) {
        mails.push_back(rewardMail("m" + std::to_string(i), 100));
    }
    // This mail leaves its file when claimed, so its key joins those of the gone mails, while the
    // 105 mails of the data file stay offered after their claims.
    writeEncodedFile("mblocal", arrayOf({R"({"id":"local","type":"reward","local":true,)"
                                         R"("reward":[{"type":"money","value":100}]})"}));
    useMails(mails);
    openMailbox();
    ASSERT_EQ(claim("local").size(), 1u);
    for (int i = 0; i < 105; ++i) {
        ASSERT_EQ(claim("m" + std::to_string(i)).size(), 1u) << i;
    }
    // One local mail and 105 from the data file, 100 each: 10600.
    EXPECT_EQ(SvrUserProfile::getMoney(), 106 * 100);

    // Every mail still offered keeps its key; the keys of the gone mails (the claimed local mail
    // left its file) made room.
    const std::vector<std::string> keys = claimedKeys();
    // 30 seeded keys, one local and 105 offered make 136. The 31 of gone mails are dropped and the
    // 105 stay, although that is above both 90 and 100: the limit gives way to keys that are still
    // needed.
    EXPECT_EQ(keys.size(), 105u);
    EXPECT_EQ(keys.front(), "reward_m0");
    EXPECT_EQ(keys.back(), "reward_m104");
    gone.push_back("reward_local");
    for (const std::string& key : gone) {
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
    }
    // Nothing shows again, and asking again pays nothing.
    openMailbox();
    // Steps of 13 sample nine mails from m0 to m104, so both the oldest and the newest key are
    // tried.
    for (int i = 0; i < 105; i += 13) {
        EXPECT_TRUE(claim("m" + std::to_string(i)).empty()) << i;
    }
    EXPECT_EQ(idsOf(SvrMailbox::getMailboxList()), std::vector<std::string>{});
    EXPECT_EQ(SvrUserProfile::getMoney(), 106 * 100);
}

TEST_F(MailboxTest, KeysOfGoneMailsAreTrimmedToTheNewestNinety) {
    std::vector<std::string> keys;
    for (int i = 0; i < 101; ++i) {
        // The quotes are part of each element because arrayOf joins JSON pieces and does not quote
        // them.
        keys.push_back("\"reward_old" + std::to_string(i) + "\"");
    }
    writeEncodedFile("mbcdata", arrayOf(keys));
    useMails({rewardMail("new")});
    openMailbox();
    ASSERT_EQ(claim("new").size(), 1u);
    const std::vector<std::string> left = claimedKeys();
    // Of the 101 old keys the newest 90 stay, old11 to old100, and the claim adds its own, giving
    // 91. The eleven dropped ones are old0 to old10.
    ASSERT_EQ(left.size(), 91u);
    EXPECT_EQ(left.front(), "reward_old11");
    EXPECT_EQ(left[89], "reward_old100");
    EXPECT_EQ(left.back(), "reward_new");
}

}  // namespace
