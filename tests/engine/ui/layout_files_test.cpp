// The layout files shipped under assets/ against the widget tables of the screens that bind them:
// every shipped layout loads and some table binds it; every widget a table requires is in its
// layout, of the class the screen takes it as; a widget the screen does without may be missing,
// but when it is there it is of that class; and a layout whose timeline a screen runs has one.
// The names come from the screens' own tables (client/, lobby/, gameplay/): a widget's name is
// written in its layout file and in one table.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/client_layouts.h"
#include "engine/asset_scene_support.h"
#include "engine/base/file_utils.h"
#include "engine/node.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_table.h"
#include "gameplay/gameplay_layouts.h"
#include "lobby/lobby_layouts.h"

namespace {

namespace fs = std::filesystem;
using eng::ui::ExpectedWidget;
using eng::ui::LayoutPlace;
using eng::ui::LayoutWidgets;
using eng::ui::Need;

std::vector<const LayoutWidgets*> screenTables() {
    std::vector<const LayoutWidgets*> tables;
    for (const auto* list :
         {&clientWidgetTables(), &lobbyWidgetTables(), &gameplayWidgetTables()}) {
        tables.insert(tables.end(), list->begin(), list->end());
    }
    return tables;
}

// What the layout at one of a table's places lacks: each entry a path from the layout's top node
// and what is wrong with it.
std::vector<std::string> problems(const LayoutWidgets& table, const LayoutPlace& place) {
    const std::string layout(place.layout);
    eng::Node* top = eng::ui::LayoutLoader::createNode(layout);
    if (!top) {
        return {"the layout itself (it does not load)"};
    }
    std::vector<std::string> found;
    if (place.timeline && !eng::ui::LayoutLoader::createTimeline(layout)) {
        found.push_back("timeline (missing)");
    }
    eng::Node* base = eng::ui::followPath(top, place.base);
    if (!base) {
        found.push_back(place.base + " (missing)");
        return found;
    }
    for (const ExpectedWidget& widget : table.expectedWidgets()) {
        const std::string where = place.base + widget.path;
        eng::Node* node = eng::ui::followPath(base, widget.path);
        if (!node) {
            if (widget.need == Need::REQUIRED) {
                found.push_back(where + " (missing)");
            }
        } else if (!widget.isKind(node)) {
            found.push_back(where + " (not a " + std::string(widget.kind) + ")");
        }
    }
    return found;
}

// A path a table may hold: empty (the node the rows start from) or steps that each start with
// "/", none empty beyond the "//" of a step at any depth.
bool wellFormed(const std::string& path) {
    return path.empty() ||
           (path[0] == '/' && path.find("///") == std::string::npos && path.back() != '/');
}

class LayoutFilesTest : public AssetSceneTest {
  protected:
    // Points the assets at the repository's own folder and loads its sprite sheets.
    std::string useShippedAssets() {
        const char* source = std::getenv("TL_TEST_SOURCE_DIR");
        const std::string assets = std::string(source ? source : ".") + "/assets";
        eng::FileUtils::getInstance()->setAssetRoot(assets);
        if (fs::is_directory(assets)) {
            for (const auto& entry : fs::recursive_directory_iterator(assets)) {
                if (entry.is_regular_file() && entry.path().extension() == ".plist") {
                    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                        fs::relative(entry.path(), assets).generic_string());
                }
            }
        }
        return assets;
    }

    // The shipped layouts, by the name the screens load them with.
    static std::set<std::string> shippedLayouts(const std::string& assets) {
        const std::string extension = eng::ui::LayoutLoader::kExtension;
        std::set<std::string> layouts;
        if (!fs::is_directory(assets)) {
            return layouts;
        }
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            const std::string file = fs::relative(entry.path(), assets).generic_string();
            if (entry.is_regular_file() && file.size() > extension.size() &&
                file.compare(file.size() - extension.size(), extension.size(), extension) == 0) {
                layouts.insert(file.substr(0, file.size() - extension.size()));
            }
        }
        return layouts;
    }
};

TEST_F(LayoutFilesTest, EveryTableFindsItsWidgetsInTheShippedLayouts) {
    useShippedAssets();
    int placesChecked = 0;
    for (const LayoutWidgets* table : screenTables()) {
        for (const LayoutPlace& place : table->places()) {
            const std::vector<std::string> found = problems(*table, place);
            EXPECT_TRUE(found.empty())
                << place.layout << " at " << place.base << ": " << ::testing::PrintToString(found);
            ++placesChecked;
        }
    }
    EXPECT_GT(placesChecked, 0);
    RecordProperty("places_checked", placesChecked);
}

TEST_F(LayoutFilesTest, EveryShippedLayoutIsBoundBySomeTable) {
    const std::set<std::string> shipped = shippedLayouts(useShippedAssets());
    ASSERT_FALSE(shipped.empty());
    std::set<std::string> bound;
    for (const LayoutWidgets* table : screenTables()) {
        for (const LayoutPlace& place : table->places()) {
            bound.insert(std::string(place.layout));
        }
    }
    for (const std::string& layout : shipped) {
        EXPECT_TRUE(bound.count(layout)) << layout << " is shipped but no screen's table binds it";
    }
    for (const std::string& layout : bound) {
        EXPECT_TRUE(shipped.count(layout)) << layout << " is bound but not shipped";
    }
}

TEST_F(LayoutFilesTest, EveryTablePathIsWellFormed) {
    for (const LayoutWidgets* table : screenTables()) {
        for (const LayoutPlace& place : table->places()) {
            EXPECT_TRUE(wellFormed(place.base)) << place.layout << ": " << place.base;
        }
        for (const ExpectedWidget& widget : table->expectedWidgets()) {
            EXPECT_TRUE(wellFormed(widget.path)) << widget.path;
            EXPECT_NE(widget.isKind, nullptr) << widget.path;
        }
    }
}

// The checker on a small layout: it reports a required widget that is missing, a widget of
// another class (optional or not), a missing base and a missing timeline, spells the rows of a
// group out below the group's path, and lets an optional widget be missing.
struct SampleSeat {
    eng::ui::TextBMFont* name = nullptr;
};
struct Sample {
    eng::Node* content = nullptr;
    eng::ui::TextBMFont* label = nullptr;
    eng::ui::Text* plain = nullptr;
    eng::Node* absent = nullptr;
    eng::ui::Text* wrongButOptional = nullptr;
    SampleSeat seat;
};

TEST_F(LayoutFilesTest, TheCheckerReportsMissingWidgetsWrongClassesAndMissingTimelines) {
    writeAsset("ui/Common/Sample.layout.json",
               R"({"root": {"type": "Node", "children": [
                    {"type": "Layout", "name": "Root", "children": [
                      {"type": "Layout", "name": "LayoutContent", "children": [
                        {"type": "Button", "name": "ButtonYes", "children": [
                          {"type": "TextBMFont", "name": "Label"}]}]},
                      {"type": "Layout", "name": "Seat", "children": [
                        {"type": "Text", "name": "TextName"}]}]}]}})");
    static const eng::ui::WidgetTable<SampleSeat> seat({{"/TextName", &SampleSeat::name}});
    const eng::ui::WidgetTable<Sample> table(
        {{"ui/Common/Sample", "/Root", true}},
        {{"/LayoutContent", &Sample::content},
         {"//ButtonYes/Label", &Sample::label},
         {"//ButtonYes/Label", &Sample::plain},
         {"//Missing", &Sample::absent},
         {"//MissingToo", &Sample::absent, Need::OPTIONAL},
         {"//ButtonYes", &Sample::wrongButOptional, Need::OPTIONAL},
         {"/Seat", &Sample::seat, seat}});
    EXPECT_EQ(problems(table, table.places().front()),
              (std::vector<std::string>{"timeline (missing)", "/Root//ButtonYes/Label (not a Text)",
                                        "/Root//Missing (missing)", "/Root//ButtonYes (not a Text)",
                                        "/Root/Seat/TextName (not a TextBMFont)"}));
    EXPECT_EQ(problems(table, {"ui/Common/Sample", "/Elsewhere"}),
              (std::vector<std::string>{"/Elsewhere (missing)"}));
    EXPECT_EQ(problems(table, {"ui/Common/Absent", "/Root"}),
              (std::vector<std::string>{"the layout itself (it does not load)"}));

    writeAsset("ui/Common/Moving.layout.json",
               R"({"root": {"type": "Node", "children": [{"type": "Layout", "name": "Root"}]},
                  "timeline": {"tracks": []}})");
    const eng::ui::WidgetTable<Sample> moving({{"ui/Common/Moving", "/Root", true}},
                                              {{"", &Sample::content}});
    EXPECT_TRUE(problems(moving, moving.places().front()).empty());
}

}  // namespace
