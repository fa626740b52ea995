/*
 * Shows a set of pages with a row of page buttons, two arrows and a close button, built from a
 * loaded layout. The layout is bound once during init; setContent then fills in the pages and
 * clones one button per page. Buttons, arrows and swipes all end in a scroll of the page view,
 * whose current index decides which arrows show. The index last seen is kept, and the per-frame
 * update compares it with the page view to catch changes. Closing fades the root out before the
 * view leaves its parent.
 */
#include "gameplay/tutorial_view.h"

#include <cmath>
#include <string>

#include "client/client_globals.h"
#include "client/screen_fit.h"
#include "client/sound_manager.h"
#include "client/widget_helper.h"
#include "core/app_globals.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/page_view.h"

namespace {

using eng::Vec2;
using eng::ui::Widget;

void playClick() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

}  // namespace

const eng::ui::WidgetTable<TutorialView>& TutorialView::widgetTable() {
    using Self = TutorialView;
    static const eng::ui::WidgetTable<Self> table({{kLayoutPath, "/Root"}},
                                                  {{"//LayoutContent", &Self::content},
                                                   {"//PageViewContent", &Self::pageView},
                                                   {"//ButtonClose", &Self::closeButton},
                                                   {"//ButtonMoveLeft", &Self::leftButton},
                                                   {"//ButtonMoveRight", &Self::rightButton},
                                                   {"//PanelButton", &Self::buttonBar},
                                                   {kPageButton, &Self::buttonTemplate}});
    return table;
}

// The paths here start at the template button, so the same table can be bound to each clone and
// find that clone's own label.
const eng::ui::WidgetTable<TutorialView::PageButton>& TutorialView::pageButtonTable() {
    static const eng::ui::WidgetTable<PageButton> table(
        {{kLayoutPath, std::string("/Root") + kPageButton}}, {{"/Label", &PageButton::label}});
    return table;
}

TutorialView* TutorialView::create() {
    return eng::createNode<TutorialView>();
}

TutorialView::TutorialView() = default;
TutorialView::~TutorialView() = default;

bool TutorialView::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    initLayout();
    return true;
}

void TutorialView::initLayout() {
    setKeyboardEnabled(true);
    size = eng::Director::getInstance()->getWinSize();
    setContentSize(size);

    root = dynamic_cast<Widget*>(eng::ui::LayoutLoader::loadRoot(kLayoutPath).root);
    if (root) {
        root->setContentSize(size);
        root->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        root->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        addChild(root);
        eng::ui::Helper::doLayout(root);
    }
    widgetTable().bind(*this, root);

    if (s_enableSafeArea) {
        widenForSafeArea(content);
    }
    // The layout has to be settled first, because stretchForScale computes the new margins from
    // the size the panel has at that moment.
    eng::ui::Helper::doLayout(this);
    if (isNarrowScreen(s_resolution_ratio) && content) {
        stretchForScale(content, size, screenFitScale(s_resolution_ratio));
        eng::ui::Helper::doLayout(content);
    }
    if (root) {
        eng::ui::Helper::doLayout(root);
    }

    eng::ui::Widget::enableDpadNavigation(true);
    if (pageView) {
        pageView->setSwallowTouches(true);
        pageView->addEventListener([this](eng::Ref* sender, eng::ui::PageView::EventType type) {
            onPageViewEvent(sender, static_cast<int>(type));
        });
        eng::ui::Helper::doLayout(pageView);
    }

    if (closeButton) {
        closeButton->addClickEventListener(
            [this](eng::Ref* sender) { onCloseButtonClick(sender); });
    }
    // Both arrows share one handler, which tells them apart by comparing the sender with the bound
    // widgets.
    for (Widget* arrow : {leftButton, rightButton}) {
        if (arrow) {
            arrow->addClickEventListener([this](eng::Ref* sender) { onButtonMovePage(sender); });
        }
    }

    // The template serves only as a source for clones. They are made visible one by one in
    // updateButtons, once they have a position.
    if (buttonTemplate) {
        buttonTemplate->setVisible(false);
    }
    eng::ui::Helper::doLayout(this);
}

int TutorialView::pageCount() const {
    return pageView ? static_cast<int>(pageView->getItems().size()) : 0;
}

// Re-reads the index from the page view. With three pages, index 0 hides the left arrow and index
// 2 hides the right one, as 2 + 1 is not below 3; with no pages and index 0 both are hidden.
void TutorialView::updateButtonMove() {
    currentPageIndex = pageView ? pageView->getCurrentPageIndex() : 0;
    if (leftButton) {
        leftButton->setVisible(currentPageIndex > 0);
    }
    if (rightButton) {
        rightButton->setVisible(currentPageIndex + 1 < pageCount());
    }
}

// The button of the given page is disabled, which marks it as current and keeps it from being
// pressed again; the others are enabled.
void TutorialView::markButtons(int page) {
    for (Widget* button : pageButtons) {
        button->setEnabled(button->getTag() != page);
    }
}

void TutorialView::selectButton(int page) {
    if (pageView) {
        pageView->scrollToPage(page);
    }
    markButtons(page);
}

// Replaces the former pages and their buttons. Null entries are skipped, and each page's name
// becomes its button's caption, so pages must be named before they are passed in. Without a
// template button the pages are still added, but get no buttons.
void TutorialView::setContent(const std::vector<Widget*>& pages) {
    if (!pageView) {
        return;
    }
    pageView->removeAllPages();
    for (Widget* button : pageButtons) {
        button->removeFromParent();
    }
    pageButtons.clear();
    Widget* bar = buttonBar;
    Widget* templateButton = buttonTemplate;
    for (Widget* page : pages) {
        if (!page) {
            continue;
        }
        pageView->addPage(page);
        if (!templateButton) {
            continue;
        }
        Widget* button = templateButton->clone();
        // The tag is the page's index in the page view, not in the given list. For a list of A,
        // null, B, the button of B gets tag 1, which is what scrollToPage and markButtons expect.
        button->setTag(static_cast<int>(pageView->getItems().size()) - 1);
        PageButton widgets;
        pageButtonTable().bind(widgets, button);
        widget_helper::setText(widgets.label, page->getName());
        bar->addChild(button);
        pageButtons.push_back(button);
        button->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
    }
    const int current = pageView->getCurrentPageIndex();
    pageView->scrollToPage(current);
    markButtons(current);
    updateButtons();
    eng::ui::Helper::doLayout(this);
    // The view is on the screen before it has pages: the arrows follow the new pages at once.
    updateButtonMove();
}

void TutorialView::updateButtons() {
    Widget* bar = buttonBar;
    eng::Node* templateButton = buttonTemplate;
    if (!bar || !templateButton) {
        return;
    }
    const float count = static_cast<float>(pageButtons.size());
    const float width = templateButton->getContentSize().width;
    // The bar is as wide as the buttons plus the gaps between them: three buttons of width 100
    // need 300 plus two gaps, as the gap after the last one is taken off again.
    bar->setContentSize(eng::Size(std::trunc(count * width + kButtonGap * count - kButtonGap),
                                  bar->getContentSize().height));
    eng::ui::Helper::doLayout(bar);
    for (std::size_t i = 0; i < pageButtons.size(); ++i) {
        Widget* button = pageButtons[i];
        const float own = button->getContentSize().width;
        const float index = static_cast<float>(i);
        // Each button is offset by the widths and gaps before it plus half its own width. At width
        // 100, the third one sits at 250 plus two gaps.
        button->setPositionX(index * own + kButtonGap * index + own / 2.0f);
        button->setVisible(true);
    }
}

void TutorialView::playOpening() {
    if (!root) {
        return;
    }
    root->setScale(0.75f);
    // Stops an opening or closing animation still running, so that it cannot work against the new
    // one.
    root->stopAllActions();
    root->setOpacity(0);
    root->runAction(
        eng::Spawn::create({eng::FadeIn::create(0.2f), eng::ScaleTo::create(0.1f, 1.0f)}));
}

void TutorialView::onEnter() {
    eng::Layer::onEnter();
    scheduleUpdate();
    updateButtonMove();
    playOpening();
}

void TutorialView::open() {
    playOpening();
}

// Catches page changes that reached the page view without an arrow update, such as the scroll
// started by a page button. Comparing the index first avoids touching the arrows on frames where
// nothing changed.
void TutorialView::update(float) {
    if (pageView && pageView->getCurrentPageIndex() != currentPageIndex) {
        updateButtonMove();
    }
}

// The view stays in its parent for the 0.1 s of the fade, and the removal is the last step of the
// sequence. Without a root there is nothing to animate, so it leaves at once.
void TutorialView::close() {
    if (!root) {
        removeFromParent();
        return;
    }
    root->stopAllActions();
    root->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::ScaleBy::create(0.1f, 0.95f), eng::FadeOut::create(0.1f)}),
         eng::CallFunc::create([this] { removeFromParent(); })}));
}

void TutorialView::onPageViewEvent(eng::Ref*, int type) {
    if (type != static_cast<int>(eng::ui::PageView::EventType::TURNING)) {
        return;
    }
    // The stored index must be refreshed first, since the next line uses it to choose the button
    // to mark.
    updateButtonMove();
    selectButton(currentPageIndex);
}

void TutorialView::onButtonMovePage(eng::Ref* sender) {
    // Kept in a local because updateButtonMove overwrites the member, while the target page must
    // still be counted from where the press began. From page 1 the left arrow leads to 0 and the
    // right one to 2, if there is a page 2.
    const int page = currentPageIndex;
    if (sender && sender == leftButton && page > 0) {
        if (pageView) {
            pageView->scrollToPage(page - 1);
        }
        updateButtonMove();
        markButtons(page - 1);
    } else if (sender && sender == rightButton && page + 1 < pageCount()) {
        if (pageView) {
            pageView->scrollToPage(page + 1);
        }
        updateButtonMove();
        markButtons(page + 1);
    }
    updateButtonMove();
    playClick();
}

void TutorialView::onButtonClick(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) {
        return;
    }
    // The tag set in setContent is the page index, so no search through the button list is needed.
    selectButton(button->getTag());
    playClick();
}

void TutorialView::onCloseButtonClick(eng::Ref*) {
    playClick();
    close();
}

void TutorialView::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key != eng::KeyCode::KEY_BACK) {
        return;
    }
    playClick();
    close();
    // The back key has been used up here, so the event is kept from listeners further along.
    if (event) {
        event->stopPropagation();
    }
}

// Declines the touch, so the layer itself takes no part in the gesture and the handlers below stay
// empty.
bool TutorialView::onTouchBegan(eng::Touch*, eng::Event*) {
    return false;
}
void TutorialView::onTouchMoved(eng::Touch*, eng::Event*) {}
void TutorialView::onTouchEnded(eng::Touch*, eng::Event*) {}
void TutorialView::onTouchCancelled(eng::Touch*, eng::Event*) {}
