/*
 * Fills one cross-promotion page for NewsPopup and handles its action button. createNode clones
 * the popup's page template, has initWithData bind the widgets and fill in texts and pictures, and
 * only then sizes the page to the clone. Both pictures go through showPicture, which either starts
 * a download into a new sprite or loads a file into the existing widget. A tap on the action
 * button first runs the callback given by the popup, then logs the app and opens its store page.
 */
#include "lobby/news_ads_item.h"

#include "client/download_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "engine/sprite.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "lobby/board_widgets.h"
#include "lobby/news_popup.h"

NewsAdsItem* NewsAdsItem::createNode(eng::ui::Layout* pageTemplate, const std::string& picture,
                                     const std::string& icon, const std::string& gameName,
                                     const std::string& bundleId, const std::string& price,
                                     const std::string& logString, const std::string& link,
                                     const std::function<void()>& callback) {
    NewsAdsItem* page = eng::createNode<NewsAdsItem>();
    if (page == nullptr) {
        return nullptr;
    }
    // A null template, or one that is not a Layout, still yields a page, but one without content,
    // so getPageContent can return null.
    page->_content = pageTemplate ? dynamic_cast<eng::ui::Layout*>(pageTemplate->clone()) : nullptr;
    page->initWithData(picture, icon, gameName, bundleId, price, logString, link, callback);
    if (page->_content) {
        // NewsPopup::initScreen hides the template, so the copy is made visible here.
        page->_content->setVisible(true);
        page->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The page takes the clone's size before the clone is centred, because the centre is
        // worked out from the page.
        page->setContentSize(page->_content->getContentSize());
        page->_content->setPosition(BoardWidgets::centreOf(page));
        page->addChild(page->_content);
        eng::ui::Helper::doLayout(page->_content);
    }
    return page;
}

const eng::ui::WidgetTable<NewsAdsItem>& NewsAdsItem::widgetTable() {
    using Self = NewsAdsItem;
    // A page has no layout file of its own, so its widgets are looked up inside the popup's
    // layout, under "/Root//panel_content_app_ads". The table is built once and shared by every
    // page.
    static const eng::ui::WidgetTable<Self> table(
        {{NewsPopup::kLayout, std::string("/Root") + NewsPopup::kPageTemplate}},
        {{"//panel_left", &Self::_panelLeft},
         {"//panel_right", &Self::_panelRight},
         {"//image_ads", &Self::_imageAds},
         {"//image_icon", &Self::_imageIcon},
         {"//text_name", &Self::_textName},
         {"//text_price", &Self::_textPrice},
         {"//ButtonAction", &Self::_buttonAction},
         {"//text_action", &Self::_textAction},
         {"//text_studio_name", &Self::_textStudioName}});
    return table;
}

NewsAdsItem::~NewsAdsItem() = default;

bool NewsAdsItem::init() {
    return NewsItem::init();
}

void NewsAdsItem::initWithData(const std::string& picture, const std::string& icon,
                               const std::string& gameName, const std::string& bundleId,
                               const std::string& price, const std::string& logString,
                               const std::string& link, const std::function<void()>& callback) {
    // Binding comes first: the click handler, the texts and the pictures below all use the widget
    // pointers it fills in.
    widgetTable().bind(*this, _content);
    BoardWidgets::onClick(_buttonAction, [this](eng::Ref* sender) { onButtonClick(sender); });

    BoardWidgets::setText(
        _textStudioName,
        GameUtils::formatTemplate(text(text_id::kByDeveloper), {GameUtils::getDeveloperName()}));
    _bundleId = bundleId;
    _logString = logString;
    _link = link;
    BoardWidgets::setText(_textName, gameName);
    _downloadedPicture = showPicture(_imageAds, _panelLeft, picture);
    _downloadedIcon = showPicture(_imageIcon, _panelRight, icon);
    // An empty price, which is also what loadNews passes when the entry has none, shows the "free"
    // text.
    BoardWidgets::setText(_textPrice, price.empty() ? text(text_id::kFree) : price);
    BoardWidgets::setText(_textAction, text(text_id::kGet));
    _callback = callback;
}

// Returns the sprite that receives a download, or null when the picture is a local file or there
// is no panel to hold the sprite.
eng::Sprite* NewsAdsItem::showPicture(eng::ui::Widget* image, eng::Node* panel,
                                      const std::string& path) {
    if (GameUtils::validateURL(path)) {
        eng::Sprite* sprite = eng::Sprite::create();
        if (image) {
            // The sprite takes over the widget's anchor and position, and the widget is hidden so
            // that the two do not overlap.
            sprite->setAnchorPoint(image->getAnchorPoint());
            sprite->setPosition(image->getPosition());
            image->setVisible(false);
        }
        if (panel) {
            panel->addChild(sprite);
        }
        DownloadManager::getInstance()->downloadImage(
            sprite, path, kPlaceholder, BoardWidgets::sizeOf(image), nullptr, nullptr);
        // Without a panel the sprite has no parent here, so no pointer to it is handed back to be
        // stored.
        return panel ? sprite : nullptr;
    }
    if (image) {
        image->setVisible(true);
        if (auto* view = dynamic_cast<eng::ui::ImageView*>(image)) {
            view->loadTexture(path, eng::ui::TextureResType::LOCAL);
        }
    }
    return nullptr;
}

void NewsAdsItem::onButtonClick(eng::Ref*) {
    // The popup's callback closes the popup; the store is opened after that, by bundle id.
    if (_callback) {
        _callback();
    }
    Firebase::logOpenApp(_logString);
    CallToOtherLanguage::openAnotherAppInStore(_bundleId);
}
