// Every screen's texts fit where the screen puts them, in both languages, with the longest values
// the screens show: the game is started as the program starts it, the player's record is given a
// long name, a large balance and seven-digit counters, and each screen is opened the way a player
// opens it; then every text drawn is judged (support/layout_fit.h). A finding the design means
// (a badge over a button's corner) is listed with its reason in the table of deliberate
// overlaps; any other finding fails, and so does a listed overlap that no longer occurs.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/support/app_fixture.h"
#include "app/support/layout_fit.h"
#include "client/board_manager.h"
#include "client/cheat_card_layer.h"
#include "client/daily_bonus_popup.h"
#include "client/debug_layer.h"
#include "client/get_money_to_play_popup.h"
#include "client/interface_popup_board.h"
#include "client/loading_layer.h"
#include "client/notify_popup.h"
#include "client/rating_popup.h"
#include "client/rating_popup_thank.h"
#include "client/reward_popup.h"
#include "client/scene_manager.h"
#include "client/screen_shortcuts.h"
#include "client/suggest_update_popup.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "client/yes_no_confirm_popup.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "core/notification_manager.h"
#include "engine/base/kv_store.h"
#include "engine/event_dispatcher.h"
#include "engine/media/image.h"
#include "engine/render/renderer.h"
#include "engine/text_input.h"
#include "engine/texture_cache.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text_field.h"
#include "gameplay/gp_tien_len_scene.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_control_card_layer.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/money_box_node.h"
#include "gameplay/rule_details.h"
#include "gameplay/slot_info.h"
#include "gameplay/tl_card.h"
#include "gameplay/tutorial_view.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/continue_to_play_confirm_popup.h"
#include "lobby/game_center_popup.h"
#include "lobby/leaderboard_popup.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_setting_board.h"
#include "lobby/lobby_shop_table_board.h"
#include "lobby/lobby_table_new.h"
#include "lobby/lobby_ticket_flight_board.h"
#include "lobby/mailbox_content_popup.h"
#include "lobby/mailbox_popup.h"
#include "lobby/news_popup.h"
#include "lobby/video_rewards_popup.h"
#include "protocol/message_sender.h"
#include "server/svr_user_profile.h"

// The language a case runs in, by name in the test's listing.
inline void PrintTo(Language language, std::ostream* out) {
    *out << (language == Language::ENGLISH ? "English" : "Vietnamese");
}

namespace {

using app_test::AppTest;

// The longest values the screens show: a name of the text field's 20 characters, a balance in
// the hundreds of billions and counters of seven digits.
constexpr const char* kLongName = "Nguyễn Thị Hoàng Mai";
constexpr double kLargeMoney = 987654321987.0;
constexpr int kWins = 7654321;
constexpr int kLosses = 1234567;

// Each layout file and how a judged screen shows that it was laid out: a node of the class that
// loads it, drawn (or, for the layouts of rows and seats, a node the layout alone has).
using Shows = std::function<bool(const eng::Node*)>;
template <typename T>
Shows drawn() {
    return [](const eng::Node* node) { return dynamic_cast<const T*>(node) != nullptr; };
}
Shows named(const std::string& name) {
    return [name](const eng::Node* node) { return node->getName() == name; };
}
Shows seat(bool player) {
    return [player](const eng::Node* node) {
        const auto* slot = dynamic_cast<const GPTLUserSlotNode*>(node);
        return slot && slot->getSlotInfo() && slot->getSlotInfo()->isMain() == player;
    };
}

struct LayoutFile {
    const char* path;
    Shows shows;
};
const std::vector<LayoutFile>& layoutFiles() {
    static const std::vector<LayoutFile> files = {
        {LoadingLayer::kLayout, drawn<LoadingLayer>()},
        {YesNoConfirmPopup::kLayout, drawn<YesNoConfirmPopup>()},
        {NotifyPopup::kLayout, drawn<NotifyPopup>()},
        {GetMoneyToPlayPopup::kLayout, drawn<GetMoneyToPlayPopup>()},
        {DailyBonusPopup::kLayout, drawn<DailyBonusPopup>()},
        {RatingPopup::kLayout, drawn<RatingPopup>()},
        {RatingPopupThank::kLayout, drawn<RatingPopupThank>()},
        {RewardPopup::kLayout, drawn<RewardPopup>()},
        {SuggestUpdatePopup::kLayout, drawn<SuggestUpdatePopup>()},
        {LobbyScene::kLayout, drawn<LobbyScene>()},
        {LobbyShopTableBoard::kLayout, drawn<LobbyShopTableBoard>()},
        {LobbyTableNew::kLayout, named("TextBMLucky")},
        {LobbyTicketFlightBoard::kLayout, drawn<LobbyTicketFlightBoard>()},
        {ContinueToPlayConfirmPopup::kLayout, drawn<ContinueToPlayConfirmPopup>()},
        {LobbyInfoUserBoard::kLayout, drawn<LobbyInfoUserBoard>()},
        {LobbySettingBoard::kLayout, drawn<LobbySettingBoard>()},
        {ChangeAvatarPopup::kLayout, drawn<ChangeAvatarPopup>()},
        {LeaderboardPopup::kLayout, drawn<LeaderboardPopup>()},
        {NewsPopup::kLayout, drawn<NewsPopup>()},
        {VideoRewardsPopup::kLayout, drawn<VideoRewardsPopup>()},
        {MailboxPopup::kLayout, drawn<MailboxPopup>()},
        {MailboxContentPopup::kLayout, drawn<MailboxContentPopup>()},
        {GameCenterPopup::kLayout, drawn<GameCenterPopup>()},
        {GameCenterPopup::kItemLayout, named("BtnStatus")},
        {GPTLInterfaceLayer::kLayoutPath, drawn<GPTLInterfaceLayer>()},
        {GPTLInterfaceLayer::kTableLayoutPath, drawn<GPTLInterfaceLayer>()},
        {GPTLControlCardLayer::kLayoutFile, drawn<GPTLControlCardLayer>()},
        {MoneyBoxNode::kLayoutFile, drawn<MoneyBoxNode>()},
        {GPTLUserSlotNode::kMainLayout, seat(true)},
        {GPTLUserSlotNode::kOtherLayout, seat(false)},
        {RuleDetails::kLayoutPath, drawn<RuleDetails>()},
        {TutorialView::kLayoutPath, drawn<TutorialView>()},
    };
    return files;
}
// Layouts no screen a player reaches loads: the developer tools.
const std::set<std::string>& toolLayouts() {
    static const std::set<std::string> tools = {DebugLayer::kLayout, CheatCardLayer::kLayout};
    return tools;
}

// The overlaps the design means: a finding matches when its text's path, its fault and the node it
// fails against match the patterns (shell wildcards; "" matches a finding of no other node).
struct Deliberate {
    const char* text;
    const char* fault;
    const char* other;
    const char* reason;
};
const std::vector<Deliberate>& deliberateOverlaps() {
    static const std::vector<Deliberate> table = {
        {"*/CheckBox*/Label", "parent box", "*CheckBox*",
         "a check box's label stands beside its box, as its child so that it toggles it too"},
        {"*/ButtonGameCenter/LabelGameCenter", "parent box", "*ButtonGameCenter",
         "the caption of the lobby's more-games icon stands under the icon"},
        {"*/org.hostkit.quillmoor.*/Label", "parent box", "*/org.hostkit.quillmoor.*",
         "the caption of a promoted game's icon stands under the icon"},
        {"*/ButtonVideoBonusReward/TextBMMesage", "parent box", "*/ButtonVideoBonusReward",
         "at the table the video-reward gift's caption stands under the gift"},
        {"*/ButtonVideoBonusReward/TextBMMesage", "lies across",
         "*/ButtonVideoBonusReward/ImageGlow*",
         "the turning glow behind the gift is a soft halo; the button's caption starts on its rim"},
        {"*/ButtonVideo/LabelTextNotice", "parent box", "*/ButtonVideo",
         "the ladder's watch-a-video hint stands above its button, as the button's child so that "
         "it shows and hides with it"},
        {"Root/TextContent", "lies across", "Root/ImageGlow",
         "the rays behind the reward's coin are a soft halo the message may reach"},
    };
    return table;
}

bool matches(const Deliberate& entry, const layout_fit::Finding& finding) {
    const std::string other = finding.other.substr(0, finding.other.find(' '));
    return fnmatch(entry.text, finding.text.c_str(), 0) == 0 && finding.fault == entry.fault &&
           fnmatch(entry.other, other.c_str(), 0) == 0;
}

struct Judged {
    std::string screen;
    layout_fit::Finding finding;
};

class LayoutFitTest : public AppTest, public ::testing::WithParamInterface<Language> {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The player chose the language at an earlier start.
        eng::KeyValueStore::getInstance()->setIntegerForKey(TextManager::kLanguageKey,
                                                            static_cast<int>(GetParam()));
        app_ = std::make_unique<AppEntry>();
        app_->launch();
        director->getTextureCache()->waitForAsyncLoads();
        double waited = 0.0;
        while (SceneManager::getInstance()->getCurrentSceneID() != SceneID::LOBBY &&
               waited < 15.0) {
            runFor(0.1);
            waited += 0.1;
        }
        ASSERT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::LOBBY);
        runFor(1.0);
        ASSERT_EQ(TextManager::getInstance()->getLanguageType(), GetParam());
    }
    void TearDown() override {
        app_.reset();
        AppTest::TearDown();
    }

    std::string language() const { return GetParam() == Language::ENGLISH ? "en" : "vi"; }

    // A screen over the scene: a popup or board, the help view, the loading overlay.
    static bool isOverlay(const eng::Node* node) {
        return dynamic_cast<const InterfacePopupBoard*>(node) != nullptr ||
               dynamic_cast<const TutorialView*>(node) != nullptr ||
               dynamic_cast<const LoadingLayer*>(node) != nullptr;
    }

    // The topmost overlay of the running scene, or null.
    eng::Node* topPopup() const {
        eng::Node* top = nullptr;
        int best = -1;
        int order = 0;
        director->getRunningScene()->visitInDrawOrder(
            [&](eng::Node* node) {
                ++order;
                if (isOverlay(node)) {
                    eng::Node* popup = node;
                    if (order > best) {
                        best = order;
                        top = popup;
                    }
                }
            },
            true);
        return top;
    }

    // Judges a screen: the topmost popup when one is open, else the scene without its popups.
    void judge(const std::string& screen) {
        const eng::Node* top = topPopup();
        const eng::Node* root = top ? top : director->getRunningScene();
        layout_fit::Screen judged(root, director->getWinSize(), [root](const eng::Node* node) {
            return node != root && isOverlay(node);
        });
        for (const LayoutFile& file : layoutFiles()) {
            root->visitInDrawOrder(
                [&](eng::Node* node) {
                    if (file.shows(node)) {
                        laidOut_.insert(file.path);
                    }
                },
                true);
        }
        for (const layout_fit::Finding& finding : judged.check()) {
            judged_.push_back({screen + " (" + language() + ")", finding});
        }
        ++screens_;
        // Each screen as a picture, to look at (not compared).
        if (const char* folder = std::getenv("TL_LAYOUT_FIT_PICTURES")) {
            eng::Renderer renderer;
            const eng::Image picture = renderer.captureFrame();
            std::string file = screen + "-" + language();
            for (char& c : file) {
                if (c == ' ' || c == ',' || c == '\'' || c == '/') {
                    c = '_';
                }
            }
            std::filesystem::create_directories(folder);
            eng::FileUtils::getInstance()->writeStringToFile(
                picture.encodePng(), std::string(folder) + "/" + file + ".png");
        }
    }

    // Every layout file under the assets is in the table, and each one in it was laid out.
    void reportLayouts() {
        std::set<std::string> listed = toolLayouts();
        for (const LayoutFile& file : layoutFiles()) {
            listed.insert(file.path);
            EXPECT_TRUE(laidOut_.count(file.path)) << file.path << " was laid out by no screen";
        }
        const char* source = std::getenv("TL_TEST_SOURCE_DIR");
        const std::filesystem::path ui =
            std::filesystem::path(source ? source : ".") / "assets" / "ui";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
            const std::string file = entry.path().lexically_relative(ui.parent_path()).string();
            const std::string suffix = eng::ui::LayoutLoader::kExtension;
            if (file.size() > suffix.size() &&
                file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
                const std::string path = file.substr(0, file.size() - suffix.size());
                EXPECT_TRUE(listed.count(path)) << path << " is not in the table of layouts";
            }
        }
    }

    // Every finding not in the table fails; so does an entry of the table nothing matched.
    void report() {
        std::set<std::size_t> used;
        for (const Judged& j : judged_) {
            bool meant = false;
            for (std::size_t i = 0; i < deliberateOverlaps().size(); ++i) {
                if (matches(deliberateOverlaps()[i], j.finding)) {
                    used.insert(i);
                    meant = true;
                }
            }
            if (!meant) {
                ADD_FAILURE() << j.screen << ": " << j.finding.str();
            }
        }
        for (std::size_t i = 0; i < deliberateOverlaps().size(); ++i) {
            EXPECT_TRUE(used.count(i))
                << "the deliberate overlap of " << deliberateOverlaps()[i].text << " ("
                << deliberateOverlaps()[i].fault << ") no longer occurs: take it out of the table";
        }
    }

    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        const eng::Vec2 centre =
            node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, centre);
        director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, centre);
    }

    // The first drawn node of that name below the node (the running scene when null).
    eng::Node* shown(const std::string& name, const eng::Node* below = nullptr) const {
        const eng::Node* root = below ? below : director->getRunningScene();
        eng::Node* found = nullptr;
        root->visitInDrawOrder(
            [&](eng::Node* node) {
                if (!found && node->getName() == name) {
                    found = node;
                }
            },
            true);
        return found;
    }
    eng::Node* lastShown(const std::string& name, const eng::Node* below) const {
        eng::Node* found = nullptr;
        below->visitInDrawOrder(
            [&](eng::Node* node) {
                if (node->getName() == name) {
                    found = node;
                }
            },
            true);
        return found;
    }
    // Taps the drawn node of that name in the topmost popup (or the scene), then lets the
    // screens answer.
    void tapShown(const std::string& name, double seconds = 1.0) {
        const eng::Node* top = topPopup();
        eng::Node* node = shown(name, top);
        ASSERT_NE(node, nullptr) << name;
        tapNode(node);
        runFor(seconds);
    }

    LobbyScene* lobby() const { return runningScreen<LobbyScene>(); }

    // Taps a button of a city panel of the lobby.
    void tapRoom(const std::string& room, const std::string& button) {
        ASSERT_NE(lobby(), nullptr);
        eng::Node* panel = shown(room, lobby());
        ASSERT_NE(panel, nullptr) << room;
        tapNode(panel->getDescendantByName(button));
        runFor(1.0);
    }

    // The balance the server keeps and the lobby shows, as the user-data reply brings it.
    void setMoney(double money) {
        SvrUserProfile::setMoney("Test", money - SvrUserProfile::getMoney());
        MessageSender::requestUserData();
        runFor(1.0);
    }

    GPTienLenScene* table() const { return runningScreen<GPTienLenScene>(); }
    GPTLControlCardLayer* hand() const {
        return table() ? table()->getControlCardLayer() : nullptr;
    }
    bool playerOnTurn() const {
        return hand() && hand()->isMainUserOnTurn() && hand()->isHandTouchReady() &&
               !hand()->getListHandCards().empty();
    }
    void playUntilTurn() {
        for (int i = 0; i < 60 * 20 && !playerOnTurn(); ++i) {
            runFor(1.0 / 60.0);
        }
        runFor(0.5);  // the buttons slide in
    }
    bool mayPass() const {
        eng::ui::Button* pass = hand() ? hand()->getButtonPass() : nullptr;
        return pass && pass->isVisible() && pass->isEnabled();
    }
    // Plays the player's turns until one where the player may pass.
    void playUntilPassable() {
        for (int turn = 0; turn < 13 && table() && !mayPass(); ++turn) {
            passOrPlay();
            runFor(0.5);
            playUntilTurn();
        }
        ASSERT_TRUE(mayPass()) << "no turn where the player may pass";
    }
    // The player's turn: a pass when it may, else the first card that makes a play.
    void passOrPlay() {
        eng::ui::Button* pass = hand()->getButtonPass();
        if (pass && pass->isVisible() && pass->isEnabled()) {
            tapNode(pass);
            runFor(1.0 / 60.0);
            return;
        }
        for (TLCard* card : std::vector<TLCard*>(hand()->getListHandCards())) {
            const eng::Size size = card->getContentSize();
            const eng::Vec2 at =
                card->convertToWorldSpace(eng::Vec2(-size.width * 0.42f, size.height * 0.3f));
            director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, at);
            director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, at);
            runFor(0.25);
            if (hand()->getButtonFighting()->isEnabled()) {
                tapNode(hand()->getButtonFighting());
                runFor(1.0 / 60.0);
                return;
            }
            for (int selected : hand()->getSelectedCardIndex()) {
                (void)selected;
            }
        }
    }
    // The opponents' card fans lie beside their seats, clear of the avatar and the name plate.
    void expectFansClearOfSeats() {
        ASSERT_NE(table(), nullptr);
        GPTLInterfaceLayer* hud = table()->getInterfaceLayer();
        const std::vector<GPTLUserHandNode*> fans = table()->getCardLayer()->getListUserHandNode();
        int checked = 0;
        for (int position = 1; position < static_cast<int>(fans.size()); ++position) {
            GPTLUserSlotNode* seat = hud->getUserSlot(position);
            if (!fans[position] || !seat || !seat->isVisible() || !fans[position]->isVisible()) {
                continue;
            }
            for (eng::Node* part : {static_cast<eng::Node*>(seat->getLayoutInfo()),
                                    static_cast<eng::Node*>(seat->getLayoutAvatar())}) {
                const layout_fit::Box plate = layout_fit::contentBox(part);
                fans[position]->visitInDrawOrder(
                    [&](eng::Node* node) {
                        if (dynamic_cast<eng::Sprite*>(node) && node->getDisplayedOpacity() > 0) {
                            ++checked;
                            EXPECT_FALSE(layout_fit::contentBox(node).overlaps(plate))
                                << "the fan of seat " << position << " lies over its "
                                << part->getName() << " " << plate.str();
                        }
                    },
                    true);
            }
        }
        EXPECT_GT(checked, 0) << "no fan was drawn";
    }

    // Whether a node of the class is drawn on the running scene.
    template <typename T>
    bool anyDrawn() const {
        bool found = false;
        director->getRunningScene()->visitInDrawOrder(
            [&](eng::Node* node) {
                found =
                    found || (dynamic_cast<T*>(node) != nullptr && node->getDisplayedOpacity() > 0);
            },
            true);
        return found;
    }
    // Plays (passing where it may) until the result's money boxes show.
    void playToTheResult() {
        for (int i = 0; i < 60 * 120 && table() && !anyDrawn<MoneyBoxNode>(); ++i) {
            if (playerOnTurn()) {
                runFor(0.3);
                passOrPlay();
            }
            runFor(1.0 / 60.0);
        }
    }
    void runUntilBetweenMatches() {
        for (int i = 0; i < 60 * 20 && table() && !table()->isBetweenMatches(); ++i) {
            runFor(1.0 / 60.0);
        }
        runFor(4.0);
    }

    // Leaves the table for the lobby (between matches, or quitting a match).
    void quitTable() {
        closePopups();
        if (!table()) {
            return;
        }
        // During a match the quit is armed (a question first) and happens when it ends.
        tapShown("ButtonCloseState", 0.5);
        if (dynamic_cast<YesNoConfirmPopup*>(topPopup())) {
            tapShown("ButtonYes", 0.5);
        }
        for (int i = 0; i < 60 * 120 && !lobby(); ++i) {
            if (table() && topPopup()) {
                tapShown("ButtonOk", 0.2);  // the notice that the table is left at the end
            }
            if (playerOnTurn()) {
                runFor(0.3);
                passOrPlay();
            }
            runFor(1.0 / 60.0);
        }
        runFor(1.0);
        closePopups();
        ASSERT_NE(lobby(), nullptr) << "the table was not left";
    }

    void closePopups() {
        for (int round = 0; round < 5; ++round) {
            eng::Node* top = topPopup();
            if (!top) {
                return;
            }
            if (auto* popup = dynamic_cast<InterfacePopupBoard*>(top)) {
                popup->close(true);
            } else {
                top->removeFromParent();
            }
            runFor(0.2);
        }
    }

    std::unique_ptr<AppEntry> app_;
    std::vector<Judged> judged_;
    std::set<std::string> laidOut_;
    int screens_ = 0;
};

TEST_P(LayoutFitTest, EveryScreenShowsItsTextsWhereTheyFit) {
    // The first start: the welcome gift, then the avatar board that follows it, where the
    // player types the longest name the field takes.
    judge("welcome gift");
    tapShown("ButtonGetGold", 3.0);
    judge("avatar and name board");
    tapShown("TextFieldName", 0.1);
    auto* field = dynamic_cast<eng::ui::TextField*>(shown("TextFieldName", topPopup()));
    ASSERT_NE(field, nullptr);
    while (!field->getString().empty()) {
        eng::TextInput::deleteBackward();
    }
    eng::TextInput::insertText(kLongName);
    eng::TextInput::submit();
    judge("avatar and name board, a long name");
    tapShown("ButtonSave", 1.0);
    closePopups();
    judge("lobby");

    // The jackpot table needs more money than the gift.
    tapRoom("PanelRoomJackpot", "ButtonAction");
    judge("jackpot requirement");
    closePopups();
    tapRoom("PanelRoomJackpot", "ButtonGuide");
    judge("jackpot explanation");
    closePopups();

    tapShown("ButtonMail", 1.0);
    judge("mailbox");
    tapNode(lastShown("ButtonAction", topPopup()));  // the last mail, one to read
    runFor(1.0);
    judge("mail");
    closePopups();

    tapShown("ButtonVideoBonusReward", 1.0);
    judge("video-reward ladder");
    tapShown("ButtonGet", 1.0);
    judge("video-reward ladder, the reward");
    tapShown("ButtonGetGold", 2.0);
    judge("video-reward ladder, the next step waiting");
    closePopups();

    tapShown("ButtonGameCenter", 1.0);
    judge("more games");
    closePopups();
    // The leaderboards' button shows only with the host's game service; the popup as the
    // lobby opens it.
    if (auto* board = BoardManager::createLeaderboardPopup()) {
        board->attach(lobby(), 300);
        runFor(1.0);
        judge("leaderboards");
        closePopups();
    }
    tapShown("ButtonShop", 1.0);
    judge("table shop");
    closePopups();
    tapShown("ButtonSetting", 1.0);
    judge("settings");
    closePopups();

    NotificationManager::getInstance()->postNotification(
        SHOW_RATING_AND_REVIEW,
        eng::Value(eng::ValueMap{{"state", eng::Value(1)}, {"condition", eng::Value("win")}}));
    runFor(1.5);
    judge("rating prompt");
    tapShown("Star5", 0.5);
    tapShown("ButtonSubmit", 2.0);
    judge("rating thanks");
    closePopups();

    // The news, as the lobby's daily policy opens it.
    if (auto* news = BoardManager::createNewsPopup()) {
        PoolDocument data = JsonHelper::parseStringToJson(
            RemoteConfig::getStringData(NewsPopup::kRemoteKey, NewsPopup::kDataFile));
        for (auto& page : data["data"].GetArray()) {  // shipped pictures: no downloads here
            page["ads_image_local_path"].SetString("background/logo.png");
            page["icon_image_local_path"].SetString("BotAvatar/1.png");
        }
        ASSERT_TRUE(news->loadNews(data));
        news->attach(lobby(), 300);
        runFor(1.0);
        judge("news");
        closePopups();
    }
    if (auto* popup = BoardManager::createSuggestUpdatePopup()) {
        popup->initValue("");
        popup->attach(lobby(), 300);
        runFor(1.0);
        judge("update suggestion");
        closePopups();
    }
    ScreenShortcuts::showLoading(nullptr);
    runFor(0.5);
    judge("loading");
    ScreenShortcuts::hideLoading();
    runFor(0.5);

    // The hourly gift, ready after its wait.
    advanceClock(3600);
    runFor(1.5);
    judge("lobby, the hourly gift ready");
    tapShown("ButtonHourlyBonus", 1.5);
    judge("hourly gift");
    closePopups();
    // The next day's log-in bonus.
    advanceClock(86400);
    MessageSender::requestLogInBonus();
    runFor(2.0);
    judge("daily bonus");
    closePopups();

    // The longest values: a balance in the hundreds of billions, seven-digit counters.
    s_winNumber = kWins;  // the player's counters, as the client keeps them
    s_loseNumber = kLosses;
    setMoney(kLargeMoney);
    judge("lobby, a large balance");
    tapShown("PanelInfoUser", 1.5);
    judge("profile");
    tapShown("ButtonEdit", 1.5);
    judge("profile, the avatar and name board");
    closePopups();
    tapRoom("PanelRoom2", "ButtonAction");
    judge("bet board");
    closePopups();
    tapShown("ButtonShop", 1.0);
    judge("table shop, every table affordable");
    closePopups();

    // At a table of two: dealt, the player passing, the result, the panel after the match.
    closePopups();
    tapRoom("PanelRoom2", "ButtonAction");
    tapShown("CheckBoxRule3", 0.5);  // the rule with the longest name
    tapShown("ButtonFlightNow", 2.0);
    ASSERT_NE(table(), nullptr);
    playUntilTurn();
    judge("table of two, dealt, the player's turn");
    playUntilPassable();
    passOrPlay();
    runFor(0.3);
    judge("table of two, the player passed");
    playToTheResult();
    runFor(0.9);  // the boxes at rest
    judge("table of two, the result");
    runUntilBetweenMatches();
    judge("table of two, after the match");
    tapShown("ButtonChooseBet", 1.0);
    judge("continue-to-play board");
    closePopups();
    tapShown("ButtonHelp", 1.5);
    judge("rules and help at the table");
    closePopups();
    tapShown("ButtonSettings", 1.0);
    judge("settings at the table");
    closePopups();
    quitTable();

    // At a table of four: the top and the side seats, the result boxes by each seat.
    tapRoom("PanelRoom4", "ButtonAction");
    tapShown("ButtonFlightNow", 2.0);
    ASSERT_NE(table(), nullptr);
    playUntilTurn();
    judge("table of four, the player's turn");
    expectFansClearOfSeats();
    playToTheResult();
    runFor(0.9);  // the boxes at rest
    judge("table of four, the result");
    runUntilBetweenMatches();
    judge("table of four, after the match");
    quitTable();

    // The jackpot table, now that the money covers it.
    tapRoom("PanelRoomJackpot", "ButtonAction");
    judge("jackpot bet board");
    tapShown("ButtonFlightNow", 2.0);
    ASSERT_NE(table(), nullptr);
    judge("jackpot table, its explanation");
    tapShown("ButtonOk", 1.0);
    playUntilTurn();
    judge("jackpot table, the player's turn");
    quitTable();

    // The notices the lobby shows of its own: a refused video bonus, a locked table, the charge
    // of a match left by closing the game (with the largest charge a jackpot bet makes), and
    // the three words on a damaged or unwritable record.
    for (const int id : {300, 301, 302, 340, 341, 342}) {
        const std::string text =
            GameUtils::formatTemplate(TextManager::getInstance()->getTextById(id),
                                      {GameUtils::MoneyFormat(kLargeMoney, "$")});
        ScreenShortcuts::showNotice(lobby(), text);
        runFor(1.0);
        judge("notice " + std::to_string(id));
        closePopups();
    }

    // Out of money at the start of a table.
    setMoney(500);
    tapRoom("PanelRoom2", "ButtonAction");
    tapShown("ButtonFlightNow", 2.0);
    runFor(1.0);
    judge("out of money");
    closePopups();

    report();
    reportLayouts();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LayoutFitTest,
                         ::testing::Values(Language::VIETNAMESE, Language::ENGLISH),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return info.param == Language::ENGLISH ? std::string("English")
                                                                    : std::string("Vietnamese");
                         });

}  // namespace
