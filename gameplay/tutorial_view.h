#pragma once

#include <vector>

#include "engine/layer.h"
#include "engine/ui/widget_table.h"

namespace eng::ui {
class Button;
class PageView;
class Widget;
}  // namespace eng::ui

// The help overlay of the gameplay screen: a full-window layer with a page view, one button per
// page along the bottom (captioned with the page's node name), left and right arrows and a close
// button. It opens with a short grow-and-fade and removes itself when closed (the close button or
// the back key, which it keeps from the scene beneath). Touches reach only its layout's widgets.
class TutorialView : public eng::Layer {
  public:
    static constexpr const char* kLayoutPath = "ui/Common/TutorialLayout";
    // The template of the page buttons, below "Root".
    static constexpr const char* kPageButton = "//PanelButton/Button";
    // The widgets the view takes from its layout, and those of a page button (a clone of the
    // template).
    struct PageButton {
        eng::Node* label = nullptr;
    };
    static const eng::ui::WidgetTable<TutorialView>& widgetTable();
    static const eng::ui::WidgetTable<PageButton>& pageButtonTable();
    static constexpr float kButtonGap = 15.0f;

    static TutorialView* create();
    TutorialView();
    ~TutorialView() override;

    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    void initLayout();
    // Replaces every page with the given layouts and builds their page buttons.
    void setContent(const std::vector<eng::ui::Widget*>& pages);
    // Sizes the page-button bar and places the buttons.
    void updateButtons();
    // Follows the page view's current page with the stored index and the arrows.
    void updateButtonMove();
    // Scrolls to the page and marks the page buttons.
    void selectButton(int page);
    void open();
    void close();

    void onPageViewEvent(eng::Ref* sender, int type);
    void onCloseButtonClick(eng::Ref* sender);
    void onButtonMovePage(eng::Ref* sender);
    void onButtonClick(eng::Ref* sender);

    eng::ui::PageView* getPageView() const { return pageView; }
    const std::vector<eng::ui::Widget*>& getPageButtons() const { return pageButtons; }
    int getCurrentPageIndex() const { return currentPageIndex; }

  private:
    int pageCount() const;
    // Every page button is enabled but the one of that page.
    void markButtons(int page);
    void playOpening();

    eng::Size size;
    eng::ui::Widget* root = nullptr;
    eng::ui::Widget* closeButton = nullptr;
    eng::ui::PageView* pageView = nullptr;
    eng::ui::Widget* leftButton = nullptr;
    eng::ui::Widget* rightButton = nullptr;
    eng::ui::Widget* content = nullptr;         // "LayoutContent"
    eng::ui::Widget* buttonBar = nullptr;       // "PanelButton"
    eng::ui::Widget* buttonTemplate = nullptr;  // its "Button", hidden
    std::vector<eng::ui::Widget*> pageButtons;  // children of "PanelButton", in page order
    int currentPageIndex = 0;
};
