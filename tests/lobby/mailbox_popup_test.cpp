// The mailbox on the real offline server: a reward mail claimed from its row is paid once, even
// when the claim is tapped twice before the answer, the collected mail leaves the open mailbox,
// and the server does not list it again, in this visit or the next.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_scene.h"
#include "lobby/mailbox_item.h"
#include "lobby/mailbox_popup.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::Contains;
using ::testing::Not;

class MailboxTest : public LobbySceneTest {
  protected:
    MailboxPopup* openMailbox() {
        tap(widget("ButtonMail"));
        EXPECT_EQ(awaitRequest(REQUEST_MAILBOX, 0.0), R"({"message_id":42})");
        runFor(0.4);
        takeEffects();
        return dynamic_cast<MailboxPopup*>(popup(MAILBOX_POPUP));
    }
    static std::vector<std::string> keysOf(MailboxPopup* mailbox) {
        std::vector<std::string> keys;
        for (const MailboxItem* item : mailbox->getItems()) {
            keys.push_back(item->getKey());
        }
        return keys;
    }
    static MailboxItem* mailOf(MailboxPopup* mailbox, const std::string& key) {
        for (MailboxItem* item : mailbox->getItems()) {
            if (item->getKey() == key) {
                return item;
            }
        }
        return nullptr;
    }
    int requestsOf(int id) {
        int count = 0;
        for (const auto& [sent, text] : takeRequests()) {
            count += sent == id;
        }
        return count;
    }
};

TEST_F(MailboxTest, ARewardMailIsPaidOnceAndLeavesTheMailbox) {
    enterWithGift();
    MailboxPopup* mailbox = openMailbox();
    ASSERT_NE(mailbox, nullptr);
    MailboxItem* gift = mailOf(mailbox, "reward_welcome_gift");
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->getButtonClaim()->isVisible());
    EXPECT_EQ(textIn(gift->getLayout(), "LabelMoney"), "+50K");
    const std::size_t mails = mailbox->getItems().size();
    const double before = SvrUserProfile::getMoney();

    // Two taps before the server answers: two claims reach it, one is paid.
    takeRequests();
    tap(gift->getButtonClaim());
    tap(gift->getButtonClaim());
    EXPECT_EQ(clicksIn(takeEffects()), 2);
    runFor(0.3);
    EXPECT_EQ(requestsOf(REQUEST_CLAIM_MAILBOX_REWARD), 2);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + 50000);
    ASSERT_EQ(popups(REWARD_POPUP).size(), 1u);
    eng::Node* reward = popup(REWARD_POPUP);
    EXPECT_EQ(textIn(eng::ui::Helper::seekWidgetByName(reward, "ButtonGetGold"), "Label"),
              "+50.000");

    // Collected: the row goes and the player's money is the server's.
    claim(reward);
    EXPECT_EQ(awaitRequest(REQUEST_USER_DATA, 0.0), R"({"message_id":13})");
    runFor(1.2);
    EXPECT_EQ(mailbox->getItems().size(), mails - 1);
    EXPECT_THAT(keysOf(mailbox), Not(Contains("reward_welcome_gift")));
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), before + 50000);
    EXPECT_EQ(textOf(widget("TextBMMoneyUser")), GameUtils::MoneyFormat(before + 50000, ""));

    // Opened again, and after coming back to the lobby, the server no longer lists it.
    closePopups();
    runFor(0.3);
    mailbox = openMailbox();
    ASSERT_NE(mailbox, nullptr);
    EXPECT_EQ(mailbox->getItems().size(), mails - 1);
    EXPECT_THAT(keysOf(mailbox), Not(Contains("reward_welcome_gift")));
    closePopups();
    openLobby();
    runFor(1.0);
    closePopups();
    frame();
    mailbox = openMailbox();
    ASSERT_NE(mailbox, nullptr);
    EXPECT_THAT(keysOf(mailbox), Not(Contains("reward_welcome_gift")));
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + 50000);
}

}  // namespace
