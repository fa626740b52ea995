#pragma once

#include "client/interface_popup_board.h"
#include "core/json_helper.h"
#include "engine/ui/page_view.h"

namespace eng::ui {
class Layout;
class Widget;
}  // namespace eng::ui

// The news popup: cross-promotion pages of the developer's other apps in a page view with
// indicator dots, built from the news document (the asset "news.json" or the remote text
// "function_news_popup_data"). Each showing draws one number from 0 to 100; the entries whose
// slice of that range holds it become pages. The lobby shows it after the log-in reply, under the
// daily policy of the player model. For its first 4.25 s only a page's action button leaves it;
// then the close button appears and the back key and a tap outside close it too.
class NewsPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/NewsPopup";
    static constexpr const char* kRemoteKey = "function_news_popup_data";
    static constexpr const char* kDataFile = "news.json";
    // The page template, below "Root".
    static constexpr const char* kPageTemplate = "//panel_content_app_ads";
    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<NewsPopup>& widgetTable();

    // Decides whether to show, builds and attaches the popup; true when it was attached.
    static bool showNewsPopup(eng::Node* parent, bool resetCounters);

    NewsPopup();
    ~NewsPopup() override;
    bool init() override;
    void open() override;

    void initScreen();
    // Builds the pages of a parsed news document; true when at least one page was made.
    bool loadNews(const PoolDocument& news);
    void onButtonClick(eng::Ref* sender);
    void onPageViewEventCallback(eng::Ref* sender, eng::ui::PageView::EventType event);
    void updateIndicator();
    void onNewsItemAdsActionButtonCallback();

    eng::ui::PageView* getPageView() const { return _pageView; }
    eng::ui::Widget* getIndicatorPanel() const { return _panelIndicator; }

  private:
    static bool buildAndAttach(eng::Node* parent);

    eng::ui::Button* _buttonClose = nullptr;
    eng::Node* _panelContent = nullptr;
    eng::ui::Layout* _pageTemplate = nullptr;  // retained
    eng::ui::Widget* _panelIndicator = nullptr;
    eng::ui::Widget* _dotTemplate = nullptr;  // retained
    eng::ui::PageView* _pageView = nullptr;
};
