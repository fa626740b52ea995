// The news popup's pages: the draw's slices of 0 to 100, which entries make a page (kind, the
// four needed members, usable pictures, local paths first), a page's texts, the indicator dots
// and their bright dot, the popup's own opening with the close button held back for 4 s, the
// action button closing it, and the showing rule while interstitials are not allowed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/download_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/base/random.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/page_view.h"
#include "lobby/news_ads_item.h"
#include "lobby/news_popup.h"
#include "lobby/support/lobby_fixture.h"

namespace {

using lobby_test::LobbyTest;
using State = InterfacePopupBoard::State;

constexpr const char* kPicture = "background/table/table_1.png";  // shipped picture files
constexpr const char* kIcon = "BotAvatar/1.png";

// One news entry: a valid cross-promotion page unless the members say otherwise (they come
// first, and of two members with one name the first counts).
std::string entry(const std::string& name, const std::string& members = "") {
    return "{" + (members.empty() ? "" : members + ", ") + R"("type": 0, "ads_image_path": ")" +
           kPicture + R"(", "icon_image_path": ")" + kIcon + R"(", "game_name": ")" + name +
           R"(", "bundle_id": "org.test.)" + name + R"("})";
}

std::string news(const std::vector<std::string>& entries) {
    std::string text = R"({"data": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += (i ? ", " : "") + entries[i];
    }
    return text + "]}";
}

class NewsPopupTest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        install<NewsPopup>(NEWS_POPUP);
    }
    // A popup filled with the document, not attached; null when it made no page.
    NewsPopup* load(const std::string& document) {
        NewsPopup* popup = BoardManager::createNewsPopup();
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr || !popup->loadNews(JsonHelper::parseStringToJson(document))) {
            return nullptr;
        }
        return popup;
    }
    static std::vector<std::string> names(const NewsPopup* popup) {
        std::vector<std::string> out;
        if (popup) {
            for (const eng::ui::Widget* page : popup->getPageView()->getItems()) {
                out.push_back(textOf(find(page, "text_name")));
            }
        }
        return out;
    }
};

TEST_F(NewsPopupTest, TheDrawPicksTheEntriesWhoseSliceHoldsIt) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        eng::seedSharedRandomEngine(seed);
        // Two halves: exactly one page each time (a draw of exactly 50 would give both).
        NewsPopup* halves = load(
            news({entry("A", R"("appear_ratio": 0.5)"), entry("B", R"("appear_ratio": 0.5)")}));
        ASSERT_NE(halves, nullptr) << seed;
        EXPECT_EQ(names(halves).size(), 1u) << seed;
        // Without a ratio an entry covers 100 points from its start: the first one always.
        EXPECT_EQ(names(load(news({entry("First"), entry("Second")}))),
                  std::vector<std::string>{"First"})
            << seed;
        // A slice past 100 is never drawn; a slice of 0 points only holds the draw 0.
        EXPECT_EQ(
            names(load(news({entry("Zero", R"("appear_ratio": 0)"), entry("All"), entry("Past")}))),
            std::vector<std::string>{"All"})
            << seed;
        // Ratios adding up to less than 1 may give no page at all.
        EXPECT_EQ(load(news({entry("Tiny", R"("appear_ratio": 0.0000001)"),
                             entry("Never", R"("appear_ratio": 0.5, "type": 1)")})),
                  nullptr)
            << seed;
    }
}

TEST_F(NewsPopupTest, OnlyCompletePagesOfKindZeroWithUsablePicturesAreMade) {
    const struct {
        const char* name;
        std::string members;
        bool made;
    } cases[] = {
        {"kind1", R"("type": 1)", false},
        {"nokind", R"("type": "0")", false},
        {"noname", R"("game_name": "")", false},
        {"nobundle", R"("bundle_id": "")", false},
        {"nopicture", R"("ads_image_path": "")", false},
        {"noicon", R"("icon_image_path": 5)", false},
        {"missingfile", R"("ads_image_path": "background/none.png")", false},
        // A local path replaces the other one, even a valid address.
        {"missinglocal",
         R"("ads_image_path": "http://127.0.0.1:1/p.png", "ads_image_local_path": "nope.png")",
         false},
        {"goodlocal",
         R"("ads_image_path": "", "ads_image_local_path": "background/table/table_2.png",
            "icon_image_local_path": "BotAvatar/2.png")",
         true},
        {"url", R"("icon_image_path": "http://127.0.0.1:1/icon.png")", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(news({entry(c.name, c.members)})) != nullptr, c.made) << c.name;
    }
}

TEST_F(NewsPopupTest, APageShowsItsAppAndTheLocalPictures) {
    NewsPopup* popup = load(news({entry("Phom", R"("price": "1,99 $")"), entry("Free")}));
    ASSERT_NE(popup, nullptr);
    const auto* page = dynamic_cast<NewsAdsItem*>(popup->getPageView()->getItem(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getBundleId(), "org.test.Phom");
    EXPECT_EQ(textOf(find(page, "text_name")), "Phom");
    EXPECT_EQ(textOf(find(page, "text_price")), "1,99 $");
    EXPECT_EQ(textOf(find(page, "text_action")), text(47));
    EXPECT_EQ(textOf(find(page, "text_studio_name")),
              GameUtils::formatTemplate(text(118), {GameUtils::getDeveloperName()}));
    auto* picture = find<eng::ui::ImageView>(page, "image_ads");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->getRenderFile().file, kPicture);
    EXPECT_EQ(picture->getRenderFile().type, eng::ui::TextureResType::LOCAL);
    EXPECT_EQ(find<eng::ui::ImageView>(page, "image_icon")->getRenderFile().file, kIcon);
    EXPECT_EQ(page->getDownloadedPicture(), nullptr);
    EXPECT_EQ(page->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(page->getContentSize(), page->getPageContent()->getContentSize());

    NewsPopup* free = load(news({entry("Free")}));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(textOf(find(free->getPageView()->getItem(0), "text_price")), text(46));
}

TEST_F(NewsPopupTest, AnAddressPictureGoesToADownloadedSpriteBesideTheHiddenImage) {
    NewsPopup* popup =
        load(news({entry("Web", R"("ads_image_path": "http://127.0.0.1:1/a.png")")}));
    ASSERT_NE(popup, nullptr);
    const auto* page = dynamic_cast<NewsAdsItem*>(popup->getPageView()->getItem(0));
    ASSERT_NE(page, nullptr);
    eng::Node* image = find(page, "image_ads");
    EXPECT_FALSE(image->isVisible());
    eng::Sprite* sprite = page->getDownloadedPicture();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), find(page, "panel_left"));
    EXPECT_EQ(sprite->getPosition(), image->getPosition());
    EXPECT_EQ(sprite->getSpriteFrame(), eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                            NewsAdsItem::kPlaceholder));
    DownloadManager::destroyInstance();
}

TEST_F(NewsPopupTest, DotsSitSideBySideAndTheShownPageHasTheBrightOne) {
    NewsPopup* popup =
        load(news({entry("A", R"("appear_ratio": 0)"), entry("B", R"("appear_ratio": 0)"),
                   entry("C", R"("appear_ratio": 0)"), entry("D")}));
    // With the draw above 0 only D shows; a draw of 0 itself is too rare to matter here.
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getIndicatorPanel()->isVisible());  // one dot: no indicator
    EXPECT_EQ(popup->getIndicatorPanel()->getContentSize().width, 0.0f);

    NewsPopup* three = load(news(
        {entry("A"), entry("B", R"("appear_ratio": -1)"), entry("C", R"("appear_ratio": 2)")}));
    // A covers 0..100, B 100..0 (none), C 0..200: two pages whatever the draw.
    ASSERT_NE(three, nullptr);
    eng::ui::Widget* dots = three->getIndicatorPanel();
    ASSERT_EQ(dots->getChildrenCount(), 2u);
    const eng::Node* first = dots->getChildren()[0];
    const eng::Node* second = dots->getChildren()[1];
    const float width = first->getContentSize().width;
    EXPECT_EQ(first->getPosition(), eng::Vec2(0, width / 2));
    EXPECT_EQ(second->getPosition(), eng::Vec2(width + 2, width / 2));
    EXPECT_EQ(dots->getContentSize().width, width + 2);
    EXPECT_TRUE(dots->isVisible());
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(second->getOpacity(), 100);
    three->getPageView()->setCurrentPageIndex(1);
    three->onPageViewEventCallback(three->getPageView(), eng::ui::PageView::EventType::TURNING);
    EXPECT_EQ(first->getOpacity(), 100);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(names(three), (std::vector<std::string>{"A", "C"}));
}

TEST_F(NewsPopupTest, OpensGrowingTheCloseButtonAndTheBackKeyWaitFourSeconds) {
    NewsPopup* popup = load(news({entry("A")}));
    ASSERT_NE(popup, nullptr);
    popup->attach(scene, 300);
    EXPECT_EQ(popup->getState(), State::OPEN);
    EXPECT_EQ(popup->getScale(), 0.0f);
    eng::Node* close = find(popup, "ButtonClose");
    EXPECT_FALSE(close->isVisible());
    runFor(1.0);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    back();
    tapAt(eng::Vec2(5, 5));
    EXPECT_EQ(popup->getState(), State::OPEN);
    runFor(3.1);  // 4.1 s: the button shows, fading in
    EXPECT_TRUE(close->isVisible());
    back();
    EXPECT_EQ(popup->getState(), State::OPEN);
    runFor(0.2);
    popup->retain();
    back();
    EXPECT_EQ(popup->getState(), State::CLOSED);
    runFor(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(NewsPopupTest, ThePageActionClosesThePopupAtOnceAndTheCloseButtonAfterItAppears) {
    NewsPopup* popup = load(news({entry("A")}));
    ASSERT_NE(popup, nullptr);
    popup->attach(scene, 300);
    runFor(1.0);
    takeSounds(SoundEvent::BUTTON_CLICK);
    tap(find(popup->getPageView()->getItem(0), "ButtonAction"));
    EXPECT_EQ(popup->getState(), State::CLOSED);
    EXPECT_EQ(takeSounds(SoundEvent::BUTTON_CLICK), 0);  // the action button has no click sound
    runFor(0.2);

    NewsPopup* other = load(news({entry("B")}));
    ASSERT_NE(other, nullptr);
    other->attach(scene, 300);
    runFor(4.5);
    other->retain();
    tap(find(other, "ButtonClose"));
    EXPECT_EQ(takeSounds(SoundEvent::BUTTON_CLICK), 1);
    EXPECT_EQ(other->getState(), State::CLOSED);
    other->release();
}

TEST_F(NewsPopupTest, NeverShowsWhileInterstitialsAreNotAllowedOrWithoutTheHost) {
    writeData("news.json", news({entry("A")}));
    UserData::getInstance()->setInterferingAdsEnable(false);
    EXPECT_FALSE(NewsPopup::showNewsPopup(scene, false));
    EXPECT_FALSE(NewsPopup::showNewsPopup(scene, true));
    // Allowed, but the remote switch of the news popup cannot be read: its default is off.
    UserData::getInstance()->setInterferingAdsEnable(true);
    EXPECT_FALSE(NewsPopup::showNewsPopup(scene, false));
    EXPECT_EQ(scene->getChildByTag(NEWS_POPUP), nullptr);
}

}  // namespace
