// The avatar and name board on the lobby with the real offline server: opened from the profile
// board, it shows the player's picture checked in a grid of the 49 built-in pictures; picking
// one previews it and sends nothing; Save sends only what changed and the server's answers
// change the profile board, the lobby and the player's record; closing with changes asks first,
// and the back key and a tap outside ask the same.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/avatar.h"
#include "client/board_manager.h"
#include "client/user_data.h"
#include "engine/sprite.h"
#include "engine/texture_2d.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text_field.h"
#include "lobby/avatar_item.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_scene.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;

class ChangeAvatarBoardTest : public LobbySceneTest {
  protected:
    // The profile board opened from the player panel, then the avatar board from its edit button.
    ChangeAvatarPopup* openFromProfile() {
        tap(widget("PanelInfoUser"));
        runFor(0.15);
        profile = dynamic_cast<LobbyInfoUserBoard*>(popup(LOBBY_INFO_USER_BOARD));
        EXPECT_NE(profile, nullptr);
        if (profile == nullptr) {
            return nullptr;
        }
        runFor(0.3);
        tap(eng::ui::Helper::seekWidgetByName(profile, "ButtonEdit"));
        runFor(0.3);
        takeRequests();
        takeEffects();
        return dynamic_cast<ChangeAvatarPopup*>(popup(CHANGE_AVATAR_POPUP));
    }
    static eng::ui::TextField* nameField(ChangeAvatarPopup* board) {
        return dynamic_cast<eng::ui::TextField*>(
            eng::ui::Helper::seekWidgetByName(board, "TextFieldName"));
    }
    // Types over the name as a player would: every character erased, then the new text.
    static void typeName(ChangeAvatarPopup* board, const std::string& name) {
        eng::ui::TextField* field = nameField(board);
        ASSERT_NE(field, nullptr);
        while (!field->getString().empty()) {
            field->deleteBackward();
        }
        field->insertText(name);
    }
    // The file of the picture an avatar node shows ("" for none).
    static std::string pictureOf(eng::Node* node) {
        auto* avatar = dynamic_cast<Avatar*>(node);
        eng::Sprite* sprite = avatar ? avatar->getSprite() : nullptr;
        eng::Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
        return texture ? texture->getPath() : "";
    }
    static std::string previewOf(ChangeAvatarPopup* board) {
        eng::Node* panel = eng::ui::Helper::seekWidgetByName(board, "PanelAvatar");
        return panel ? pictureOf(panel->getChildByTag(ChangeAvatarPopup::kPreviewTag)) : "";
    }
    static std::vector<std::string> checkedOf(ChangeAvatarPopup* board) {
        std::vector<std::string> checked;
        for (AvatarItem* item : board->getItems()) {
            if (item->isChecked()) {
                checked.push_back(item->getAvatarPath());
            }
        }
        return checked;
    }
    static AvatarItem* itemOf(ChangeAvatarPopup* board, const std::string& path) {
        for (AvatarItem* item : board->getItems()) {
            if (item->getAvatarPath() == path) {
                return item;
            }
        }
        return nullptr;
    }
    // A tap on a picture of the grid, then its press animation.
    void pick(ChangeAvatarPopup* board, const std::string& path) {
        AvatarItem* item = itemOf(board, path);
        ASSERT_NE(item, nullptr) << path;
        tap(item->getCell());
        runFor(0.3);
    }
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    LobbyInfoUserBoard* profile = nullptr;
};

TEST_F(ChangeAvatarBoardTest, ANewPlayerSeesTheFirstPictureCheckedInAGridOfThirteenRows) {
    enterWithGift();
    ChangeAvatarPopup* board = openFromProfile();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getLocalZOrder(), 300);
    EXPECT_EQ(board->getParent(), profile->getParent());  // a sibling of the profile board
    EXPECT_EQ(nameField(board)->getString(), UserData::getInstance()->getShownUserName());
    EXPECT_THAT(checkedOf(board), ElementsAre("BotAvatar/54.png"));
    EXPECT_TRUE(endsWith(previewOf(board), "BotAvatar/54.png")) << previewOf(board);
    ASSERT_EQ(board->getItems().size(), 49u);
    EXPECT_EQ(board->getItems()[1]->getAvatarPath(), "BotAvatar/2.png");
    EXPECT_EQ(board->getItems()[48]->getAvatarPath(), "BotAvatar/58.png");
    // Four slots a row: 13 rows, the last holding one picture.
    auto* list = dynamic_cast<eng::ui::ListView*>(
        eng::ui::Helper::seekWidgetByName(board, "ListViewContent"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 13u);

    // Closing the profile board leaves this one open and working.
    profile->close(true);
    pick(board, "BotAvatar/6.png");
    EXPECT_THAT(checkedOf(board), ElementsAre("BotAvatar/6.png"));
}

TEST_F(ChangeAvatarBoardTest, SaveSendsWhatChangedAndTheServersAnswersReachTheProfileAndTheLobby) {
    enterWithGift();
    ChangeAvatarPopup* board = openFromProfile();
    ASSERT_NE(board, nullptr);
    eng::Node* profileAvatar = eng::ui::Helper::seekWidgetByName(profile, "PanelAvatar")
                                   ->getChildByTag(LobbyInfoUserBoard::kAvatarTag);
    ASSERT_NE(profileAvatar, nullptr);

    // Picking previews and marks the picture, and sends nothing.
    pick(board, "BotAvatar/1.png");
    EXPECT_TRUE(endsWith(previewOf(board), "BotAvatar/1.png")) << previewOf(board);
    EXPECT_THAT(checkedOf(board), ElementsAre("BotAvatar/1.png"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    frame();
    EXPECT_TRUE(takeRequests().empty());

    typeName(board, "Minh Th\xC6\xB0");
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonSave"));
    EXPECT_EQ(awaitRequest(REQUEST_CHANGE_NAME, 0.0),
              "{\"message_id\":15,\"name\":\"Minh Th\xC6\xB0\"}");
    runFor(0.3);
    EXPECT_EQ(popup(CHANGE_AVATAR_POPUP), nullptr);  // the board does not wait for the answers
    // The server stored both; the answers updated the player, the profile board and the lobby.
    EXPECT_EQ(SvrUserProfile::getName(), "Minh Th\xC6\xB0");
    EXPECT_EQ(SvrUserProfile::getAvatar(), "BotAvatar/1.png");
    EXPECT_EQ(UserData::getInstance()->getUserName(), "Minh Th\xC6\xB0");
    EXPECT_EQ(UserData::getInstance()->getAvatarLink(), "BotAvatar/1.png");
    EXPECT_EQ(textIn(profile, "TextUsername"), "Minh Th\xC6\xB0");
    EXPECT_EQ(textOf(widget("TextBMNameUser")), "Minh Th\xC6\xB0");
    // The profile board's picture is the same node, showing the new picture.
    EXPECT_EQ(eng::ui::Helper::seekWidgetByName(profile, "PanelAvatar")
                  ->getChildByTag(LobbyInfoUserBoard::kAvatarTag),
              profileAvatar);
    EXPECT_TRUE(endsWith(pictureOf(profileAvatar), "BotAvatar/1.png"));

    // Opened again, the board checks the new picture; a name typed back is no change, and
    // a saved board with only a new picture sends only the picture.
    tap(eng::ui::Helper::seekWidgetByName(profile, "ButtonEdit"));
    runFor(0.3);
    board = dynamic_cast<ChangeAvatarPopup*>(popup(CHANGE_AVATAR_POPUP));
    ASSERT_NE(board, nullptr);
    EXPECT_THAT(checkedOf(board), ElementsAre("BotAvatar/1.png"));
    takeRequests();
    typeName(board, "Minh Th\xC6\xB0");
    pick(board, "BotAvatar/7.png");
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonSave"));
    runFor(0.3);
    std::vector<int> sent;
    for (const auto& [id, text] : takeRequests()) {
        sent.push_back(id);
    }
    EXPECT_THAT(sent, ElementsAre(REQUEST_CHANGE_AVATAR));
    EXPECT_EQ(SvrUserProfile::getAvatar(), "BotAvatar/7.png");
}

TEST_F(ChangeAvatarBoardTest, SaveSendsTheNameThenThePictureAndNeverAnEmptyName) {
    enterWithGift();
    ChangeAvatarPopup* board = openFromProfile();
    ASSERT_NE(board, nullptr);
    typeName(board, "Lan");
    pick(board, "BotAvatar/2.png");
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonSave"));
    runFor(0.3);
    std::vector<int> sent;
    for (const auto& [id, text] : takeRequests()) {
        sent.push_back(id);
    }
    EXPECT_THAT(sent, ElementsAre(REQUEST_CHANGE_NAME, REQUEST_CHANGE_AVATAR));

    // An emptied name is never sent; the picture still is.
    tap(eng::ui::Helper::seekWidgetByName(profile, "ButtonEdit"));
    runFor(0.3);
    board = dynamic_cast<ChangeAvatarPopup*>(popup(CHANGE_AVATAR_POPUP));
    ASSERT_NE(board, nullptr);
    typeName(board, "");
    pick(board, "BotAvatar/8.png");
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonSave"));
    runFor(0.3);
    sent.clear();
    for (const auto& [id, text] : takeRequests()) {
        sent.push_back(id);
    }
    EXPECT_THAT(sent, ElementsAre(REQUEST_CHANGE_AVATAR));
    EXPECT_EQ(SvrUserProfile::getName(), "Lan");
    EXPECT_EQ(UserData::getInstance()->getUserName(), "Lan");
}

TEST_F(ChangeAvatarBoardTest, ClosingWithChangesAsksFirstByButtonBackKeyOrTapOutside) {
    enterWithGift();
    struct Case {
        const char* way;
        bool yes;
        std::vector<int> sent;
    };
    const std::vector<Case> cases = {{"button", false, {}},
                                     {"button", true, {REQUEST_CHANGE_AVATAR}},
                                     {"back", false, {}},
                                     {"outside", true, {REQUEST_CHANGE_AVATAR}}};
    ChangeAvatarPopup* board = openFromProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + (c.yes ? " yes" : " no"));
        if (board == nullptr) {
            tap(eng::ui::Helper::seekWidgetByName(profile, "ButtonEdit"));
            runFor(0.3);
            board = dynamic_cast<ChangeAvatarPopup*>(popup(CHANGE_AVATAR_POPUP));
        }
        ASSERT_NE(board, nullptr);
        const std::string other = UserData::getInstance()->getAvatarLink() == "BotAvatar/9.png"
                                      ? "BotAvatar/10.png"
                                      : "BotAvatar/9.png";
        pick(board, other);
        takeRequests();
        const std::string way = c.way;
        if (way == "button") {
            tap(eng::ui::Helper::seekWidgetByName(board, "ButtonClose"));
        } else if (way == "back") {
            backKey();
        } else {
            touchAt(eng::Vec2(2.0f, 2.0f), eng::EventTouch::EventCode::BEGAN);
            touchAt(eng::Vec2(2.0f, 2.0f), eng::EventTouch::EventCode::ENDED);
        }
        runFor(0.3);
        ASSERT_EQ(popup(CHANGE_AVATAR_POPUP), board);  // still open: it asks first
        eng::Node* question = board->getChildByTag(YES_NO_CONFIRM_POPUP);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(textIn(question, "TextContent1"), text(110));
        answer(question, c.yes);
        runFor(0.5);
        // Either answer closes both.
        EXPECT_EQ(popup(CHANGE_AVATAR_POPUP), nullptr);
        std::vector<int> sent;
        for (const auto& [id, text] : takeRequests()) {
            sent.push_back(id);
        }
        EXPECT_EQ(sent, c.sent);
        board = nullptr;
    }

    // Without changes the button closes at once.
    tap(eng::ui::Helper::seekWidgetByName(profile, "ButtonEdit"));
    runFor(0.3);
    board = dynamic_cast<ChangeAvatarPopup*>(popup(CHANGE_AVATAR_POPUP));
    ASSERT_NE(board, nullptr);
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonClose"));
    runFor(0.3);
    EXPECT_EQ(popup(CHANGE_AVATAR_POPUP), nullptr);
    EXPECT_TRUE(takeRequests().empty());
}

}  // namespace
