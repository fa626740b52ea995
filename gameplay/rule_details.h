#pragma once

#include <array>
#include <cstddef>

#include "engine/ui/layout.h"
#include "engine/ui/widget_table.h"

// The page that explains the money rules: what an instant win, a chop and a card left in hand are
// worth, what a frozen player pays and what each finishing place wins or pays, per rule variant
// and table size, in multiples of the bet. The places and the frozen player's figures come from
// the match engine's own table of place ratios. Filled once, in the language of that moment; the
// help view shows it as a page named by text 194.
class RuleDetails : public eng::ui::Layout {
  public:
    static constexpr const char* kLayoutPath = "ui/Common/RuleDetails";
    static constexpr std::size_t kInstantWins = 7;  // the special hands 7 to 13
    static constexpr std::size_t kChopKinds = 5;    // red 2, black 2, three pairs, four, four pairs

    // The panels of the page: a panel of rows (a name and a value label each) under a title, and
    // a panel of rule headings, each over the table sizes, each over the frozen player's figure
    // or the four finishing places.
    template <std::size_t N>
    struct RowPanel {
        eng::ui::Widget* title = nullptr;
        std::array<eng::ui::Widget*, N> names{};
        std::array<eng::ui::Widget*, N> values{};
    };
    struct PlaceLabels {
        eng::ui::Widget* name = nullptr;
        eng::ui::Widget* value = nullptr;
    };
    struct RoomLabels {
        eng::ui::Widget* label = nullptr;
        eng::ui::Widget* banned = nullptr;    // the frozen player's panel only
        std::array<PlaceLabels, 4> places{};  // the places panel only
    };
    struct RuleLabels {
        eng::ui::Widget* label = nullptr;
        std::array<RoomLabels, 3> rooms{};  // two, three and four players
    };
    struct RuleTable {
        eng::ui::Widget* title = nullptr;
        std::array<RuleLabels, 3> rules{};
    };
    // The widgets the page takes from its layout.
    static const eng::ui::WidgetTable<RuleDetails>& widgetTable();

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
    eng::ui::Layout* listView = nullptr;
    RowPanel<kInstantWins> instantWinPanel;
    RowPanel<kChopKinds> bombPanel;
    RowPanel<kChopKinds> jailedPanel;
    RuleTable bannedPanel;
    RuleTable placesPanel;
};
