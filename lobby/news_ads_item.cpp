#include "lobby/news_ads_item.h"

#include "client/download_manager.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "engine/sprite.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "lobby/board_widgets.h"

NewsAdsItem* NewsAdsItem::createNode(eng::ui::Layout* pageTemplate, const std::string& picture,
                                     const std::string& icon, const std::string& gameName,
                                     const std::string& bundleId, const std::string& price,
                                     const std::string& logString, const std::string& link,
                                     const std::function<void()>& callback) {
    NewsAdsItem* page = eng::createNode<NewsAdsItem>();
    if (page == nullptr) {
        return nullptr;
    }
    page->_content = pageTemplate ? dynamic_cast<eng::ui::Layout*>(pageTemplate->clone()) : nullptr;
    page->initWithData(picture, icon, gameName, bundleId, price, logString, link, callback);
    if (page->_content) {
        page->_content->setVisible(true);
        page->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        page->setContentSize(page->_content->getContentSize());
        page->_content->setPosition(BoardWidgets::centreOf(page));
        page->addChild(page->_content);
        eng::ui::Helper::doLayout(page->_content);
    }
    return page;
}

NewsAdsItem::~NewsAdsItem() = default;

bool NewsAdsItem::init() {
    return NewsItem::init();
}

void NewsAdsItem::initWithData(const std::string& picture, const std::string& icon,
                               const std::string& gameName, const std::string& bundleId,
                               const std::string& price, const std::string& logString,
                               const std::string& link, const std::function<void()>& callback) {
    using W = eng::ui::Widget;
    eng::Node* panelLeft = BoardWidgets::below(_content, "panel_left");
    eng::Node* panelRight = BoardWidgets::below(_content, "panel_right");
    _imageAds = BoardWidgets::below<W>(_content, "image_ads");
    _imageIcon = BoardWidgets::below<W>(_content, "image_icon");
    _textName = BoardWidgets::below(_content, "text_name");
    _textPrice = BoardWidgets::below(_content, "text_price");
    _buttonAction = BoardWidgets::below<W>(_content, "ButtonAction");
    BoardWidgets::onClick(_buttonAction, [this](eng::Ref* sender) { onButtonClick(sender); });
    _textAction = BoardWidgets::below(_content, "text_action");

    const TextManager* texts = TextManager::getInstance();
    BoardWidgets::setText(
        BoardWidgets::below(_content, "text_studio_name"),
        GameUtils::formatTemplate(texts->getTextById(118), {GameUtils::getDeveloperName()}));
    _bundleId = bundleId;
    _logString = logString;
    _link = link;
    BoardWidgets::setText(_textName, gameName);
    _downloadedPicture = showPicture(_imageAds, panelLeft, picture);
    _downloadedIcon = showPicture(_imageIcon, panelRight, icon);
    BoardWidgets::setText(_textPrice, price.empty() ? texts->getTextById(46) : price);
    BoardWidgets::setText(_textAction, texts->getTextById(47));
    _callback = callback;
}

eng::Sprite* NewsAdsItem::showPicture(eng::ui::Widget* image, eng::Node* panel,
                                      const std::string& path) {
    if (GameUtils::validateURL(path)) {
        eng::Sprite* sprite = eng::Sprite::create();
        if (image) {
            sprite->setAnchorPoint(image->getAnchorPoint());
            sprite->setPosition(image->getPosition());
            image->setVisible(false);
        }
        if (panel) {
            panel->addChild(sprite);
        }
        DownloadManager::getInstance()->downloadImage(
            sprite, path, kPlaceholder, BoardWidgets::sizeOf(image), nullptr, nullptr);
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
    if (_callback) {
        _callback();
    }
    Firebase::logOpenApp(_logString);
    CallToOtherLanguage::openAnotherAppInStore(_bundleId);
}
