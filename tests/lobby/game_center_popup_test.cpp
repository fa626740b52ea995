// The more-games popup: reading the list (fields, languages, statuses and their order, the
// version and the new-list badge, bad texts), the grid of two rows a line, each row's look by
// status, taps ignored for games not released and for this app, and a downloaded icon.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/download_manager.h"
#include "engine/media/support/loopback_http_server.h"
#include "engine/media/support/media_test_support.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/list_view.h"
#include "lobby/game_center_item.h"
#include "lobby/game_center_popup.h"
#include "lobby/support/lobby_fixture.h"

namespace {

using lobby_test::LobbyTest;

// One game of the list text.
std::string game(const std::string& package, const std::string& members = "") {
    // The package name is spliced between raw strings: game("g.1") gives the names "Tro g.1" and
    // "Game g.1" and the "pi" value "g.1". Extra members are JSON text put in after a comma, so
    // they must bring no leading or trailing comma of their own.
    return R"({"nn": {"VIETNAMESE": "Tro )" + package + R"(", "ENGLISH": "Game )" + package +
           R"("}, "pi": ")" + package + R"(")" + (members.empty() ? "" : ", " + members) + "}";
}

std::string list(int version, const std::vector<std::string>& games) {
    std::string text = R"({"version": )" + std::to_string(version) + R"(, "games": [)";
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The comma goes before each game but the first, so neither one game nor an empty vector
        // leaves a stray one in the array.
        text += (i ? ", " : "") + games[i];
    }
    return text + "]}";
}

// Feeds list texts to GameCenterPopup through an overlay file and looks at what the popup keeps
// from them. The list, its version and the raw text are static members that outlive a popup and a
// test, so SetUp clears all three before installing the popup. A test writes the file first, then
// either calls loadItemsData directly or opens the popup, which reads the list on its way.
class GameCenterPopupTest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        GameCenterPopup::_listGameItemsData.clear();
        GameCenterPopup::_versionGameCenter = 0;
        GameCenterPopup::_dataGameCenterJson.clear();
        install<GameCenterPopup>(GAME_CENTER_POPUP);
    }
    void TearDown() override {
        GameCenterPopup::_listGameItemsData.clear();
        GameCenterPopup::_versionGameCenter = 0;
        // Ends the download manager with the test, so that an icon still on its way is not carried
        // into the next one.
        DownloadManager::destroyInstance();
        LobbyTest::TearDown();
    }
    GameCenterPopup* open() {
        GameCenterPopup* popup = BoardManager::createGameCenterPopup();
        // ASSERT_ macros need a function returning void, so the helper uses EXPECT_ with its own
        // null check, and callers assert on the result before they use it.
        EXPECT_NE(popup, nullptr);
        if (popup) {
            popup->attach(scene, 300);
            runFor(0.3);
        }
        return popup;
    }
    static std::vector<std::string> packages() {
        std::vector<std::string> out;
        for (const GameCenterData& data : GameCenterPopup::_listGameItemsData) {
            out.push_back(data.packageId);
        }
        return out;
    }
};

TEST_F(GameCenterPopupTest, ReadsEveryFieldInThePlayersLanguageAndSortsByStatus) {
    // One hour after the start time of the tests' clock, which makes a.first unreleased, while the
    // "rt" of 100 in b.second lies long past.
    const std::int64_t future = client_test::kStartSeconds + 3600;
    // The three games cover three cases: each field given with its proper type, a few fields, and
    // fields of the wrong type.
    writeData(
        "list_games_data.json",
        list(4, {game("a.first", R"("nau": {"VIETNAMESE": "icon_vi", "ENGLISH": "icon_en"},
                          "vc": 12, "p": 1.5, "rt": )" +
                                     std::to_string(future) + R"(, "hl": 1, "l": "market://a")"),
                 game("b.second", R"("rt": 100, "p": 0)"),
                 R"({"nn": "not an object", "pi": "c.third", "vc": "12", "p": "free"})"}));
    GameCenterPopup::loadItemsData();
    EXPECT_EQ(GameCenterPopup::_versionGameCenter, 4);
    // Not released (1) sorts after the games that are not installed (0); equal ones keep order.
    ASSERT_EQ(packages(), (std::vector<std::string>{"b.second", "c.third", "a.first"}));
    // Written first in the file but read at index 2, since its status sorts it last.
    const GameCenterData& first = GameCenterPopup::_listGameItemsData[2];
    EXPECT_EQ(first.name, "Tro a.first");
    EXPECT_EQ(first.icon, "icon_vi");
    EXPECT_EQ(first.versionCode, 12);
    EXPECT_DOUBLE_EQ(first.price, 1.5);
    EXPECT_EQ(first.releaseTime, future);
    EXPECT_EQ(first.highlight, 1);
    EXPECT_EQ(first.link, "market://a");
    EXPECT_EQ(first.status, NOT_RELEASED);
    const GameCenterData& third = GameCenterPopup::_listGameItemsData[1];
    EXPECT_EQ(third.name, "");  // "nn" is no object
    // The text "12" is not turned into a number: a member of the wrong type gives the default,
    // just as "free" gives a price of 0.
    EXPECT_EQ(third.versionCode, 0);
    EXPECT_DOUBLE_EQ(third.price, 0.0);
    EXPECT_EQ(third.status, NOT_INSTALLED);

    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    // The name and icon are picked in the language in force while the list is read, so the same
    // file is loaded again after the switch and now gives "Game a.first" instead of "Tro a.first".
    GameCenterPopup::loadItemsData();
    EXPECT_EQ(GameCenterPopup::getGameCenterData("a.first").name, "Game a.first");
    EXPECT_EQ(GameCenterPopup::getGameCenterData("a.first").icon, "icon_en");

    // An unknown package gives a filled-in record and no error. Its status of 0 is also that of a
    // game not installed, so a caller must look at the empty name or link to notice that the game
    // is not listed.
    const GameCenterData missing = GameCenterPopup::getGameCenterData("not.listed");
    EXPECT_EQ(missing.packageId, "not.listed");
    EXPECT_EQ(missing.link, "");
    EXPECT_EQ(missing.name, "");
    EXPECT_EQ(missing.status, 0);
}

TEST_F(GameCenterPopupTest, TheVersionMakesTheListNewUntilThePopupHasBeenOpened) {
    writeData("list_games_data.json", list(3, {game("a.first")}));
    // One below the version in the file: 3 against a stored 2 makes the list new.
    UserData::getInstance()->setGameCenterVersion(2);
    GameCenterPopup::loadItemsData();
    EXPECT_TRUE(GameCenterPopup::isNew());
    GameCenterPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(GameCenterPopup::isNew());
    EXPECT_EQ(UserData::getInstance()->getGameCenterVersion(), 3);
    // The version also reaches the key-value store, from which a later start can read it, and not
    // just the UserData object in memory.
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("GameCenterVersion", 0), 3);
}

TEST_F(GameCenterPopupTest, BadTextsGiveAnEmptyListAndNoTextKeepsTheEarlierOne) {
    // Two texts are not JSON objects at all, and two are objects with a version but no usable
    // "games" array. The version expected below depends on which kind it is.
    const struct {
        const char* name;
        const char* text;
    } bad[] = {{"not JSON", "{ games: "},
               {"no games", R"({"version": 5})"},
               {"games no array", R"({"version": 5, "games": {"pi": "x"}})"},
               {"a JSON array", R"([1, 2])"}};
    for (const auto& [name, text] : bad) {
        // Each round loads a good list of two first, so that an empty list afterwards comes from
        // the bad text and is not left over from the round before.
        writeData("list_games_data.json", list(2, {game("a.first"), game("b.second")}));
        GameCenterPopup::loadItemsData();
        ASSERT_EQ(GameCenterPopup::_listGameItemsData.size(), 2u) << name;
        writeData("list_games_data.json", text);
        GameCenterPopup::loadItemsData();
        EXPECT_TRUE(GameCenterPopup::_listGameItemsData.empty()) << name;
        // The good list had version 2, so neither result is a leftover: a text that is no object
        // resets the version to 0, while an object's version of 5 is taken even though its games
        // are unusable.
        EXPECT_EQ(GameCenterPopup::_versionGameCenter,
                  std::string(name) == "not JSON" || std::string(name) == "a JSON array" ? 0 : 5)
            << name;
    }
    // Elements that are no objects still read as games with defaults.
    writeData("list_games_data.json", R"({"version": 1, "games": [7, "x", null]})");
    GameCenterPopup::loadItemsData();
    EXPECT_EQ(GameCenterPopup::_listGameItemsData.size(), 3u);

    // Version 6 appears in no earlier text of the test, so finding it at the end means that this
    // list was kept.
    writeData("list_games_data.json", list(6, {game("a.first")}));
    GameCenterPopup::loadItemsData();
    // With no file to be found the raw text becomes empty, and the loader then leaves the list and
    // its version alone, where a bad text would have emptied the list.
    std::remove((overlayFolder() + "/list_games_data.json").c_str());
    eng::FileUtils::getInstance()->setSearchPaths({overlayFolder()});  // no shipped list either
    GameCenterPopup::loadItemsData();
    EXPECT_EQ(GameCenterPopup::_dataGameCenterJson, "");
    EXPECT_EQ(packages(), std::vector<std::string>{"a.first"});
    EXPECT_EQ(GameCenterPopup::_versionGameCenter, 6);
}

TEST_F(GameCenterPopupTest, FiveGamesMakeThreeLinesTheLastWithOneRowOnTheLeft) {
    writeData("list_games_data.json",
              list(1, {game("g.1"), game("g.2"), game("g.3"), game("g.4"), game("g.5")}));
    // No loadItemsData call is needed before this: opening the popup fills the list from the file.
    GameCenterPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    auto* listView = find<eng::ui::ListView>(popup, "ListViewContent");
    ASSERT_NE(listView, nullptr);
    // Two rows a line, rounded up: five games need three lines.
    ASSERT_EQ(listView->getItems().size(), 3u);
    ASSERT_EQ(popup->getItems().size(), 5u);
    const eng::ui::Layout* row = popup->getItems()[0]->getLayout();
    const float width = row->getContentSize().width;
    const float height = row->getContentSize().height;
    for (std::size_t i = 0; i < 5; ++i) {
        const eng::ui::Layout* layout = popup->getItems()[i]->getLayout();
        EXPECT_EQ(layout->getParent(), listView->getItems()[i / 2]) << i;
        // Positions are row centres with gaps of 10. The left centre lies half a width after the
        // first gap; the right one lies after two gaps and one and a half widths. A width of 300,
        // say, gives 160 and 470.
        const float x = i % 2 == 0 ? width / 2 + 10 : 1.5f * width + 20;
        EXPECT_FLOAT_EQ(layout->getPositionX(), x) << i;
        EXPECT_FLOAT_EQ(layout->getPositionY(), (height + 10) / 2) << i;
    }
    EXPECT_EQ(listView->getItems()[2]->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(listView->getItems()[0]->getContentSize().width,
                    listView->getContentSize().width);
    EXPECT_EQ(textOf(find(popup, "LabelTitle")), text(60));
}

TEST_F(GameCenterPopupTest, EachStatusHasItsButtonLabelBadgeAndTapRule) {
    const eng::Color3B white(255, 255, 255);
    // One entry for each status, with the look and the tap rule expected of it. The text member is
    // a text id and not the label itself, so the check follows the language in use.
    const struct {
        int status;
        const char* normal;
        bool enabled;
        int opacity;
        eng::Color3B color;
        int text;
        bool badge;
        bool taps;
    } looks[] = {
        {NOT_INSTALLED, "ui/ImagesCommon/button_3.png", true, 255, white, 61, true, true},
        {NOT_RELEASED, "ui/ImagesCommon/button_3.png", false, 160, white, 64, true, false},
        {INSTALLED, "ui/ImagesCommon/button_2.png", true, 255, eng::Color3B(75, 47, 0), 62, false,
         true},
        {SELF, "ui/ImagesCommon/button_4.png", false, 100, white, 63, false, false},
    };
    for (const auto& look : looks) {
        GameCenterData data;
        data.packageId = "p" + std::to_string(look.status);
        data.status = look.status;
        // A price is given to the installed game alone, so the loop meets both forms of the price
        // label: 2.5 shown as "2.50", and 0 shown as text 46.
        data.price = look.status == INSTALLED ? 2.5 : 0.0;
        // The SELF row names a frame that does not exist, which forces the fall back to the
        // default icon.
        data.icon = look.status == SELF ? "no such frame" : "ui/ImagesCommon/icon_mail.png";
        auto* row = dynamic_cast<eng::ui::Layout*>(
            eng::ui::LayoutLoader::loadRoot(GameCenterPopup::kItemLayout).root);
        ASSERT_NE(row, nullptr);
        GameCenterItem* item = GameCenterItem::create(row, data);
        int calls = 0;
        item->setCallback([&calls](const GameCenterData&) { ++calls; });
        auto* button = find<eng::ui::Button>(row, "BtnStatus");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalFile().file, look.normal) << look.status;
        // The disabled picture is the same for all four statuses, although their normal pictures
        // differ.
        EXPECT_EQ(button->getDisabledFile().file, "ui/ImagesCommon/button_4.png") << look.status;
        EXPECT_EQ(button->isEnabled(), look.enabled) << look.status;
        EXPECT_EQ(button->getOpacity(), look.opacity) << look.status;
        EXPECT_EQ(find(row, "LabelStatus")->getColor(), look.color) << look.status;
        EXPECT_EQ(textOf(find(row, "LabelStatus")), text(look.text)) << look.status;
        EXPECT_EQ(find(row, "ImageIconNew")->isVisible(), look.badge) << look.status;
        EXPECT_EQ(textOf(find(row, "LabelPrice")), look.status == INSTALLED ? "2.50" : text(46));
        // The icon: the named frame, else the default, stretched over the icon area.
        auto* sprite = find<eng::Sprite>(row, "SpriteAvatar");
        const std::string frame =
            look.status == SELF ? GameCenterItem::kDefaultIcon : "ui/ImagesCommon/icon_mail.png";
        EXPECT_EQ(sprite->getSpriteFrame(),
                  eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
        // Content width times scale is the width on screen, which has to fill the icon area
        // whatever the size of the frame.
        EXPECT_FLOAT_EQ(sprite->getContentSize().width * sprite->getScaleX(),
                        find(row, "LayoutAvatar")->getContentSize().width);
        takeSounds(SoundEvent::BUTTON_CLICK);
        // Calls the handler directly with the row's own button, not BtnStatus, so a disabled
        // status button cannot be what stops the call: the item has to refuse by its status.
        item->onButtonClick(find(row, "ButtonListView"));
        EXPECT_EQ(calls, look.taps ? 1 : 0) << look.status;
        EXPECT_EQ(takeSounds(SoundEvent::BUTTON_CLICK), look.taps ? 1 : 0) << look.status;
    }
}

TEST_F(GameCenterPopupTest, AnIconUrlShowsThePlaceholderUntilThePictureArrives) {
    media_test::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    server.route("/icon.png", {200, media_test::pngBytes(64, 64)});
    server.hold("/icon.png");  // the picture waits until the placeholder has been seen
    const std::string url = server.url("/icon.png");
    // An icon value may be a frame name or, as here, an address to download from. The VIETNAMESE
    // entry is enough because that is the language the tests start in.
    writeData("list_games_data.json",
              list(1, {game("a.first", R"("nau": {"VIETNAMESE": ")" + url + R"("})")}));
    GameCenterPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getItems().size(), 1u);
    auto* sprite = find<eng::Sprite>(popup->getItems()[0]->getLayout(), "SpriteAvatar");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                            GameCenterItem::kDefaultIcon));
    server.release("/icon.png");
    // The transfer takes real time, so the limit uses the steady clock. After 30 seconds the loop
    // gives up, and a download that never ends fails the checks below instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (DownloadManager::getInstance()->getPendingUrlCount() > 0 &&
           std::chrono::steady_clock::now() < deadline) {
        // Frames must go on running while the test waits, since the finished download is handed
        // over on the main loop; the short sleep leaves time for the transfer.
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.requests("/icon.png"), 1);
    // The picture is 64 wide and is shown 100 wide, so the sprite's scale has to become 100 / 64 =
    // 1.5625; keeping the placeholder's scale would give another width.
    EXPECT_FLOAT_EQ(sprite->getContentSize().width * sprite->getScaleX(), 100.0f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 64.0f);
}

}  // namespace
