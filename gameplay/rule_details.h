#pragma once

#include "engine/ui/layout.h"

// The page that explains the money rules: what an instant win, a chop and a card left in hand are
// worth, what a frozen player pays and what each finishing place wins or pays, per rule variant
// and table size, in multiples of the bet. The places and the frozen player's figures come from
// the match engine's own table of place ratios. Filled once, in the language of that moment; the
// help view shows it as a page named by text 194.
class RuleDetails : public eng::ui::Layout {
  public:
    static constexpr const char* kLayoutPath = "ui/Common/RuleDetails";

    static RuleDetails* create();
    RuleDetails();
    ~RuleDetails() override;
    bool init() override;

    void initLayout();
    void setContent();

  private:
    eng::Size size;
    eng::ui::Widget* root = nullptr;
    eng::ui::Widget* labelDetails = nullptr;
    eng::ui::Widget* panelTemplate = nullptr;
};
