// Widget tables: the paths they follow, what they bind (members, arrays, groups, a base class's
// rows), what a missing or wrong widget leaves, and what they tell the layout checker; and the
// loader's taking of a layout's "Root".

#include "engine/ui/widget_table.h"

#include <string>
#include <vector>

#include "engine/asset_scene_support.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"

namespace {

using eng::Node;
using eng::ui::LayoutLoader;
using eng::ui::Need;
using eng::ui::WidgetTable;

// Root
//   Panel
//     Button "Ok" with a TextBMFont "Label"
//     Text "Label"
//   Seat1 with a Text "Name"; Seat2 with a Button "Name"
// Template (beside Root) with a Text "Label"
constexpr const char* kSample = R"({"root": {"type": "Node", "children": [
    {"type": "Layout", "name": "Root", "children": [
      {"type": "Layout", "name": "Panel", "children": [
        {"type": "Button", "name": "Ok", "children": [{"type": "TextBMFont", "name": "Label"}]},
        {"type": "Text", "name": "Label"}]},
      {"type": "Layout", "name": "Seat1", "children": [{"type": "Text", "name": "Name"}]},
      {"type": "Layout", "name": "Seat2", "children": [{"type": "Button", "name": "Name"}]}]},
    {"type": "Layout", "name": "Template", "children": [{"type": "Text", "name": "Label"}]}]}})";

// Checks that tables of paths and members fill a struct from a loaded layout tree and describe the
// same rows to a checker. The structs here are the targets, and the table functions hold one
// shared table each, the screen's taking in the base's and the seat's. Binding needs the sample
// layout written as an asset and loaded first, while listing the expected widgets needs no tree.
// The loader's parting of the root node from its siblings is checked on the same sample.
struct Seat {
    eng::ui::Widget* seat = nullptr;
    eng::ui::Text* name = nullptr;
};

struct Base {
    eng::ui::Layout* panel = nullptr;
};

// Some members are there to fail or overlap: wrongClass has the path of ok but another class,
// missing has a path that fits nothing, and firstSeat binds the same node as seats[0].
struct Screen : Base {
    eng::ui::Button* ok = nullptr;
    eng::ui::TextBMFont* okLabel = nullptr;
    eng::ui::Text* panelLabel = nullptr;
    eng::ui::Text* wrongClass = nullptr;
    Node* missing = nullptr;
    std::array<Node*, 2> seatNodes{};
    std::array<Seat, 2> seats{};
    Seat firstSeat;
};

// The empty path binds the node the group starts from. The table is a local static, built at the
// first call, so another table's initialiser can use it whichever function runs first.
const WidgetTable<Seat>& seatTable() {
    static const WidgetTable<Seat> table({{"", &Seat::seat}, {"/Name", &Seat::name}});
    return table;
}

// The table is typed for Base, yet it serves as a row of the Screen table and fills the inherited
// part.
const WidgetTable<Base>& baseTable() {
    static const WidgetTable<Base> table({{"/Panel", &Base::panel}});
    return table;
}

// Paths count from the node given to bind(), and a row without a Need is a required one. A group's
// path goes before those of its rows, so "/Seat2" and "/Name" make "/Seat2/Name". Three paths are
// given for the two elements of seatNodes, so "/Seat3" is neither bound nor listed.
const WidgetTable<Screen>& screenTable() {
    static const WidgetTable<Screen> table(
        {{"ui/Sample", "/Root"}},
        {{baseTable()},
         {"//Ok", &Screen::ok},
         {"//Ok/Label", &Screen::okLabel},
         {"/Panel/Label", &Screen::panelLabel},
         {"//Ok", &Screen::wrongClass, Need::OPTIONAL},
         {"//Absent", &Screen::missing, Need::OPTIONAL},
         {eng::ui::PathList{{"/Seat1", "/Seat2", "/Seat3"}}, &Screen::seatNodes},
         {{"/Seat1", "/Seat2"}, &Screen::seats, seatTable()},
         {"/Seat1", &Screen::firstSeat, seatTable(), Need::OPTIONAL}});
    return table;
}

class WidgetTableTest : public AssetSceneTest {
  protected:
    // The result is the top node, one level above "Root", so callers step down to "Root"
    // themselves after checking for null.
    Node* loadSample() {
        writeAsset("ui/Sample.layout.json", kSample);
        return LayoutLoader::createNode("ui/Sample");
    }
};

// One slash steps to a child, two to a descendant at any depth, and ".." to the parent. A step
// that finds nothing makes the whole path null.
TEST_F(WidgetTableTest, PathsStepToChildrenDescendantsAndParents) {
    Node* top = loadSample();
    ASSERT_NE(top, nullptr);
    Node* root = top->getChildByName("Root");
    Node* panel = root->getChildByName("Panel");
    Node* ok = panel->getChildByName("Ok");
    struct Case {
        Node* from;
        const char* path;
        Node* found;
    };
    // Two nodes are called "Label". From the top, "//Label" gives the one inside "Ok", because the
    // search goes into "Ok" before it reaches the next child of "Panel". "//Ok/../Label" climbs
    // back to "Panel" and gives the other one, its last child.
    const Case cases[] = {
        {top, "", top},
        {top, "/Root", root},
        {top, "Root", root},       // a first step without its slash is a child step
        {top, "/Panel", nullptr},  // not a child of the top node
        {top, "//Panel", panel},
        {top, "/Root//Ok/Label", ok->getChildByName("Label")},
        {top, "//Label", ok->getChildByName("Label")},  // depth first, children in order
        {root, "/Panel/Label", panel->getChildren().back()},
        {root, "//Ok/../Label", panel->getChildren().back()},
        {root, "/..", top},
        {root, "//Template", nullptr},  // beside, not below
        {root, "//Ok/Missing/Label", nullptr},
        {nullptr, "/Root", nullptr},
    };
    for (const Case& c : cases) {
        // The path is printed because the cases share this one line, and a failure would not tell
        // which one it was.
        EXPECT_EQ(eng::ui::followPath(c.from, c.path), c.found) << c.path;
    }
}

// A row that does not fit gives null and does not stop the binding. This holds for the required
// "/Seat2/Name" too, so code that uses a bound member has to expect null.
TEST_F(WidgetTableTest, BindsMembersArraysGroupsAndABaseClassAndLeavesTheRestNull) {
    Node* top = loadSample();
    ASSERT_NE(top, nullptr);
    Node* root = top->getChildByName("Root");
    Screen screen;
    // The start is "Root" and not the top node: "/Panel" is a child step and would find nothing
    // from one level higher.
    screenTable().bind(screen, root);

    Node* panel = root->getChildByName("Panel");
    EXPECT_EQ(screen.panel, panel);  // the base class's row
    EXPECT_EQ(screen.ok, panel->getChildByName("Ok"));
    EXPECT_EQ(screen.okLabel, screen.ok->getChildByName("Label"));
    EXPECT_EQ(screen.panelLabel, panel->getChildren().back());
    EXPECT_EQ(screen.wrongClass, nullptr);  // a Button is not a Text
    EXPECT_EQ(screen.missing, nullptr);
    EXPECT_EQ(screen.seatNodes[0], root->getChildByName("Seat1"));
    EXPECT_EQ(screen.seatNodes[1], root->getChildByName("Seat2"));  // the third path is past it
    EXPECT_EQ(screen.seats[0].seat, root->getChildByName("Seat1"));
    EXPECT_NE(screen.seats[0].name, nullptr);
    EXPECT_EQ(screen.seats[1].seat, root->getChildByName("Seat2"));
    EXPECT_EQ(screen.seats[1].name, nullptr);  // Seat2's "Name" is a Button
    // Two rows may bind the same widget; neither takes it from the other.
    EXPECT_EQ(screen.firstSeat.name, screen.seats[0].name);

    // Without a tree every member is null, bound ones included.
    screenTable().bind(screen, nullptr);
    // The same struct is bound again on purpose. If a null root were skipped, the members would
    // keep pointers into the earlier tree.
    EXPECT_EQ(screen.panel, nullptr);
    EXPECT_EQ(screen.ok, nullptr);
    EXPECT_EQ(screen.seats[0].seat, nullptr);
    EXPECT_EQ(screen.seatNodes[0], nullptr);
}

// The list is compared in order: rows come as the table has them, and a group's own node comes
// before its rows, once for each array element. No layout is loaded, so the table alone has to
// supply it.
TEST_F(WidgetTableTest, TellsTheCheckerEveryPathWithItsClassAndNeedGroupsSpeltOut) {
    const std::vector<eng::ui::ExpectedWidget> expected = screenTable().expectedWidgets();
    std::vector<std::string> shown;
    for (const eng::ui::ExpectedWidget& widget : expected) {
        // The kind is the class the member's type asks for, not that of the widget in the layout:
        // "//Ok" is listed as a Button and again as a Text.
        shown.push_back(widget.path + " " + std::string(widget.kind) +
                        (widget.need == Need::OPTIONAL ? " optional" : ""));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         " Node",  // the base class's table, from the same node
                         "/Panel Layout",
                         "//Ok Button",
                         "//Ok/Label TextBMFont",
                         "/Panel/Label Text",
                         "//Ok Text optional",
                         "//Absent Node optional",
                         "/Seat1 Node",
                         "/Seat2 Node",
                         "/Seat1 Node",
                         "/Seat1 Widget",
                         "/Seat1/Name Text",
                         "/Seat2 Node",
                         "/Seat2 Widget",
                         "/Seat2/Name Text",
                         "/Seat1 Node optional",
                         "/Seat1 Widget optional",  // an optional group's rows are optional
                         "/Seat1/Name Text optional",
                     }));
    // The ASSERT has to stay ahead of front(), which is undefined on an empty container.
    ASSERT_EQ(screenTable().places().size(), 1u);
    EXPECT_EQ(screenTable().places().front().base, "/Root");
    EXPECT_TRUE(seatTable().places().empty());  // a table used only as a group
}

// The loader gives back two separate trees: the root, with no parent, and the top node with what
// stood beside it.
TEST_F(WidgetTableTest, LoadRootTakesRootOutOfTheTopNodeThatKeepsItsTemplates) {
    writeAsset("ui/Sample.layout.json", kSample);
    const LayoutLoader::Loaded loaded = LayoutLoader::loadRoot("ui/Sample");
    ASSERT_NE(loaded.top, nullptr);
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_EQ(loaded.root->getName(), "Root");
    EXPECT_EQ(loaded.root->getParent(), nullptr);
    EXPECT_EQ(loaded.top->getChildByName("Root"), nullptr);
    EXPECT_NE(loaded.top->getChildByName("Template"), nullptr);

    // The node is read after leaving its parent, so taking it must not free it at once. A second
    // try finds nothing, because the node is gone from the top.
    Node* kept = LayoutLoader::takeNode(loaded.top, "/Template");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(LayoutLoader::takeNode(loaded.top, "/Template"), nullptr);
    EXPECT_EQ(LayoutLoader::takeNode(nullptr, "/Template"), nullptr);

    // A layout without a "Root" still gives its top node, so the two results need separate checks;
    // a layout that is absent gives null for both.
    writeAsset("ui/NoRoot.layout.json", R"({"root": {"type": "Node"}})");
    const LayoutLoader::Loaded bare = LayoutLoader::loadRoot("ui/NoRoot");
    EXPECT_NE(bare.top, nullptr);
    EXPECT_EQ(bare.root, nullptr);
    const LayoutLoader::Loaded absent = LayoutLoader::loadRoot("ui/Absent");
    EXPECT_EQ(absent.top, nullptr);
    EXPECT_EQ(absent.root, nullptr);
}

}  // namespace
