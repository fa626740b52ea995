// The layout files shipped under assets/: each loads, and each holds the widgets its screens look
// up by name. The table below lists, per layout, the names the screens find and where they find
// them; the screens' own work adds the files.
//
// A requirement is a path of names from the layout's top node: "A/B" is B among A's children,
// "A//B" is B anywhere below A, ".." steps to the parent. A leading "?" marks a widget the
// screen does without; "timeline" asks for the layout's timeline animation.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/asset_scene_support.h"
#include "engine/base/file_utils.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/layout_loader.h"

namespace {

namespace fs = std::filesystem;
using Requirements = std::vector<std::string>;

// Finds the node a requirement names, or null.
eng::Node* follow(eng::Node* top, const std::string& path) {
    eng::Node* node = top;
    bool anywhere = false;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty()) {
            anywhere = true;  // "//": the next name may lie at any depth
        } else if (name == "..") {
            node = node->getParent();
            anywhere = false;
        } else {
            node = anywhere ? node->getDescendantByName(name) : node->getChildByName(name);
            anywhere = false;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return node;
}

// The requirements a layout misses.
std::vector<std::string> missing(const std::string& layout, const Requirements& requirements) {
    std::vector<std::string> missed;
    eng::Node* top = eng::ui::LayoutLoader::createNode(layout);
    if (!top) {
        return {"the layout itself (it does not load)"};
    }
    for (const std::string& requirement : requirements) {
        if (requirement == "timeline") {
            if (!eng::ui::LayoutLoader::createTimeline(layout)) {
                missed.push_back(requirement);
            }
        } else if (requirement[0] != '?' && !follow(top, requirement)) {
            missed.push_back(requirement);
        }
    }
    return missed;
}

void add(Requirements& list, const std::string& base, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        list.push_back(base + name);
    }
}

Requirements under(const std::string& base, const std::vector<std::string>& names) {
    Requirements list;
    add(list, base, names);
    return list;
}

Requirements join(std::initializer_list<Requirements> parts) {
    Requirements list;
    for (const Requirements& part : parts) {
        list.insert(list.end(), part.begin(), part.end());
    }
    return list;
}

// Seats of the user-info layouts (the same names under each root).
Requirements seat(const std::string& root) {
    return {root,
            root + "/LayoutAvatar",
            root + "/LayoutInfo",
            root + "/Rank1",
            root + "/LayoutInfo/TextUsername",
            root + "/LayoutInfo/TextMoney",
            "?" + root + "//TextLevel",
            "?" + root + "//LevelSlider"};
}

// A room panel of the lobby's place chooser.
Requirements room(const std::string& panel) {
    const std::string base = "Root//PanelChoosePlace//" + panel;
    return {base + "//PanelCity",
            base + "//PanelUnlock//ButtonAction//Label",
            base + "//PanelLock//ButtonUnlock",
            base + "//PanelLock//Label",
            base + "//PanelLock//ImageNotify",
            base + "//TextTitle",
            base + "//Background",
            "?" + base + "//ButtonGuide"};
}

// The bet chooser shared by the bet board and the continue-to-play board.
Requirements betChooser() {
    return {"Root//LayoutContent//SliderBet",
            "Root//LayoutContent//ImageInnerBar",
            "Root//LayoutContent//SliderBet/../PanelBetPoint",
            "Root//LayoutContent//SliderBet/../PanelBetPoint//Label",
            "Root//LayoutContent//SliderBet/../PanelBetPoint//ImageBetMoney//TextBMBetMoney",
            "Root//LayoutContent//SliderBet/../PanelBetPoint//TextNote",
            "Root//CheckBoxRule1//Label",
            "Root//CheckBoxRule2//Label",
            "Root//CheckBoxRule3//Label",
            "Root//ButtonClose",
            "Root//PanelSliderBet",
            "Root//PanelSliderBetSoFar",
            "Root//PanelBetPointSoFar//Label",
            "Root//PanelBetPointSoFar//TextRequire"};
}

Requirements rewardRow(const std::string& row) {
    const std::string base = "Root//PanelRewardInfo//PanelContent//" + row + "//";
    return under(base, {"ImageBackground", "ImageIcon", "ImageCheck", "LabelText1", "LabelText2",
                        "ButtonVideo//LabelText", "ButtonVideo//LabelTextNotice",
                        "ButtonVideo//LabelTextCountDown", "ButtonGet//LabelText"});
}

Requirements ruleDetails() {
    Requirements list = {"Root", "Root//LabelDetails", "Root//PanelDetailsTemplate",
                         "Root//ListViewContent"};
    const std::string panels = "Root//ListViewContent//";
    for (const char* panel : {"PanelDetailsInstanceWin", "PanelDetailsBomb", "PanelDetailsJailed",
                              "PanelDetailsBanned", "PanelDetailsWin"}) {
        list.push_back(panels + panel + "//LabelName");
    }
    for (const char* hand : {"TSP3", "FourKind3", "FourThreeKind", "SixPairs", "FiveStraightPairs",
                             "FourKindTwo", "Straight3A"}) {
        list.push_back(panels + "PanelDetailsInstanceWin//LabelName" + hand);
        list.push_back(panels + "PanelDetailsInstanceWin//LabelValue" + hand);
    }
    for (const char* cards :
         {"TwoRed", "TwoBlack", "ThreeStraightPair", "FourOfKind", "FourStraightPair"}) {
        list.push_back(panels + "PanelDetailsBomb//LabelNameBomb" + cards);
        list.push_back(panels + "PanelDetailsBomb//LabelValueBomb" + cards);
        list.push_back(panels + "PanelDetailsJailed//LabelNameJailed" + cards);
        list.push_back(panels + "PanelDetailsJailed//LabelValueJailed" + cards);
    }
    for (const char* panel : {"PanelDetailsBanned", "PanelDetailsWin"}) {
        for (int rule = 1; rule <= 3; ++rule) {
            for (int players = 2; players <= 4; ++players) {
                const std::string roomLabel = panels + panel + "//LabelNameRule" +
                                              std::to_string(rule) + "//LabelNameRoom" +
                                              std::to_string(players);
                if (std::string(panel) == "PanelDetailsBanned") {
                    list.push_back(roomLabel + "//LabelValueBanned");
                } else {
                    for (int place = 1; place <= 4; ++place) {
                        list.push_back(roomLabel + "//LabelNameWin" + std::to_string(place) +
                                       "//LabelValue");
                    }
                }
            }
        }
    }
    return list;
}

Requirements interfaceLayer() {
    Requirements list = {"Root", "timeline"};
    for (const char* name : {"LayoutPass", "LayoutInstance", "LayoutJail", "LayoutStartRound"}) {
        list.push_back(std::string(name) + "//Label");
    }
    list.push_back("LayoutWinConsecutive/glow");
    add(list, "Root//",
        {"LayoutContent/NodeTable",
         "LayoutContent/NodeCardsOnTable",
         "ButtonSettings",
         "ButtonHelp",
         "LayoutTutorial",
         "Image_1",
         "LayoutContinue//ButtonContinue//Label",
         "ButtonChooseBet//Label",
         "TextBonus",
         "TextBonusLabel",
         "LayoutBonus",
         "LayoutButtonQuit//ButtonOpenState",
         "LayoutButtonQuit//ButtonCloseState",
         "LayoutJackpot/bg",
         "LayoutJackpot//TextJackpotMoney",
         "LayoutJackpot//LabelRoundValue",
         "LayoutJackpot//LabelJackpot",
         "LayoutJackpot//LabelRound",
         "LayoutJackpot//Border",
         "LayoutJackpot//BorderEmpty",
         "LayoutJackpot//LayoutAvatar",
         "LayoutRewards//ButtonFreeGold//TextBMFreeGold",
         "LayoutRewards//ButtonFreeGold//TextVideoHint",
         "LayoutRewards//ButtonVideoBonusReward//TextBMMesage",
         "LayoutRewards//ButtonVideoBonusReward//ImageBox",
         "LayoutRewards//ButtonVideoBonusReward//ImageGlow0",
         "LayoutRewards//ButtonVideoBonusReward//ImageGlow1",
         "LayoutRewards//ButtonHourlyBonus/PanelParticle",
         "LayoutRewards//ButtonHourlyBonus//BMLabelTitle",
         "LayoutRewards//ButtonHourlyBonus//BMLabelMoney",
         "LayoutRewards//ButtonHourlyBonus//BMLabelCountDown",
         "LayoutRewards//ButtonHourlyBonus//BMLabelGetNow",
         "LayoutRewards//ButtonHourlyBonus//ImgGet",
         "PanelEventBackground",
         "TLCombine//txt_combine"});
    list.push_back("?Root//LayoutButtonQuit/ImageNotify");
    for (const char* name : {"TextBet", "TextRule", "TextBetTitle", "TextRuleTitle"}) {
        list.push_back(std::string("?Root//RoomInfoLayout//") + name);
    }
    for (int rank = 1; rank <= 3; ++rank) {
        for (const char* part : {"Active", "NotActive", "glow"}) {
            list.push_back("Root//LayoutJackpot//LayoutCrown//Rank" + std::to_string(rank) + "//" +
                           part);
        }
    }
    for (const char* slot : {"LayoutSlotMain", "LayoutSlot1", "LayoutSlot2", "LayoutSlot3"}) {
        for (const char* marker : {"MarkerHandPos", "MarkerDealCardPos", "MarkerRankEffect",
                                   "MarkerShowCardStartPosition", "MarkerShowTextEffect",
                                   "MarkerRemainCard", "MarkerShowWinConsecutive"}) {
            list.push_back(std::string("Root//LayoutUserSlot4/") + slot + "/" + marker);
        }
    }
    return list;
}

const std::map<std::string, Requirements>& screenLayouts() {
    static const std::map<std::string, Requirements> table = {
        // The client framework's overlay and dialogs.
        {"ui/Common/LoadingLayer", {"Root", "Root/sprite"}},
        {"ui/Common/YesNoConfirmPopup",
         {"Root", "Root//TextContent1", "Root//TextContent2", "Root//ButtonYes/Label",
          "Root//ButtonNo/Label"}},
        {"ui/Common/NotifyPopup", {"Root", "Root//ButtonOk/Label", "Root//TextContent"}},
        {"ui/Common/GetMoneyPopup",
         join({{"Root"},
               under("Root//", {"TextContent", "ButtonViewAds", "LabelViewAds", "TextVideoHint",
                                "ButtonGetGold//LabelGold", "ButtonClose//LabelGold",
                                "ButtonVideoBonusReward", "TextBMMesage", "ImageBox", "ImageGlow0",
                                "ImageGlow1"})})},
        {"ui/Common/DailyBonusPopup",
         join({{"Root", "timeline"},
               under("Root//", {"text_money", "text_next_money", "daily_bonus_title",
                                "panel_button", "ButtonReceive", "PanelEventBackground"})})},
        {"ui/Common/RatingPopup",
         join({{"Root"},
               under("Root//", {"TextTitle", "TextContent", "ButtonSubmit//Label",
                                "ButtonLater//Label", "Star1//SpriteFill", "Star2//SpriteFill",
                                "Star3//SpriteFill", "Star4//SpriteFill", "Star5//SpriteFill"})})},
        {"ui/Common/RatingPopupThank",
         {"Root", "Root//TextTitle", "Root//TextContent", "Root//ButtonOK"}},
        {"ui/Common/RewardPopup", {"Root", "Root//TextContent", "Root//ButtonGetGold/Label"}},
        {"ui/Common/SuggestUpdatePopup",
         {"Root", "Root//TextContent", "Root//ButtonUpdate//Label", "Root//ButtonLater//Label"}},
        {"ui/Common/DebugLayer",
         join({{"Root"},
               under("Root//", {"LayoutDebug", "ButtonLog", "ButtonClose", "ButtonCopy",
                                "ButtonClear", "ListViewLog"})})},
        {"ui/Common/CheatCardLayer",
         join({{"Root"},
               under("Root//", {"LayoutCheatCard", "LayoutCheatCombine", "ButtonClose",
                                "ButtonCard//TextIndex", "TextCheat", "TextUserId", "TextField",
                                "ButtonApply", "CheckBoxFirstMove", "ButtonCheatCard",
                                "ButtonClearCheat"})})},
        // The lobby and its boards.
        {"ui/LobbyScene/LobbyScene", join({{"Root", "timeline"},
                                           under("Root//", {"TopPanel",
                                                            "PanelBottom//TextVideoHint",
                                                            "PanelBottom//BMLabelTitle",
                                                            "ButtonSetting",
                                                            "ButtonRating",
                                                            "ButtonFreeGold//TextBMFreeGold",
                                                            "ButtonVideoBonusReward//TextBMMesage",
                                                            "ButtonVideoBonusReward//ImageBox",
                                                            "ButtonVideoBonusReward//ImageGlow0",
                                                            "ButtonVideoBonusReward//ImageGlow1",
                                                            "ButtonGameCenter//LabelGameCenter",
                                                            "ButtonGameCenter//ImageNotify",
                                                            "ButtonPromoteGame1//Label",
                                                            "ButtonPromoteGame1//SpriteGame",
                                                            "ButtonPromoteGame2//Label",
                                                            "ButtonPromoteGame2//SpriteGame",
                                                            "ButtonHelp",
                                                            "ButtonLeaderboard",
                                                            "ButtonLeaderboardShadow",
                                                            "ButtonMail//ImageNotify",
                                                            "ButtonShop//ImageNotify",
                                                            "ButtonHourlyBonus//PanelParticle",
                                                            "ButtonHourlyBonus//BMLabelMoney",
                                                            "ButtonHourlyBonus//BMLabelCountDown",
                                                            "ButtonHourlyBonus//BMLabelTitle",
                                                            "ButtonHourlyBonus//ImgGet",
                                                            "ButtonHourlyBonus//BMLabelGetNow",
                                                            "TextBMMoneyUser",
                                                            "PanelInfoUser//PanelAvatar",
                                                            "PanelInfoUser//TextBMNameUser",
                                                            "PanelInfoUser//TextLevel",
                                                            "PanelInfoUser//LevelSlider",
                                                            "PanelEventBackground",
                                                            "TopRight",
                                                            "TopCenter",
                                                            "TopLeft",
                                                            "BottomRight",
                                                            "BottomLeft",
                                                            "CenterRight"}),
                                           room("PanelRoom2"),
                                           room("PanelRoom4"),
                                           room("PanelRoomJackpot")})},
        {"ui/Common/LobbyShopTableBoard",
         {"Root", "Root//TextBMTitle", "Root//ListViewContent", "Root//ButtonClose"}},
        {"ui/Common/LobbyShopTableItem",
         join({{"Root"},
               under("Root//", {"ImageTable", "TextBMLucky", "ImageCheck", "ImageBoxCheck",
                                "ButtonBuy//TextBMPrice", "ButtonListView", "TextBMDescrible",
                                "TextBMDescribleCannotBuy", "ImageNotify"})})},
        {"ui/Common/LobbyTicketFlightBoard",
         join({{"Root"},
               betChooser(),
               under("Root//",
                     {"ButtonFlightNow", "TextBMFilghtNow", "TextLuckyPercent", "TextBMTitle",
                      "TextRuleTitle", "TextTableTitle", "PanelTouchTable//ImageTable",
                      "TextLuckyHint", "PanelLucky", "JackpotTitle"})})},
        {"ui/Common/ContinueToPlayConfirmPopup",
         join({{"Root"},
               betChooser(),
               under("Root//", {"ButtonContinue//Label", "ButtonQuit//Label"})})},
        {"ui/Common/LobbyUserInfoBoard",
         join({{"Root"},
               under("Root//PanelContent//",
                     {"TextUsername", "PanelAvatar", "ButtonConfirm", "ButtonSignOut//Label",
                      "ButtonSignIn", "LayoutPlayGameService", "TitleSigned", "TitleNotSign",
                      "SignedIn", "NotSigned"}),
               under("Root//",
                     {"ButtonClose", "ButtonEdit//Label", "TextTitle", "LabelTotalTitle",
                      "LabelTotalWinTitle", "LabelTotalWinRateTitle", "LabelTotal", "LabelTotalWin",
                      "LabelTotalWinRate", "LabelMoney", "LabelLevel"})})},
        {"ui/Common/LobbySettingBoard",
         join({{"Root"},
               under("Root//",
                     {"LabelTitle", "LabelLanguage", "LabelSound", "CheckBoxLanguageVN/Label",
                      "CheckBoxLanguageEN/Label", "CheckBoxSoundEffect/Label",
                      "CheckBoxSoundBackground/Label", "ButtonClose//Label",
                      "ButtonMoreGame//Label", "ButtonPolicy//Label", "ButtonShare//Label",
                      "ButtonRate//Label", "ButtonExit//Label", "TextVersion"})})},
        {"ui/Common/ChangeAvatarPopup",
         join({{"Root"},
               under("Root//",
                     {"PanelContent//PanelAvatar", "PanelContent//ButtonSave//Label",
                      "PanelContent//TextFieldName", "ButtonClose", "ButtonDevice//Label",
                      "LayoutRowTemplate//LayoutSlot1", "LayoutAvatarTemplate//LayoutAvatar",
                      "ListViewContent", "LabelTitle"}),
               {"?Root//LayoutAvatarTemplate//CheckBox"}})},
        {"ui/Common/LeaderboardPopup",
         join({{"Root"},
               under("Root//",
                     {"ButtonClose", "ButtonBillionaireClub//Label", "ButtonMillionaireClub//Label",
                      "ButtonLevelClub//Label", "TextHint", "TextTitle"})})},
        {"ui/Common/NewsPopup",
         join({{"Root"},
               under("Root//", {"panel_content", "ButtonClose", "page_view_content",
                                "panel_indicator", "image_indicator"}),
               under("Root//panel_content_app_ads//",
                     {"panel_left", "panel_right", "image_ads", "image_icon", "text_name",
                      "text_price", "ButtonAction", "text_action", "text_studio_name"})})},
        {"ui/Common/LobbyVideoRewardInforPopup",
         join(
             {{"Root", "timeline"},
              under("Root/",
                    {"PanelRewardInfo", "PanelMoney", "PanelLotteryAnim", "PanelEventBackground"}),
              under("Root//PanelRewardInfo//",
                    {"PanelContent", "ButtonClose", "PanelContent//PanelItem",
                     "PanelContent//PanelLottery", "PanelContent//ListViewContent", "LabelNotice1",
                     "LabelNotice2", "LabelNotice3", "LabelNotice4", "LabelNotice5", "LabelNotice6",
                     "PanelResetInfo//LabelResetNotice", "PanelResetInfo//LabelResetCountdown"}),
              {"Root//PanelMoney//TextBMMoneyUser"},
              under("Root//PanelLotteryAnim//", {"ImageBox", "PanelReward", "ImageBackground",
                                                 "LabelValue", "ButtonOpen", "LabelText"}),
              rewardRow("PanelItem"),
              rewardRow("PanelLottery")})},
        {"ui/Common/MailboxPopup",
         join({{"Root"},
               under("Root//", {"LabelTitle", "LabelEmpty", "ButtonClose", "ListViewContent"}),
               under("LayoutMailBoxItem//",
                     {"ButtonListView", "ButtonAction//Label", "ButtonClaim//Label", "ImageNotify",
                      "TextTitle", "TextContent", "ImageIcon", "PanelReward//LabelMoney",
                      "TextStartAt", "TextEndAt"})})},
        {"ui/Common/MailboxContentPopup",
         {"Root", "Root//TextTitle", "Root//TextContent", "Root//ButtonClose"}},
        {"ui/Common/GameCenterPopup",
         {"Root", "Root//LabelTitle", "Root//ButtonClose", "Root//ListViewContent"}},
        {"ui/Common/GameCenterItem",
         join({{"Root"},
               under("Root//", {"LayoutAvatar", "SpriteAvatar", "LabelName", "LabelPrice",
                                "BtnStatus", "LabelStatus", "ImageIconNew", "ButtonListView"})})},
        // The gameplay screen.
        {"ui/Common/MainUserInfoLayout", seat("Root")},
        {"ui/Common/UserInfoLayout", join({seat("Root"), seat("Root1")})},
        {"ui/GameplayScene/TienLen/MoneyBox",
         {"Root", "Root//Positive//TextMoney", "Root//Negative//TextMoney"}},
        {"ui/GameplayScene/TienLen/GPTLControlLayer",
         {"Root", "Root//LayoutContent", "Root//LayoutContent//PanelCards",
          "Root//LayoutContent/NodeMakerAnchorCards", "Root//ButtonFighting/Label",
          "Root//ButtonPass/Label", "Root//ButtonSort/Label", "Root//ButtonPass//ImageSuggestPass",
          "Root//LayoutNotify//TextNotify"}},
        {"ui/GameplayScene/TienLen/GPTLInterfaceLayer", interfaceLayer()},
        {"ui/GameplayScene/TableLayout/TableLayout1", {"Root", "Root/NodeTable"}},
        {"ui/Common/RuleDetails", ruleDetails()},
        {"ui/Common/TutorialLayout",
         {"Root", "Root//LayoutContent", "Root//PageViewContent", "Root//ButtonClose",
          "Root//ButtonMoveLeft", "Root//ButtonMoveRight", "Root//PanelButton/Button",
          "Root//PanelButton/Button/Label"}},
    };
    return table;
}

class LayoutFilesTest : public AssetSceneTest {
  protected:
    // Points the assets at the repository's own folder and loads its sprite sheets.
    std::string useShippedAssets() {
        const char* source = std::getenv("TL_TEST_SOURCE_DIR");
        const std::string assets = std::string(source ? source : ".") + "/assets";
        eng::FileUtils::getInstance()->setAssetRoot(assets);
        if (fs::is_directory(assets)) {
            for (const auto& entry : fs::recursive_directory_iterator(assets)) {
                if (entry.is_regular_file() && entry.path().extension() == ".plist") {
                    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                        fs::relative(entry.path(), assets).generic_string());
                }
            }
        }
        return assets;
    }
};

TEST_F(LayoutFilesTest, EveryShippedLayoutLoadsAndHoldsTheWidgetsItsScreensLookUp) {
    const std::string assets = useShippedAssets();
    const std::string extension = eng::ui::LayoutLoader::kExtension;
    std::size_t checked = 0;
    if (fs::is_directory(assets)) {
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            const std::string file = fs::relative(entry.path(), assets).generic_string();
            if (!entry.is_regular_file() || file.size() <= extension.size() ||
                file.compare(file.size() - extension.size(), extension.size(), extension) != 0) {
                continue;
            }
            const std::string layout = file.substr(0, file.size() - extension.size());
            auto found = screenLayouts().find(layout);
            const std::vector<std::string> missed =
                missing(layout, found == screenLayouts().end() ? Requirements{} : found->second);
            EXPECT_TRUE(missed.empty()) << layout << " lacks " << ::testing::PrintToString(missed);
            ++checked;
        }
    }
    RecordProperty("layouts_checked", static_cast<int>(checked));
}

TEST_F(LayoutFilesTest, TheCheckerFollowsChildDescendantAndParentStepsAndKnowsOptionalOnes) {
    writeAsset("ui/Common/Sample.layout.json",
               R"({"root": {"type": "Node", "children": [
                    {"type": "Layout", "name": "Root", "children": [
                      {"type": "Layout", "name": "LayoutContent", "children": [
                        {"type": "Slider", "name": "SliderBet"},
                        {"type": "Layout", "name": "PanelBetPoint", "children": [
                          {"type": "Text", "name": "Label"}]}]},
                      {"type": "Button", "name": "ButtonYes", "children": [
                        {"type": "TextBMFont", "name": "Label"}]}]},
                    {"type": "Layout", "name": "LayoutPass"}]},
                  "timeline": {"tracks": []}})");
    EXPECT_TRUE(missing("ui/Common/Sample",
                        {"Root", "Root//ButtonYes/Label", "Root//SliderBet/../PanelBetPoint/Label",
                         "LayoutPass", "?Root//Missing", "timeline"})
                    .empty());
    EXPECT_EQ(missing("ui/Common/Sample", {"Root/ButtonYes", "Root/SliderBet", "Root//Missing",
                                           "LayoutPass//Label", "Root/LayoutContent/Label"}),
              (std::vector<std::string>{"Root/SliderBet", "Root//Missing", "LayoutPass//Label",
                                        "Root/LayoutContent/Label"}));
    writeAsset("ui/Common/Still.layout.json", R"({"root": {"type": "Node"}})");
    EXPECT_EQ(missing("ui/Common/Still", {"timeline"}), (std::vector<std::string>{"timeline"}));
    EXPECT_EQ(missing("ui/Common/Absent", {"Root"}).size(), 1u);
    // Every entry of the table is a well-formed requirement.
    for (const auto& [layout, requirements] : screenLayouts()) {
        for (const std::string& requirement : requirements) {
            EXPECT_FALSE(requirement.empty()) << layout;
            EXPECT_EQ(requirement.find("///"), std::string::npos) << layout << ": " << requirement;
            EXPECT_NE(requirement.back(), '/') << layout << ": " << requirement;
        }
    }
}

}  // namespace
