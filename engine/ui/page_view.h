#pragma once

#include <functional>

#include "engine/ui/list_view.h"

namespace eng::ui {

// A horizontal list of pages that settles on one page at a time: after the finger lets go it
// scrolls to the page whose centre is nearest the view's centre and then tells TURNING. The
// current page follows the finger while it drags; `scrollToPage` makes its page current at once
// and scrolls there without telling TURNING, so a TURNING handler may scroll freely. Pages keep
// the size they are given.
class PageView : public ListView {
  public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref*, EventType)>;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, int index) { insertCustomItem(page, index); }
    void removePage(Widget* page) { removeChild(page); }
    void removePageAtIndex(int index) { removeItem(index); }
    void removeAllPages() { removeAllItems(); }

    int getCurrentPageIndex() const { return current_; }
    // Shows the page at once.
    void setCurrentPageIndex(int index);
    void scrollToPage(int index, float time = kAutoScrollTime);
    void addEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

  protected:
    Node* createCloneInstance() const override;
    void onScrollingEnded(bool dragged) override;
    void onInnerMoved(bool byFinger) override;

  private:
    int current_ = 0;
    PageCallback pageCallback_;
};

}  // namespace eng::ui
