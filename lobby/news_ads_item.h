#pragma once

#include <functional>
#include <string>

#include "engine/ui/widget_table.h"
#include "lobby/news_item.h"

namespace eng {
class Sprite;
namespace ui {
class Widget;
}  // namespace ui
}  // namespace eng

// A cross-promotion page of the news popup: a large picture and the app's icon (each a URL,
// downloaded, or a file path), its name, price and studio line, and an action button that
// closes the popup and opens the app's store page.
class NewsAdsItem : public NewsItem {
  public:
    static constexpr const char* kPlaceholder = "ui/ImageGameIcon/ic_default.png";

    // A new page (autoreleased) whose content is a clone of the page template.
    static NewsAdsItem* createNode(eng::ui::Layout* pageTemplate, const std::string& picture,
                                   const std::string& icon, const std::string& gameName,
                                   const std::string& bundleId, const std::string& price,
                                   const std::string& logString, const std::string& link,
                                   const std::function<void()>& callback);

    ~NewsAdsItem() override;
    bool init() override;
    // The widgets of a page (a clone of the popup's page template).
    static const eng::ui::WidgetTable<NewsAdsItem>& widgetTable();

    // Fills a page whose content is set.
    void initWithData(const std::string& picture, const std::string& icon,
                      const std::string& gameName, const std::string& bundleId,
                      const std::string& price, const std::string& logString,
                      const std::string& link, const std::function<void()>& callback);
    void onButtonClick(eng::Ref* sender);

    eng::ui::Layout* getPageContent() const { return _content; }
    const std::string& getBundleId() const { return _bundleId; }
    const std::string& getLink() const { return _link; }
    eng::Sprite* getDownloadedPicture() const { return _downloadedPicture; }
    eng::Sprite* getDownloadedIcon() const { return _downloadedIcon; }

  private:
    // Shows a picture in an image widget, or through a downloaded sprite beside it.
    eng::Sprite* showPicture(eng::ui::Widget* image, eng::Node* panel, const std::string& path);

    eng::ui::Layout* _content = nullptr;
    eng::ui::Widget* _imageAds = nullptr;
    eng::ui::Widget* _imageIcon = nullptr;
    eng::Node* _textName = nullptr;
    eng::Node* _textPrice = nullptr;
    eng::ui::Widget* _buttonAction = nullptr;
    eng::Node* _textAction = nullptr;
    eng::Node* _panelLeft = nullptr;
    eng::Node* _panelRight = nullptr;
    eng::Node* _textStudioName = nullptr;
    eng::Sprite* _downloadedPicture = nullptr;
    eng::Sprite* _downloadedIcon = nullptr;
    std::function<void()> _callback;
    std::string _bundleId;
    std::string _logString;
    std::string _link;
};
