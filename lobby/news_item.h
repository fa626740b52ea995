#pragma once

#include "engine/ui/layout.h"

// The base of a page of the news popup: a panel the page view shows; the kinds of pages derive
// from it (a cross-promotion page is the only kind built).
class NewsItem : public eng::ui::Layout {
  public:
    bool init() override { return eng::ui::Layout::init(); }
};
