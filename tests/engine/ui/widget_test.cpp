// Buttons, texts, pictures, check boxes, sliders and panels: their touch events and sizes.

#include <string>
#include <vector>

#include "engine/action_interval.h"
#include "engine/asset_scene_support.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/layout_component.h"
#include "engine/sprite.h"
#include "engine/text_input.h"
#include "engine/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace {

using eng::Vec2;
using eng::ui::Widget;
using Code = eng::EventTouch::EventCode;

// Exercises the single widgets by sending touches through the dispatcher, or by calling their
// setters, and comparing the logged events, sizes and renderer states. The fixture's listeners
// write into one shared log in the order the events arrive, so a whole sequence is checked with
// one comparison and the log is cleared between steps. Widgets are put into the scene before they
// are touched; checks of size or settings often do without it. Zooming is read after stepping the
// director's frames.
struct WidgetTest : AssetSceneTest {
    std::vector<std::string> log;

    // An override replaces the base's set-up, so it is called by hand, and first. The pictures
    // loaded after it supply the frames, such as "btn/normal.png", that the tests name without
    // loading them.
    void SetUp() override {
        AssetSceneTest::SetUp();
        loadWidgetPictures();
    }

    void touch(Code code, Vec2 at) { director->getEventDispatcher()->dispatchTouch(code, at); }
    void tap(Vec2 at) {
        touch(Code::BEGAN, at);
        touch(Code::ENDED, at);
    }

    // The name is captured by value because the listeners outlive this call. Touch phases and the
    // click are logged by separate listeners, so the log shows their order as well.
    void listen(Widget* widget, const std::string& name) {
        widget->addTouchEventListener([this, name](eng::Ref*, Widget::TouchEventType type) {
            // The enum value is the index, so these names have to stay in the order of
            // TouchEventType.
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            log.push_back(name + " " + names[static_cast<int>(type)]);
        });
        widget->addClickEventListener([this, name](eng::Ref*) { log.push_back(name + " click"); });
    }

    eng::ui::Button* button(eng::Node* parent, Vec2 at) {
        auto* b = eng::ui::Button::create("btn/normal.png", "btn/pressed.png", "btn/disabled.png",
                                          eng::ui::TextureResType::PLIST);
        b->setPosition(at);
        parent->addChild(b);
        return b;
    }
};

// A release off the button is told as canceled, just like a touch the system breaks off, and
// neither gives a click.
TEST_F(WidgetTest, AButtonTellsItsTouchPhasesAndClicksOnlyWhenReleasedOnIt) {
    auto* b = button(scene, {200, 100});  // 100 x 40 about its centre: 150..250, 80..120
    EXPECT_EQ(b->getContentSize(), eng::Size(100, 40));
    listen(b, "b");
    tap({210, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended", "b click"}));
    log.clear();
    touch(Code::BEGAN, {210, 100});
    touch(Code::MOVED, {400, 100});  // dragged off
    // The highlight goes while the finger is still down, as soon as it has left the button.
    EXPECT_FALSE(b->isHighlighted());
    touch(Code::ENDED, {400, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b moved", "b canceled"}));
    log.clear();
    touch(Code::BEGAN, {210, 100});
    touch(Code::CANCELLED, {210, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b canceled"}));
    log.clear();
    // From here on five taps must stay silent, each for its own reason: beside the button, button
    // disabled, touch switched off, parent disabled, parent hidden. One check of the log at the
    // end covers them all.
    tap({260, 100});  // outside its content
    b->setEnabled(false);
    tap({210, 100});
    b->setEnabled(true);
    b->setTouchEnabled(false);
    tap({210, 100});
    b->setTouchEnabled(true);
    auto* panel = eng::ui::Layout::create();
    scene->addChild(panel);
    // The button has no parent between the two calls below, and this reference keeps it alive
    // until the panel holds it.
    b->retain();
    b->removeFromParent();
    panel->addChild(b);
    b->release();
    panel->setEnabled(false);  // a disabled ancestor
    tap({210, 100});
    // Hiding the panel before enabling it again leaves invisibility as the one reason for the next
    // tap to fail.
    panel->setVisible(false);
    panel->setEnabled(true);
    tap({210, 100});
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, AButtonShowsItsStatePicturesAndZoomsOnlyItsPicture) {
    auto* b = button(scene, {200, 100});
    b->setPressedActionEnabled(true);
    // The pictures are asked in turn and the first visible one names the state; "disabled" is what
    // remains when the other two are hidden.
    auto shown = [b] {
        return b->getRendererNormal()->isVisible()    ? std::string("normal")
               : b->getRendererClicked()->isVisible() ? std::string("pressed")
                                                      : std::string("disabled");
    };
    EXPECT_EQ(shown(), "normal");
    touch(Code::BEGAN, {200, 100});
    EXPECT_EQ(shown(), "pressed");
    // The pressed picture has its full zoom at once, while the normal one, hidden now, grows to it
    // over the next frames and shrinks from there after the release.
    EXPECT_NEAR(b->getRendererClicked()->getScale(), 1.1f, 1e-5f);
    director->stepFrames(6);
    EXPECT_NEAR(b->getRendererNormal()->getScale(), 1.1f, 1e-5f);
    EXPECT_EQ(b->getScale(), 1.0f);  // the button itself keeps its scale
    touch(Code::ENDED, {200, 100});
    EXPECT_EQ(shown(), "normal");
    director->stepFrames(6);
    EXPECT_NEAR(b->getRendererNormal()->getScale(), 1.0f, 1e-5f);
    b->setEnabled(false);
    EXPECT_EQ(shown(), "disabled");
    b->setEnabled(true);
    b->loadTexturePressed("");  // without a pressed picture the normal one shows
    touch(Code::BEGAN, {200, 100});
    EXPECT_EQ(shown(), "normal");
    touch(Code::ENDED, {200, 100});

    // A given size fits the pictures to it.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({200, 20});
    // The picture is 100 x 40, so a size of 200 x 20 gives scales of 200 / 100 = 2 and 20 / 40 =
    // 0.5.
    EXPECT_NEAR(b->getRendererNormal()->getScaleX(), 2.0f, 1e-5f);
    EXPECT_NEAR(b->getRendererNormal()->getScaleY(), 0.5f, 1e-5f);
    // The button now covers x 100..300, so 290 is a hit, where the old size ended at 250. The
    // touch area follows the given size.
    EXPECT_TRUE(b->hitTest({290, 100}));
}

TEST_F(WidgetTest, ClonesKeepSettingsAndChildrenButNotListeners) {
    auto* b = button(scene, {200, 100});
    b->setName("ButtonCard");
    b->setTag(4);
    b->setPressedActionEnabled(true);
    auto* caption = eng::ui::TextBMFont::create("Play", "ui/fonts/font_normal.fnt");
    caption->setName("Label");
    b->addChild(caption);
    // This listener is there to be absent later: had the clone taken it over, "template" lines
    // would stand in the log.
    listen(b, "template");
    Widget* copy = b->clone();
    auto* copied = dynamic_cast<eng::ui::Button*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getNormalFile().file, "btn/normal.png");
    EXPECT_EQ(copied->getPressedFile().type, eng::ui::TextureResType::PLIST);
    EXPECT_TRUE(copied->isPressedActionEnabled());
    EXPECT_TRUE(copied->isTouchEnabled());
    EXPECT_EQ(copied->getContentSize(), b->getContentSize());
    // The child is looked up in the copy by name, so names must be cloned too for this to find it.
    auto* label = dynamic_cast<eng::ui::TextBMFont*>(copy->getChildByName("Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Play");
    EXPECT_EQ(label->getContentSize(), caption->getContentSize());
    // The original stood at the very place the copy is going to, and has to leave so that the tap
    // can meet the copy alone. Nothing retains it, so neither it nor its caption is used after
    // this.
    b->removeFromParent();
    copy->setPosition(200, 100);
    scene->addChild(copy);
    listen(copy, "copy");
    tap({200, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"copy began", "copy ended", "copy click"}));
}

// The box's own event comes last, after began, ended and click, so a click listener runs before
// the change is told.
TEST_F(WidgetTest, ACheckBoxTogglesOnATapAndTellsItAfterTheTap) {
    auto* box =
        eng::ui::CheckBox::create("box/empty.png", "box/tick.png", eng::ui::TextureResType::PLIST);
    box->setPosition(50, 50);
    scene->addChild(box);
    listen(box, "box");
    box->addEventListener([this](eng::Ref*, eng::ui::CheckBox::EventType type) {
        log.push_back(type == eng::ui::CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    EXPECT_EQ(box->getContentSize(), eng::Size(20, 20));
    tap({50, 50});
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"box began", "box ended", "box click", "selected",
                                             "box began", "box ended", "box click", "unselected"}));
    log.clear();
    // The second tap left the box unselected. It is set here so that a wrong toggle would show as
    // false below.
    box->setSelected(true);  // no event
    touch(Code::BEGAN, {50, 50});
    // The box covers 40..60 both ways, so 90 is outside and the touch ends as canceled.
    touch(Code::ENDED, {90, 90});  // lifted elsewhere: no toggle
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"box began", "box canceled"}));
}

// The percentage is the finger's distance from the left end over the bar's length: x 75 gives (75
// - 50) / 100 = 25. The widget's touch event comes before the slider's own at each phase.
TEST_F(WidgetTest, ASliderFollowsTheFingerAndTellsDownChangedAndUp) {
    auto* slider = eng::ui::Slider::create();
    slider->loadBarTexture("bar.png", eng::ui::TextureResType::PLIST);
    slider->loadSlidBallTextureNormal("box/tick.png", eng::ui::TextureResType::PLIST);
    slider->setPosition(100, 100);  // 100 x 8 about its centre: x from 50 to 150
    scene->addChild(slider);
    EXPECT_EQ(slider->getMaxPercent(), 100);
    listen(slider, "touch");
    slider->addEventListener([this](eng::Ref* sender, eng::ui::Slider::EventType type) {
        // Indexed by the enum value, so the order has to match Slider::EventType.
        static const char* names[] = {"changed", "down", "up", "cancel"};
        log.push_back(std::string(names[static_cast<int>(type)]) + " " +
                      std::to_string(static_cast<eng::ui::Slider*>(sender)->getPercent()));
    });
    touch(Code::BEGAN, {75, 100});
    EXPECT_NEAR(slider->getSlidBallRenderer()->getPositionX(), 25.0f, 1e-4f);
    // The height of the finger does not count, so the move is told as a touch but not as a change.
    touch(Code::MOVED, {75, 101});  // same place: nothing changes
    touch(Code::MOVED, {110, 100});
    // The slider keeps following a finger that has left it, and 350 percent is cut to 100.
    touch(Code::MOVED, {400, 100});  // beyond the end: the maximum
    touch(Code::ENDED, {400, 100});
    // The release happens off the bar, so the touch is told as canceled, yet the slider still
    // tells "up". Before it comes one more "changed" with the same value, so a listener must stand
    // being told 100 twice.
    EXPECT_EQ(log, (std::vector<std::string>{"touch began", "down 25", "touch moved", "touch moved",
                                             "changed 60", "touch moved", "changed 100",
                                             "touch canceled", "changed 100", "up 100"}));
    log.clear();
    // Lowering the maximum pulls the percentage down from 100 to 10. Neither setter tells an
    // event, as the next comparison of the log shows.
    slider->setMaxPercent(10);
    EXPECT_EQ(slider->getPercent(), 10);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
    // With a maximum of 10 the middle of the bar is (100 - 50) / 100 * 10 = 5.
    touch(Code::BEGAN, {100, 100});
    touch(Code::CANCELLED, {100, 100});
    EXPECT_EQ(log,
              (std::vector<std::string>{"touch began", "down 5", "touch canceled", "cancel 5"}));
    // A canceled touch does not bring back the earlier 0; the value under the finger stays.
    EXPECT_TRUE(log.size() == 4 && slider->getPercent() == 5);
}

TEST_F(WidgetTest, TextsTakeTheSizeOfTheirTextAndFieldsKeepTheirMaximumLength) {
    auto* money = eng::ui::TextBMFont::create("1.000", "ui/fonts/font_normal.fnt");
    const float narrow = money->getContentSize().width;
    EXPECT_GT(narrow, 0.0f);
    money->setString("1.000.000");
    EXPECT_GT(money->getContentSize().width, narrow);
    EXPECT_EQ(money->getStringLength(), 9u);

    auto* text = eng::ui::Text::create("Lv. 3", "", 20);
    const eng::Size line = text->getContentSize();
    text->setString("Lv. 3\nLv. 4");
    // The height grows by whole lines, so one line break doubles it.
    EXPECT_EQ(text->getContentSize().height, 2 * line.height);
    // A text area replaces the measured size: the widget is 300 x 80 however little the text
    // fills.
    text->setTextAreaSize({300, 80});
    EXPECT_EQ(text->getContentSize(), eng::Size(300, 80));

    auto* field = eng::ui::TextField::create("Your name", "", 20);
    // The limit has to be switched on as well as given a number.
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    field->setString("Nguyễn Văn");
    EXPECT_EQ(field->getString(), "Nguyễ");  // five characters, not five bytes
    // One step back removes the whole "ễ", three bytes in UTF-8, and leaves "Nguy". Of the four
    // letters inserted next, one fits under the limit of five and the rest are dropped.
    field->deleteBackward();
    field->insertText("nXYZ");
    EXPECT_EQ(field->getString(), "Nguyn");
    field->setString("");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "Your name");  // the placeholder shows
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize({400, 60});
    field->setString("Hai");
    field->setTextHorizontalAlignment(eng::TextAlignment::LEFT);
    field->setTextVerticalAlignment(eng::TextVAlignment::CENTER);
    // The label is anchored at the side it is aligned to: x 0 with anchor 0 for left, and 60 / 2 =
    // 30 with anchor 0.5 for the middle.
    EXPECT_EQ(field->getVirtualRenderer()->getPosition(), Vec2(0, 30));
    EXPECT_EQ(field->getVirtualRenderer()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_TRUE(field->isTouchEnabled());
}

// Typed text goes to TextInput, which hands it to the one field with the focus. The steps follow
// the focus as it is gained, moved to another field, given up by Enter and given up by leaving the
// scene.
TEST_F(WidgetTest, ATappedTextFieldHasTheKeyboardFocusUntilEnterATouchElsewhereOrItLeaves) {
    auto* field = eng::ui::TextField::create("Your name", "", 20);
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize({200, 40});
    field->setPosition(Vec2(300, 300));
    scene->addChild(field);
    auto* other = eng::ui::TextField::create("", "", 20);
    other->ignoreContentAdaptWithSize(false);
    other->setContentSize({200, 40});
    other->setPosition(Vec2(300, 100));
    scene->addChild(other);

    eng::TextInput::insertText("lost");  // no field has the focus
    EXPECT_EQ(field->getString(), "");
    tap(Vec2(300, 300));
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_EQ(field->getShownString(), "|");                // the caret, not the placeholder
    // The escape \xA7 ends before the "n" because "n" is no hexadecimal digit; a letter from a to
    // f there would be read as part of it. The line break, tab and escape characters are dropped.
    eng::TextInput::insertText("Tr\xE1\xBA\xA7n\n\t\x1B");  // "Trần" and control keys
    eng::TextInput::insertText("\xC3");                     // a broken sequence
    // The lone lead byte is stored as U+FFFD, the bytes EF BF BD, so the string stays valid UTF-8.
    EXPECT_EQ(field->getString(), "Tr\xE1\xBA\xA7n\xEF\xBF\xBD");
    // The caret belongs to the shown text alone and does not get into the string.
    EXPECT_EQ(field->getShownString(), field->getString() + "|");
    eng::TextInput::deleteBackward();
    EXPECT_EQ(field->getString(), "Tr\xE1\xBA\xA7n");

    touch(Code::BEGAN, Vec2(300, 100));  // a touch on another field moves the focus there
    // The focus is lost at the beginning of the touch, before the finger lifts, and the caret goes
    // with it.
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(field->getShownString(), "Tr\xE1\xBA\xA7n");
    touch(Code::ENDED, Vec2(300, 100));
    EXPECT_TRUE(other->isAttachedWithIME());
    eng::TextInput::submit();  // Enter
    EXPECT_EQ(eng::TextInput::getFocused(), nullptr);
    tap(Vec2(700, 500));  // a tap on nothing takes no focus
    EXPECT_EQ(eng::TextInput::getFocused(), nullptr);

    tap(Vec2(300, 300));
    // This stands before retain(), so a failure that ends the test here leaves no reference
    // behind.
    ASSERT_TRUE(field->isAttachedWithIME());
    // The field is read after it has left the scene, so it needs a reference of its own until the
    // release below.
    field->retain();
    field->removeFromParent();  // a closed board's field gives the focus up
    EXPECT_EQ(eng::TextInput::getFocused(), nullptr);
    eng::TextInput::insertText("x");
    EXPECT_EQ(field->getString(), "Tr\xE1\xBA\xA7n");
    field->release();
}

// The picture is scaled by the maximum over the natural width, here 0.5. The widget's size shrinks
// with it in both directions, so the height is halved too.
TEST_F(WidgetTest, ATextWiderThanItsMaximumWidthIsShownSmallerInItsPlace) {
    auto* name = eng::ui::Text::create("Nguyễn Thị Hoàng Mai", "", 20);
    const eng::Size natural = name->getContentSize();
    name->setMaxWidth(natural.width / 2);
    EXPECT_FLOAT_EQ(name->getContentSize().width, natural.width / 2);
    EXPECT_FLOAT_EQ(name->getContentSize().height, natural.height / 2);
    EXPECT_FLOAT_EQ(name->getVirtualRenderer()->getScale(), 0.5f);
    name->setString("Mai");  // short enough: its own size again
    EXPECT_EQ(name->getVirtualRenderer()->getScale(), 1.0f);
    EXPECT_LT(name->getContentSize().width, natural.width / 2);
    // The long text is set again so that the clone has something to shrink: its width shows that
    // the maximum was copied.
    name->setString("Nguyễn Thị Hoàng Mai");
    auto* copy = dynamic_cast<eng::ui::Text*>(name->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getContentSize().width, natural.width / 2);
    name->setMaxWidth(0);  // none
    // The widget still holds the long text, so lifting the limit has to give the size measured at
    // the start.
    EXPECT_EQ(name->getContentSize(), natural);

    // In a field of its own size, a long name shrinks to the width and keeps to its left edge.
    auto* field = eng::ui::TextField::create("", "", 20);
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize({100, 40});
    field->setTextHorizontalAlignment(eng::TextAlignment::LEFT);
    field->setMaxWidth(100);
    field->setString("Nguyễn Thị Hoàng Mai");
    const eng::Label* label = field->getVirtualRenderer();
    EXPECT_EQ(field->getContentSize(), eng::Size(100, 40));
    // The label's own size is unscaled, so the scale is multiplied in to get the width seen.
    // Reaching exactly 100 needs a text that is naturally wider than the field.
    EXPECT_FLOAT_EQ(label->getContentSize().width * label->getScale(), 100.0f);
    EXPECT_EQ(label->getPosition().x, 0.0f);
    EXPECT_EQ(label->getAnchorPoint().x, 0.0f);
}

// The picture has to be on disk before the widget is created, because its size is checked straight
// after.
TEST_F(WidgetTest, PicturesComeFromFramesOrFilesAndRememberWhatTheyWereGiven) {
    writePng("background/table/table_1.png", 300, 200);
    auto* image = eng::ui::ImageView::create("background/table/table_1.png");
    EXPECT_EQ(image->getContentSize(), eng::Size(300, 200));
    // With no type given, the name counts as a file and is remembered as LOCAL.
    EXPECT_EQ(image->getRenderFile(), (eng::ui::ResourceData{"background/table/table_1.png",
                                                             eng::ui::TextureResType::LOCAL}));
    image->loadTexture("box/empty.png", eng::ui::TextureResType::PLIST);
    EXPECT_EQ(image->getContentSize(), eng::Size(20, 20));
    image->loadTexture("box/none.png", eng::ui::TextureResType::PLIST);  // unknown: empty
    // An unknown frame does not keep the picture shown before; the size falls to zero.
    EXPECT_EQ(image->getContentSize(), eng::Size(0, 0));
    EXPECT_FALSE(image->isTouchEnabled());
}

// The colour renderer exists while a colour type is set and is null otherwise, so code that asks
// for it has to check.
TEST_F(WidgetTest, PanelsPaintTheirBackgroundAndClipTouchesOnTheirChildren) {
    auto* panel = eng::ui::Layout::create();
    panel->setContentSize({200, 100});
    panel->setPosition(0, 0);
    scene->addChild(panel);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getBackGroundColorRenderer(), nullptr);
    panel->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(eng::Color3B(0, 0, 0));
    panel->setBackGroundColorOpacity(175);
    ASSERT_NE(panel->getBackGroundColorRenderer(), nullptr);
    EXPECT_EQ(panel->getBackGroundColorRenderer()->getOpacity(), 175);
    EXPECT_EQ(panel->getBackGroundColorRenderer()->getContentSize(), eng::Size(200, 100));
    panel->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::NONE);
    EXPECT_EQ(panel->getBackGroundColorRenderer(), nullptr);

    // The button is 100 wide and covers x 140..240, so 230 is on it but outside the panel.
    auto* b = button(panel, {190, 50});  // sticks out past the panel's right edge at 200
    listen(b, "b");
    tap({230, 50});
    // Three entries are one full tap: began, ended and click.
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    panel->setClippingEnabled(true);
    EXPECT_EQ(panel->getClippingRect(), eng::Rect(0, 0, 200, 100));
    tap({230, 50});
    EXPECT_TRUE(log.empty());
    // At x 180 the tap is inside both the panel and the button, so clipping lets it through.
    tap({180, 50});
    EXPECT_EQ(log.size(), 3u);
}

// The popup's listener says yes to each touch and swallows it, and the popup lies above the
// button, so the button underneath hears nothing.
TEST_F(WidgetTest, APopupAboveTheScreenTakesEveryTouchAndItsOutsideTapIsKnown) {
    auto* b = button(scene, {200, 100});
    listen(b, "screen button");
    auto* popup = eng::LayerColor::create(eng::Color4B(0, 0, 0, 175));
    scene->addChild(popup, 300);
    auto* content = eng::ui::Layout::create();
    content->setContentSize({300, 200});
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The content is placed by its centre and covers x 330..630 and y 220..420.
    content->setPosition(480, 320);
    popup->addChild(content, 100);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; without it onTouchEnded would not be called and nothing
    // would be swallowed.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [this, content](eng::Touch* t, eng::Event*) {
        const bool outside = !content->getBoundingBox().containsPoint(t->getLocation());
        log.push_back(outside ? "outside" : "inside");
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, popup);
    // This point is on the button as well as outside the content, so a touch that got through
    // would add lines to the log.
    tap({200, 100});
    tap({480, 320});
    EXPECT_EQ(log, (std::vector<std::string>{"outside", "inside"}));
}

// The tree has a plain node between two widgets, which tells the two searches apart. The widget
// search passes over that node as a result but still goes down through it.
TEST_F(WidgetTest, HelpersFindWidgetsByNameAndTheLayoutPassPlacesPinnedPanels) {
    auto* root = eng::ui::Layout::create();
    root->setName("Root");
    root->setContentSize({960, 640});
    auto* content = eng::ui::Layout::create();
    content->setName("LayoutContent");
    content->setContentSize({960, 640});
    root->addChild(content);
    auto* marker = eng::Node::create();
    marker->setName("NodeMakerAnchorCards");
    content->addChild(marker);
    auto* label = eng::ui::Text::create("x", "", 20);
    label->setName("Label");
    marker->addChild(label);  // a widget under a plain node is still found
    scene->addChild(root);
    // The search begins with the node it is given, not with its children.
    EXPECT_EQ(eng::ui::Helper::seekWidgetByName(root, "Root"), root);
    EXPECT_EQ(eng::ui::Helper::seekWidgetByName(root, "LayoutContent"), content);
    EXPECT_EQ(eng::ui::Helper::seekWidgetByName(root, "NodeMakerAnchorCards"), nullptr);
    EXPECT_EQ(eng::ui::Helper::seekNodeByName(root, "NodeMakerAnchorCards"), marker);
    EXPECT_EQ(eng::ui::Helper::seekWidgetByName(root, "Label"), label);
    EXPECT_EQ(eng::ui::Helper::seekWidgetByName(nullptr, "Label"), nullptr);

    auto* component = eng::LayoutComponent::bindLayoutComponent(content);
    component->setStretchWidthEnabled(true);
    component->setLeftMargin(45);
    component->setRightMargin(45);
    // Stretched between margins of 45, the content becomes 960 - 45 - 45 = 870 wide and starts at
    // x 45. The width comes from the parent, so root needs its size before this call.
    eng::ui::Helper::doLayout(root);
    EXPECT_EQ(content->getContentSize().width, 870.0f);
    EXPECT_EQ(content->getPositionX(), 45.0f);
}

}  // namespace
