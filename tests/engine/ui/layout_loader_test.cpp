// Layout files: the fixture with every widget type and a timeline, and files that load as nothing.

#include "engine/ui/layout_loader.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "engine/asset_scene_support.h"
#include "engine/layer.h"
#include "engine/layout_component.h"
#include "engine/sprite.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::LayoutLoader;

// Reads a fixture from the source tree as raw bytes, so the test copy is exactly what is on disk.
// TL_TEST_SOURCE_DIR names the root of the tree; without it the path starts at the working
// directory. A file that cannot be opened gives an empty string, not an error.
std::string fixture(const std::string& name) {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/engine/ui/fixtures/" + name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The base set-up runs first because the steps after it use the asset helpers. The fixture is
// copied among the test's assets and loaded from there by name, without its extension. The 64 by
// 32 of table.png is the size the first test expects of ImageTable.
struct LayoutLoaderTest : AssetSceneTest {
    void SetUp() override {
        AssetSceneTest::SetUp();
        loadWidgetPictures();
        writePng("table.png", 64, 32);
        writeAsset("ui/Test/EveryWidget.layout.json", fixture("every_widget.layout.json"));
    }

    // Searches the whole tree below root by name and casts what it finds to T. A missing node and
    // a wrong class both record a failure and give null; a missing node fails both checks. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    template <typename T>
    T* find(eng::Node* root, const std::string& name) {
        eng::Node* node = eng::ui::Helper::seekNodeByName(root, name);
        EXPECT_NE(node, nullptr) << name;
        auto* typed = dynamic_cast<T*>(node);
        EXPECT_NE(typed, nullptr) << name << " is not of the expected type";
        return typed;
    }
};

TEST_F(LayoutLoaderTest, TheFixtureLoadsEveryWidgetWithItsProperties) {
    eng::Node* top = LayoutLoader::createNode("ui/Test/EveryWidget");
    // ASSERT rather than EXPECT where the pointer is used next: a null ends the test here instead
    // of being dereferenced below.
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getName(), "Top");
    ASSERT_EQ(top->getChildrenCount(), 2u);
    EXPECT_NE(top->getChildByName("LayoutPass"), nullptr);
    EXPECT_EQ(
        eng::ui::Helper::seekWidgetByName(top->getChildByName("LayoutPass"), "Label")->getName(),
        "Label");

    auto* root = dynamic_cast<eng::ui::Layout*>(top->getChildByName("Root"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 11);
    EXPECT_EQ(root->getContentSize(), Size(960, 640));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(root->getPosition(), Vec2(480, 320));
    EXPECT_EQ(root->getBackGroundColorType(), eng::ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(root->getBackGroundColorOpacity(), 175);
    EXPECT_TRUE(root->isClippingEnabled());
    EXPECT_TRUE(root->isCascadeOpacityEnabled());

    auto* content = find<eng::ui::Layout>(top, "LayoutContent");
    ASSERT_NE(content->getLayoutComponent(), nullptr);
    EXPECT_TRUE(content->getLayoutComponent()->isStretchWidthEnabled());
    // With NodeMakerAnchorCards found below as a child too, the three are ButtonNo,
    // NodeMakerAnchorCards and ButtonYes. The list follows z order, and the two ends are what the
    // next lines check.
    ASSERT_EQ(content->getChildrenCount(), 3u);
    EXPECT_EQ(content->getChildren()[0]->getName(), "ButtonNo");   // z -1 first
    EXPECT_EQ(content->getChildren()[2]->getName(), "ButtonYes");  // z 5 last
    // A negative coordinate is kept as written, not clamped to the parent's area.
    EXPECT_EQ(content->getChildByName("NodeMakerAnchorCards")->getPosition(), Vec2(480, -200));

    auto* yes = find<eng::ui::Button>(top, "ButtonYes");
    EXPECT_EQ(yes->getNormalFile(),
              (eng::ui::ResourceData{"btn/normal.png", eng::ui::TextureResType::PLIST}));
    EXPECT_EQ(yes->getDisabledFile().file, "btn/disabled.png");
    EXPECT_TRUE(yes->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(yes->getZoomScale(), 0.2f);
    EXPECT_EQ(yes->getContentSize(), Size(100, 40));
    EXPECT_EQ(yes->getLocalZOrder(), 5);
    // Several nodes are called "Label" (under LayoutPass, ButtonYes and CheckBoxRule1), so this
    // one is taken from its own button and not by a search from the top.
    auto* label = dynamic_cast<eng::ui::TextBMFont*>(yes->getChildByName("Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Yes");
    EXPECT_EQ(label->getColor(), eng::Color3B(255, 195, 81));
    // A width above zero shows that the font was found and the string measured; the exact width
    // depends on the font and is not pinned.
    EXPECT_GT(label->getContentSize().width, 0.0f);
    auto* no = find<eng::ui::Button>(top, "ButtonNo");
    EXPECT_EQ(no->getContentSize(), Size(200, 60));
    EXPECT_FALSE(no->isEnabled());

    // The layout pass: the right edge pin of ButtonYes puts it 20 from the right.
    eng::ui::Helper::doLayout(root);
    // The content is 960 wide and the button 100, and its position is its centre: 960 - 20 - 50 =
    // 890. The position is read after doLayout, since that pass is what applies the pin.
    EXPECT_EQ(yes->getPositionX(), 890.0f);
    EXPECT_EQ(content->getContentSize(), Size(960, 640));

    auto* text = find<eng::ui::Text>(top, "TextContent1");
    EXPECT_EQ(text->getString(), "Are you sure?");
    EXPECT_EQ(text->getFontSize(), 30.0f);
    EXPECT_EQ(text->getTextColor(), eng::Color4B(10, 20, 30, 200));
    EXPECT_EQ(text->getTextHorizontalAlignment(), eng::TextAlignment::CENTER);
    EXPECT_EQ(text->getTextVerticalAlignment(), eng::TextVAlignment::TOP);
    // The node's opacity is separate from the alpha of 200 in the text colour above; neither value
    // is folded into the other.
    EXPECT_EQ(text->getOpacity(), 128);
    EXPECT_EQ(find<eng::ui::Text>(top, "TextContent2")->getContentSize(), Size(400, 100));
    EXPECT_EQ(find<eng::ui::Text>(top, "TextName")->getMaxWidth(), 50.0f);
    // The measured width equals the limit of 50, so this also checks that the maximum is applied
    // to the text and not merely stored.
    EXPECT_FLOAT_EQ(find<eng::ui::Text>(top, "TextName")->getContentSize().width, 50.0f);

    auto* field = find<eng::ui::TextField>(top, "TextField");
    EXPECT_EQ(field->getString(), "Player");
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 12);
    EXPECT_EQ(field->getContentSize(), Size(300, 40));
    // The text is drawn from the field's left edge at half its height: 40 / 2 = 20.
    EXPECT_EQ(field->getVirtualRenderer()->getPosition(), Vec2(0, 20));

    auto* box = find<eng::ui::ImageView>(top, "ImageBox");
    // The content size leaves the scale out: it stays 20 by 20 although the scale is 2 across and
    // 3 up.
    EXPECT_EQ(box->getContentSize(), Size(20, 20));
    EXPECT_EQ(box->getScaleX(), 2.0f);
    EXPECT_EQ(box->getScaleY(), 3.0f);
    EXPECT_EQ(box->getRotation(), 90.0f);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(find<eng::ui::ImageView>(top, "ImageTable")->getContentSize(), Size(64, 32));

    auto* check = find<eng::ui::CheckBox>(top, "CheckBoxRule1");
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(check->getTag(), 0);
    EXPECT_TRUE(dynamic_cast<eng::ui::Widget*>(check->getChildByName("Label"))->isTouchEnabled());
    auto* slider = find<eng::ui::Slider>(top, "SliderBet");
    EXPECT_EQ(slider->getMaxPercent(), 50);
    EXPECT_EQ(slider->getPercent(), 20);
    EXPECT_EQ(slider->getContentSize(), Size(100, 8));
    auto* sprite = find<eng::Sprite>(top, "sprite");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_TRUE(sprite->isFlippedY());

    auto* scroll = find<eng::ui::ScrollView>(top, "ScrollLog");
    EXPECT_EQ(scroll->getDirection(), eng::ui::ScrollView::Direction::BOTH);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isScrollBarEnabled());
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(400, 300));
    // Children of a scroll view are looked up through the view itself, although its inner
    // container has a size of its own.
    EXPECT_NE(scroll->getChildByName("Far"), nullptr);
    auto* list = find<eng::ui::ListView>(top, "ListViewContent");
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getMagneticType(), eng::ui::ListView::MagneticType::BOTH_END);
    EXPECT_FALSE(list->getMagneticAllowedOutOfBoundary());
    // The list lays its items out in a row: the second is 110 to the right of the first, at the
    // same height.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(45, 10));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(155, 10));
    auto* pages = find<eng::ui::PageView>(top, "page_view_content");
    EXPECT_EQ(pages->getItems().size(), 2u);
    EXPECT_EQ(pages->getItem(1)->getName(), "Page1");

    // The timeline is a separate read of the same file.
    EXPECT_NE(LayoutLoader::createTimeline("ui/Test/EveryWidget"), nullptr);
}

// Each director step moves the timeline on by one frame, so the counts passed to stepFrames add up
// to timeline frames: 15, 30, 45, then 60, which is the duration.
TEST_F(LayoutLoaderTest, TheTimelinePlaysItsKeyframesOnTheNodeItRunsOnAndLoops) {
    eng::Node* top = LayoutLoader::createNode("ui/Test/EveryWidget");
    ASSERT_NE(top, nullptr);
    eng::Node* root = top->getChildByName("Root");
    // Nodes are reference counted. The extra reference keeps root alive between leaving its parent
    // and joining the scene; once the scene holds it, release gives that reference back.
    root->retain();
    root->removeFromParent();  // detached from the top node, as the screens do
    scene->addChild(root);
    root->release();
    eng::Node* background = root->getChildByName("PanelEventBackground");
    eng::Node* glow = background->getChildByName("ImageGlow0");

    // Capturing starts before the timeline is made and run, so the message about the track whose
    // node is not found cannot slip past.
    media_test::LogCapture capture;
    eng::ui::ActionTimeline* timeline = LayoutLoader::createTimeline("ui/Test/EveryWidget");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 60);
    // The tag is how the test later asks whether the timeline is still running on root: found
    // while it loops, null once it has ended.
    timeline->setTag(100);
    root->runAction(timeline);
    EXPECT_NE(capture.take().find("Nowhere/Glow"), std::string::npos);  // skipped, said once
    // Going to a frame applies its values at once: the two checks below read frame 0 before any
    // step is taken.
    timeline->gotoFrameAndPlay(0, true);
    EXPECT_EQ(glow->getOpacity(), 0);
    EXPECT_EQ(root->getScaleX(), 1.0f);
    director->stepFrames(15);
    // Opacity goes from 0 at frame 0 to 255 at frame 30. Frame 15 is half way, and sine-out gives
    // sin(0.5 * pi / 2) = 0.7071, so about 180 where a linear ramp would give 127.5.
    EXPECT_NEAR(glow->getOpacity(), 255 * 0.7071068f, 1.0f);  // sine-out ease
    director->stepFrames(15);                                 // frame 30
    // Rotation covers 360 degrees in 60 frames, so half the timeline gives 180.
    EXPECT_NEAR(glow->getRotation(), 180.0f, 0.1f);
    EXPECT_NEAR(glow->getOpacity(), 255, 1.0f);
    EXPECT_NEAR(root->getScaleY(), 2.0f, 1e-3f);
    EXPECT_TRUE(near(background->getPosition(), Vec2(30, -60), 0.1f));
    EXPECT_TRUE(background->isVisible());
    director->stepFrames(15);  // frame 45
    EXPECT_FALSE(background->isVisible());
    EXPECT_NEAR(glow->getOpacity(), 128, 1.0f);
    // When looping, frame 60 counts as frame 0, so rotation reads 0 and not 360, and the
    // background hidden at frame 45 is visible again.
    director->stepFrames(15);  // frame 60: round again to frame 0
    EXPECT_NEAR(glow->getRotation(), 0.0f, 0.1f);
    EXPECT_TRUE(background->isVisible());
    EXPECT_EQ(root->getActionByTag(100), timeline);

    timeline->gotoFrameAndPlay(0, false);  // once: it ends at its last frame and leaves
    // 70 steps are more than the 60 frames, so the timeline is sure to have ended. The nodes keep
    // the values of the last frame: rotation stays at 360 and the background stays hidden.
    director->stepFrames(70);
    EXPECT_EQ(root->getActionByTag(100), nullptr);
    EXPECT_FALSE(background->isVisible());
    EXPECT_NEAR(glow->getRotation(), 360.0f, 0.1f);
}

// One rejected file. The name also becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct BadLayout {
    const char* name;
    std::string text;  // empty: no file at all
    // A piece of the message that must appear in the log: either the reason or the path to the bad
    // value inside the file.
    std::string logged;
};

// googletest finds this by the type's namespace and prints the case's name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const BadLayout& c, std::ostream* os) {
    *os << c.name;
}

// The fixed seed makes the bytes the same on each run, so a failure can be repeated. The text may
// hold zero bytes, which std::string carries like any others.
std::string junk(std::size_t bytes) {
    std::mt19937 random(20240601u);
    std::string text(bytes, '\0');
    for (char& c : text) {
        c = static_cast<char>(random() & 0xff);
    }
    return text;
}

// Wraps one innermost node in depth parents, so the tree is depth + 1 nodes deep: nested(1) is a
// root with one child. Each "]}" closes one parent and the final "}" closes the file's object.
std::string nested(int depth) {
    std::string text = "{\"root\": ";
    for (int i = 0; i < depth; ++i) {
        text += "{\"type\": \"Node\", \"children\": [";
    }
    text += "{\"type\": \"Node\"}";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text + "}";
}

// The smallest node that loads. It must stay above kBadLayouts, whose entries use it while they
// are built at start-up: objects in one source file are initialised in the order they are defined.
const std::string kNode = "{\"type\": \"Node\"}";

std::string withRoot(const std::string& root) {
    return "{\"root\": " + root + "}";
}

// The root is valid, so the timeline is the sole reason for the file to be refused.
std::string withTimeline(const std::string& timeline) {
    return "{\"root\": " + kNode + ", \"timeline\": " + timeline + "}";
}

// Built on AssetSceneTest directly, so these cases run without the fixture layout and pictures
// that LayoutLoaderTest prepares.
class BadLayoutTest : public AssetSceneTest, public ::testing::WithParamInterface<BadLayout> {};

// Both reads must refuse the file, whichever part is wrong: a bad timeline also stops createNode,
// and a bad root also stops createTimeline. An empty text writes nothing, which is the
// missing-file case.
TEST_P(BadLayoutTest, LoadsAsNothingAndSaysWhereAndWhy) {
    const BadLayout& c = GetParam();
    if (!c.text.empty()) {
        writeAsset("ui/Common/Broken.layout.json", c.text);
    }
    media_test::LogCapture capture;
    EXPECT_EQ(LayoutLoader::createNode("ui/Common/Broken"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("ui/Common/Broken"), nullptr);
    // Holds the messages of both reads together, so the expected piece may come from either.
    const std::string log = capture.take();
    EXPECT_NE(log.find("ui/Common/Broken.layout.json"), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    director->stepFrames(1);  // whatever was built on the way is released
}

// The cases go from unreadable files through bad nodes to bad timelines. Paths count from 0, so
// "/root/children/1" is the null after the first child. Some cases sit on a boundary: 200000
// nested arrays are valid JSON but no object, and two keyframes both at frame 5 are refused
// because frames must strictly increase.
const BadLayout kBadLayouts[] = {
    BadLayout{"Missing", "", "missing"},
    BadLayout{"NotJson", "<layout/>", "not JSON"},
    BadLayout{"TenMegabytesOfJunk", junk(10 * 1024 * 1024), "not JSON"},
    BadLayout{"DeeplyNestedArrays", std::string(200000, '[') + std::string(200000, ']'),
              "a layout must be an object"},
    BadLayout{"NodesNestedTooDeep", nested(LayoutLoader::kMaxDepth + 1), "nested deeper"},
    BadLayout{"NoRoot", "{}", "\"root\" is missing"},
    BadLayout{"UnknownTopMember", "{\"root\": " + kNode + ", \"version\": 2}", "\"version\""},
    BadLayout{"TypeMissing", withRoot("{\"name\": \"Root\"}"), "\"type\" is missing"},
    BadLayout{"UnknownType", withRoot("{\"type\": \"Widgetz\"}"), "/root/type"},
    BadLayout{"UnknownMember", withRoot("{\"type\": \"Node\", \"colour\": [1, 2, 3]}"),
              "unknown member \"colour\""},
    BadLayout{"PositionAsText", withRoot("{\"type\": \"Node\", \"position\": \"10,20\"}"),
              "/root/position"},
    BadLayout{"NameAsNumber", withRoot("{\"type\": \"Node\", \"name\": 7}"), "/root/name"},
    BadLayout{"OpacityTooHigh", withRoot("{\"type\": \"Node\", \"opacity\": 300}"),
              "/root/opacity"},
    BadLayout{"ColourOfTwoChannels", withRoot("{\"type\": \"Node\", \"color\": [1, 2]}"),
              "/root/color"},
    BadLayout{"NegativeSize", withRoot("{\"type\": \"Layout\", \"size\": [-1, 5]}"), "/root/size"},
    BadLayout{"ChildrenNotAList", withRoot("{\"type\": \"Node\", \"children\": {}}"),
              "/root/children"},
    BadLayout{"AMissingChild",
              withRoot("{\"type\": \"Node\", \"children\": [" + kNode + ", null]}"),
              "/root/children/1"},
    BadLayout{"ASizedText", withRoot("{\"type\": \"Text\", \"size\": [1, 1]}"),
              "unknown member \"size\""},
    BadLayout{"ListItemNotAWidget",
              withRoot("{\"type\": \"ListView\", \"children\": [" + kNode + "]}"),
              "must be widgets"},
    BadLayout{"SpriteFrameAndFile",
              withRoot("{\"type\": \"Sprite\", \"frame\": \"a\", \"file\": \"b\"}"), "not both"},
    BadLayout{"UnknownGravity", withRoot("{\"type\": \"ListView\", \"gravity\": \"middle\"}"),
              "\"middle\""},
    BadLayout{"LayoutUnknownMember", withRoot("{\"type\": \"Node\", \"layout\": {\"margin\": 3}}"),
              "\"margin\""},
    BadLayout{"TimelineWithoutTracks", withTimeline("{\"fps\": 30}"), "/timeline/tracks"},
    BadLayout{"TimelineFramesGoBack",
              withTimeline("{\"tracks\": [{\"property\": \"rotation\", \"keyframes\": "
                           "[{\"frame\": 5, \"value\": 1}, {\"frame\": 5, \"value\": 2}]}]}"),
              "frames must increase"},
    BadLayout{"TimelineUnknownEase",
              withTimeline("{\"tracks\": [{\"property\": \"rotation\", \"keyframes\": "
                           "[{\"frame\": 0, \"value\": 1, \"ease\": \"wobble\"}]}]}"),
              "no known ease"},
    BadLayout{"TimelineValueOfWrongType",
              withTimeline("{\"tracks\": [{\"property\": \"visible\", \"keyframes\": "
                           "[{\"frame\": 0, \"value\": 1}]}]}"),
              "/timeline/tracks/0/keyframes/0/value"},
    BadLayout{"TimelineShorterThanItsKeyframes",
              withTimeline("{\"duration\": 10, \"tracks\": [{\"property\": \"opacity\", "
                           "\"keyframes\": [{\"frame\": 20, \"value\": 1}]}]}"),
              "shorter than"}};

// Names each test after its case instead of its index, so a case can be picked by name in a filter
// and keeps it when the table is reordered.
INSTANTIATE_TEST_SUITE_P(Cases, BadLayoutTest, ::testing::ValuesIn(kBadLayouts),
                         [](const ::testing::TestParamInfo<BadLayout>& info) {
                             return info.param.name;
                         });

// The counterpart of the bad layouts: null from createTimeline is also the normal answer for a
// file without a timeline, and the empty log is what tells the two apart.
TEST_F(LayoutLoaderTest, AValidLayoutWithoutATimelineGivesNoTimelineAndNoComplaint) {
    writeAsset("ui/Common/Plain.layout.json", withRoot(kNode));
    media_test::LogCapture capture;
    EXPECT_NE(LayoutLoader::createNode("ui/Common/Plain"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("ui/Common/Plain"), nullptr);
    EXPECT_EQ(capture.take(), "");
}

}  // namespace
