/*
 * Decides whether the news popup may appear, builds its pages from a JSON document and runs it on
 * screen. showNewsPopup applies the player's settings and counters, then buildAndAttach parses the
 * document, creates the popup, lets loadNews add the pages and attaches it only if at least one
 * was made. Pages and indicator dots are clones of two templates that initScreen takes out of the
 * layout, so it has to run before loadNews. Each page and its dot share a tag, which
 * updateIndicator uses to highlight the current one. open keeps the ways of closing locked until
 * its timers have run.
 */
#include "lobby/news_popup.h"

#include <string>

#include "client/board_manager.h"
#include "client/sound_manager.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/base/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "lobby/news_ads_item.h"

namespace {

// A picture a page can show: a URL to download or a file that exists.
bool usablePicture(const std::string& path) {
    return GameUtils::validateURL(path) || eng::FileUtils::getInstance()->isFileExist(path);
}

// The local path wins; the remote one is read only when the local one is missing or empty. With
// neither, the result is empty and loadNews skips the entry.
std::string pathOf(const PoolValue& entry, const char* remote, const char* local) {
    const std::string localPath = JsonHelper::getString(entry, local, "");
    return localPath.empty() ? JsonHelper::getString(entry, remote, "") : localPath;
}

}  // namespace

// Players with these ads switched off never get past the first check. With resetCounters false,
// the daily check alone decides and the show counter is left alone here. With it true, the counter
// is reset before the check and updated after it, even when nothing was shown.
bool NewsPopup::showNewsPopup(eng::Node* parent, bool resetCounters) {
    UserData* user = UserData::getInstance();
    if (!user->isEnableInterferingAds()) {
        return false;
    }
    user->updateNewsFunctionVersion();
    if (!resetCounters) {
        return user->shouldShowDailyNews(s_versionCode) && buildAndAttach(parent);
    }
    user->resetNewsShowCounter();
    bool shown = false;
    if (user->shouldShowDailyNews(s_versionCode)) {
        shown = buildAndAttach(parent);
    }
    user->updateNewsShowCounter(s_versionCode);
    return shown;
}

bool NewsPopup::buildAndAttach(eng::Node* parent) {
    const PoolDocument news =
        JsonHelper::parseStringToJson(RemoteConfig::getStringData(kRemoteKey, kDataFile));
    const PoolValue& data = JsonHelper::getValue(news, "data");
    // A missing or empty list ends the attempt before a popup is created.
    if (!data.IsArray() || data.Empty()) {
        return false;
    }
    NewsPopup* popup = BoardManager::createNewsPopup();
    // The order matters: loadNews runs only on an existing popup with a parent to attach to, and a
    // popup without pages is never attached.
    if (popup == nullptr || parent == nullptr || !popup->loadNews(news)) {
        return false;
    }
    popup->attach(parent, 300);
    return true;
}

NewsPopup::NewsPopup() {
    // Both ways out stay locked until the delayed callback in open switches them on.
    closeOnBackKey = false;
    closeOnTouchOutside = false;
}

NewsPopup::~NewsPopup() {
    // Balances the retain calls made in initScreen.
    eng::safeRelease(_pageTemplate);
    eng::safeRelease(_dotTemplate);
}

bool NewsPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<NewsPopup>& NewsPopup::widgetTable() {
    using Self = NewsPopup;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//panel_content", &Self::_panelContent},
                                                   {"//ButtonClose", &Self::_buttonClose},
                                                   {"//page_view_content", &Self::_pageView},
                                                   {"//panel_indicator", &Self::_panelIndicator},
                                                   {"//image_indicator", &Self::_dotTemplate},
                                                   {kPageTemplate, &Self::_pageTemplate}});
    return table;
}

// Binds the layout, connects the events and detaches the two templates so that loadNews can clone
// them.
void NewsPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE, 300);
    if (_panelContent) {
        const float width = content->getContentSize().width;
        // The panel shrinks to fit content narrower than 960 and is never enlarged: a width of 768
        // gives a scale of 0.8, a width of 1200 gives 1.
        _panelContent->setScale(width < 960.0f ? width / 960.0f : 1.0f);
    }
    if (auto* close = _buttonClose) {
        close->setPressedActionEnabled(true);
        close->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
    }
    if (_pageView) {
        _pageView->addEventListener([this](eng::Ref* sender, eng::ui::PageView::EventType event) {
            onPageViewEventCallback(sender, event);
        });
    }
    if (eng::ui::Widget* dot = _dotTemplate) {
        dot->setVisible(false);
        // The retain must come before the removal, since the parent's reference goes away with it
        // and the member would be left pointing at a freed widget. The page template below is
        // handled the same way.
        dot->retain();
        dot->removeFromParentAndCleanup(false);
    }
    if (eng::ui::Layout* page = _pageTemplate) {
        page->setVisible(false);
        page->retain();
        page->removeFromParentAndCleanup(false);
    }
}

// Makes one draw for the whole document and walks the entries as neighbouring slices of the 0 to
// 100 range. An entry becomes a page only if its slice holds the draw, its type is 0, its name and
// bundle id are set and both pictures are usable.
bool NewsPopup::loadNews(const PoolDocument& news) {
    const PoolValue& data = JsonHelper::getValue(news, "data");
    const double draw = GameUtils::randomDoubleInRange(0.0, 100.0);
    double low = 0.0;
    int pages = 0;
    if (data.IsArray()) {
        for (const PoolValue& entry : data.GetArray()) {
            // The ratio is a fraction, and slices follow one another in document order. Ratios 0.3
            // and 0.7 give 0 to 30 and 30 to 100, so a draw of 45 picks the second entry. Without
            // a ratio an entry spans a full 100.
            const double high = low + JsonHelper::getDouble(entry, "appear_ratio", 1.0f) * 100.0;
            if (low <= draw && draw <= high && JsonHelper::getInt(entry, "type", -1) == 0) {
                const std::string picture = pathOf(entry, "ads_image_path", "ads_image_local_path");
                const std::string icon = pathOf(entry, "icon_image_path", "icon_image_local_path");
                const std::string name = JsonHelper::getString(entry, "game_name", "");
                const std::string bundle = JsonHelper::getString(entry, "bundle_id", "");
                if (!picture.empty() && !icon.empty() && !name.empty() && !bundle.empty() &&
                    usablePicture(picture) && usablePicture(icon) && _pageView) {
                    NewsAdsItem* page = NewsAdsItem::createNode(
                        _pageTemplate, picture, icon, name, bundle,
                        JsonHelper::getString(entry, "price", ""),
                        JsonHelper::getString(entry, "firebase_log_string", ""),
                        JsonHelper::getString(entry, "link", ""),
                        [this] { onNewsItemAdsActionButtonCallback(); });
                    if (page) {
                        // Tags count the pages actually made, not the entries read, and the dot
                        // below gets the same number.
                        page->setTag(pages);
                        _pageView->addPage(page);
                        if (_dotTemplate && _panelIndicator) {
                            eng::ui::Widget* dot = _dotTemplate->clone();
                            dot->setVisible(true);
                            dot->setTag(pages);
                            _panelIndicator->addChild(dot);
                        }
                        ++pages;
                    }
                }
            }
            // Skipped entries move the range on too, so a draw that lands on an unusable entry
            // does not pass to the next one.
            low = high;
        }
    }

    if (_panelIndicator) {
        // Places the dots in a row with a gap of 2: dots 10 wide sit at x 0, 12 and 24. The first
        // one adds no step.
        float x = 0.0f;
        bool first = true;
        for (eng::Node* dot : _panelIndicator->getChildren()) {
            const float width = dot->getContentSize().width;
            if (!first) {
                x += width + 2.0f;
            }
            first = false;
            dot->setPosition(x, width * 0.5f);
        }
        _panelIndicator->setContentSize(eng::Size(x, _panelIndicator->getContentSize().height));
    }
    // Sets the first highlight, as the page view's event updates it only when a page is turned.
    updateIndicator();
    return pages > 0;
}

// The popup waits 0.75 s and then grows from nothing in 0.25 s. The close button has its own
// timer, started at the same moment.
void NewsPopup::open() {
    setScale(0.0f);
    runAction(eng::Sequence::create({eng::DelayTime::create(0.75f),
                                     eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 1.0f))}));
    if (auto* close = _buttonClose) {
        close->setVisible(false);
        close->setOpacity(0);
        close->setTouchEnabled(false);
        close->runAction(
            eng::Sequence::create({eng::DelayTime::create(4.0f), eng::Show::create(),
                                   eng::FadeIn::create(0.25f), eng::CallFunc::create([this, close] {
                                       close->setTouchEnabled(true);
                                       closeOnBackKey = true;
                                       closeOnTouchOutside = true;
                                   })}));
    } else {
        // Without a close button the popup itself runs the timer, with 4.25 s matching the 4 s
        // wait plus the 0.25 s fade of the other branch.
        runAction(
            eng::Sequence::create({eng::DelayTime::create(4.25f), eng::CallFunc::create([this] {
                                       closeOnBackKey = true;
                                       closeOnTouchOutside = true;
                                   })}));
    }
    // The state becomes OPEN at once, while the animations are still to run.
    state = State::OPEN;
}

void NewsPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender != nullptr && sender == _buttonClose) {
        close(false);
    }
}

void NewsPopup::onPageViewEventCallback(eng::Ref* sender, eng::ui::PageView::EventType event) {
    if (sender == _pageView && event == eng::ui::PageView::EventType::TURNING) {
        updateIndicator();
    }
}

void NewsPopup::updateIndicator() {
    if (_panelIndicator == nullptr) {
        return;
    }
    // A single page needs no indicator, so the panel is hidden for fewer than two dots.
    if (_panelIndicator->getChildrenCount() < 2) {
        _panelIndicator->setVisible(false);
        return;
    }
    _panelIndicator->setVisible(true);
    eng::ui::Widget* page =
        _pageView ? _pageView->getItem(_pageView->getCurrentPageIndex()) : nullptr;
    if (page == nullptr) {
        _panelIndicator->setVisible(false);
        return;
    }
    for (eng::Node* dot : _panelIndicator->getChildren()) {
        // The dot whose tag equals that of the current page is fully opaque; the others are dimmed
        // to 100 of 255.
        dot->setOpacity(dot->getTag() == page->getTag() ? 255 : 100);
    }
}

void NewsPopup::onNewsItemAdsActionButtonCallback() {
    close(false);
}
