// The desktop window on a real display (an Xvfb of the test's own): frames presented on the
// real clock, a scripted click pressing a button, only what changed drawn and shown, the mouse
// as touches, Escape as the back key, typing into a tapped text field, resizing with the design
// height kept, and closing. Without any display the tests are skipped, unless
// TL_REQUIRE_DISPLAY=1 (CI) makes that a failure.

#include "engine/render/desktop_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_scene_support.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/media/image.h"
#include "engine/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "support/virtual_display.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TL_LEAK_CHECK_PAUSE() __lsan_disable()
#define TL_LEAK_CHECK_RESUME() __lsan_enable()
#else
#define TL_LEAK_CHECK_PAUSE()
#define TL_LEAK_CHECK_RESUME()
#endif

namespace {

using eng::DesktopWindow;
using eng::Vec2;

test_support::VirtualDisplay* s_display = nullptr;

struct DesktopWindowTest : AssetSceneTest {
    static void SetUpTestSuite() { s_display = new test_support::VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete s_display;
        s_display = nullptr;
    }

    // What is allocated while a window lives is not checked for leaks: the window system's
    // libraries (X11 and D-Bus through SDL, the GL driver) keep allocations for the life of the
    // process and are unloaded at SDL's end, after which LeakSanitizer takes them for this
    // program's. Memory errors are still caught; the engine's and the renderer's own leaks are
    // checked by their tests.
    void SetUp() override {
        AssetSceneTest::SetUp();
        TL_LEAK_CHECK_PAUSE();
        std::string missing;
        if (!s_display->ok()) {
            missing = s_display->why();
        } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            missing = std::string("SDL reaches no display: ") + SDL_GetError();
        } else {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (!missing.empty()) {
            const char* required = std::getenv("TL_REQUIRE_DISPLAY");
            if (required && std::string(required) == "1") {
                FAIL() << "no display can be had (" << missing
                       << "), and TL_REQUIRE_DISPLAY=1 asks for the window tests to run";
            }
            GTEST_SKIP() << "no display can be had (" << missing
                         << "): the window tests need Xvfb or a desktop";
        }
    }

    // Posts an event as the window system would.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void mouse(Uint32 type, const Vec2& at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window.getWindowId();
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = static_cast<Sint32>(at.x);
            event.motion.y = static_cast<Sint32>(at.y);
        } else {
            event.button.windowID = window.getWindowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
        }
        push(event);
    }
    void key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window.getWindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        push(event);
    }
    void type(const std::string& text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window.getWindowId();
        SDL_strlcpy(event.text.text, text.c_str(), sizeof(event.text.text));
        push(event);
    }
    void closeWindow() {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window.getWindowId();
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        push(event);
    }

    void TearDown() override {
        window.close();
        TL_LEAK_CHECK_RESUME();
        AssetSceneTest::TearDown();
    }

    DesktopWindow window;
};

TEST_F(DesktopWindowTest, AScriptedClickPressesAButtonAndClosingTheWindowEndsTheRun) {
    // A green button of 200 x 80 in the middle of the screen.
    std::vector<unsigned char> green(200 * 80 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 200;
        green[i + 3] = 255;
    }
    eng::Image picture;
    ASSERT_TRUE(picture.initWithRawData(green.data(), green.size(), 200, 80));
    writeAsset("button.png", picture.encodePng());
    auto* button = eng::ui::Button::create("button.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(Vec2(480, 320));
    int clicks = 0;
    button->addClickEventListener([&](eng::Ref*) { ++clicks; });
    scene->addChild(button);

    ASSERT_TRUE(window.open("window test", 960, 640));
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(director->getWinSize(), eng::Size(960, 640));
    const Vec2 centre = window.toWindow(Vec2(480, 320));
    EXPECT_TRUE(near(window.toDesign(centre.x, centre.y), Vec2(480, 320)));

    int frames = 0;
    window.run([&] {
        ++frames;
        if (frames == 3) {
            mouse(SDL_MOUSEBUTTONDOWN, centre);
        } else if (frames == 4) {
            mouse(SDL_MOUSEMOTION, centre + Vec2(5, 0));
        } else if (frames == 5) {
            mouse(SDL_MOUSEBUTTONUP, centre + Vec2(5, 0));
        } else if (frames == 8) {
            closeWindow();
        }
        return frames < 300;  // only a broken window runs this long
    });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(window.isOpen());
    EXPECT_LT(frames, 300);
    EXPECT_GE(window.getPresentedFrames(), 7u);
    EXPECT_GE(director->getTotalFrames(), 7u);
    EXPECT_GT(director->getFrameTime(), 0.0);
    // The frames presented are the renderer's: the button where the scene has it.
    const eng::Image last = window.getRenderer().toImage();
    ASSERT_EQ(last.getWidth(), 960);
    EXPECT_EQ(last.getPixel(480, 320), 0x00C800FFu);
    EXPECT_EQ(last.getPixel(10, 10), 0x000000FFu);
    // Closed, it runs nothing more and may be closed again.
    window.run();
    window.close();
}

TEST_F(DesktopWindowTest, AStillFrameIsNotDrawnAgainAndAChangeIsDrawnAndShownWhereItIs) {
    auto* box = eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), 40, 40);
    box->setPosition(100, 100);
    scene->addChild(box);
    ASSERT_TRUE(window.open("redraw test", 960, 640));
    SDL_Surface* screen = SDL_GetWindowSurface(SDL_GetWindowFromID(window.getWindowId()));
    ASSERT_NE(screen, nullptr);
    // The window's own picture at a design point (960 x 640 pixels show 960 x 640 units).
    auto shown = [&](int x, int y) {
        const int row = 639 - y;
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const unsigned char*>(screen->pixels) + row * screen->pitch +
                        x * screen->format->BytesPerPixel,
                    sizeof pixel);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(pixel, screen->format, &r, &g, &b);
        return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
    };
    int frames = 0;
    std::uint64_t drawnWhenStill = 0;
    std::uint64_t drawnAfterMove = 0;
    window.run([&] {
        ++frames;
        if (frames == 5) {
            drawnWhenStill = window.getDrawnFrames();
        } else if (frames == 10) {
            // Nothing changed since the first frame: nothing was drawn again.
            EXPECT_EQ(window.getDrawnFrames(), drawnWhenStill);
            EXPECT_EQ(shown(110, 110), 0xFF0000u);
            box->setPosition(300, 200);
        } else if (frames == 12) {
            drawnAfterMove = window.getDrawnFrames();
        }
        return frames < 15;
    });
    EXPECT_EQ(drawnWhenStill, 1u);
    EXPECT_EQ(drawnAfterMove, 2u);
    EXPECT_EQ(window.getDrawnFrames(), 2u);
    EXPECT_GE(window.getPresentedFrames(), 14u);
    // The window shows the box where it went, and no longer where it was.
    EXPECT_EQ(shown(310, 210), 0xFF0000u);
    EXPECT_EQ(shown(110, 110), 0x000000u);
    // Full redraws draw every frame.
    window.setFullRedraw(true);
    frames = 0;
    window.run([&] { return ++frames < 5; });
    EXPECT_EQ(window.getDrawnFrames(), 6u);
}

TEST_F(DesktopWindowTest, TheMouseIsOneFingerAndEscapeTheBackKey) {
    struct Heard {
        eng::EventTouch::EventCode code;
        Vec2 at;
    };
    std::vector<Heard> touches;
    std::vector<std::pair<eng::KeyCode, bool>> keys;
    auto* layer = eng::Layer::create();
    scene->addChild(layer);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        touches.push_back({eng::EventTouch::EventCode::BEGAN, t->getLocation()});
        return true;
    };
    listener->onTouchMoved = [&](eng::Touch* t, eng::Event*) {
        touches.push_back({eng::EventTouch::EventCode::MOVED, t->getLocation()});
    };
    listener->onTouchEnded = [&](eng::Touch* t, eng::Event*) {
        touches.push_back({eng::EventTouch::EventCode::ENDED, t->getLocation()});
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    auto* keyboard = eng::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](eng::KeyCode code, eng::Event*) { keys.push_back({code, true}); };
    keyboard->onKeyReleased = [&](eng::KeyCode code, eng::Event*) {
        keys.push_back({code, false});
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, layer);

    ASSERT_TRUE(window.open("input test", 960, 640));
    int frames = 0;
    window.run([&] {
        ++frames;
        switch (frames) {
            case 2:
                mouse(SDL_MOUSEMOTION, Vec2(50, 50));  // no button down: no touch
                mouse(SDL_MOUSEBUTTONDOWN, Vec2(100, 40));
                break;
            case 3:
                mouse(SDL_MOUSEMOTION, Vec2(150, 90));
                break;
            case 4:
                mouse(SDL_MOUSEBUTTONUP, Vec2(200, 140));
                key(SDL_KEYDOWN, SDLK_a);  // other keys are not the back key
                key(SDL_KEYDOWN, SDLK_ESCAPE);
                key(SDL_KEYUP, SDLK_ESCAPE);
                break;
            case 6:
                closeWindow();
                break;
            default:
                break;
        }
        return frames < 300;
    });
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].code, eng::EventTouch::EventCode::BEGAN);
    EXPECT_TRUE(near(touches[0].at, Vec2(100, 600)));
    EXPECT_EQ(touches[1].code, eng::EventTouch::EventCode::MOVED);
    EXPECT_TRUE(near(touches[1].at, Vec2(150, 550)));
    EXPECT_EQ(touches[2].code, eng::EventTouch::EventCode::ENDED);
    EXPECT_TRUE(near(touches[2].at, Vec2(200, 500)));
    EXPECT_EQ(keys, (std::vector<std::pair<eng::KeyCode, bool>>{{eng::KeyCode::KEY_BACK, true},
                                                                {eng::KeyCode::KEY_BACK, false}}));
}

TEST_F(DesktopWindowTest, ATappedTextFieldTakesTypedTextBackspaceAndEnterWithTextInputOnMeanwhile) {
    auto* field = eng::ui::TextField::create("Name", "", 24);
    ASSERT_NE(field, nullptr);
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize(eng::Size(300, 40));
    field->setPosition(Vec2(480, 320));
    scene->addChild(field);

    ASSERT_TRUE(window.open("typing test", 960, 640));
    const Vec2 onField = window.toWindow(Vec2(480, 320));
    const Vec2 offField = window.toWindow(Vec2(100, 100));
    struct Seen {
        bool textInput = false;
        std::string text;
    };
    std::vector<Seen> seen;
    int frames = 0;
    window.run([&] {
        ++frames;
        seen.push_back({SDL_IsTextInputActive() == SDL_TRUE, field->getString()});
        switch (frames) {
            case 2:  // typing before the field is tapped goes nowhere
                type("x");
                break;
            case 3:
                mouse(SDL_MOUSEBUTTONDOWN, onField);
                mouse(SDL_MOUSEBUTTONUP, onField);
                break;
            case 5:
                type("Nguy\xE1\xBB\x85n");  // "Nguyễn": composed by the desktop's input method
                type(" V\xC4\x83n");        // " Văn"
                break;
            case 6:
                key(SDL_KEYDOWN, SDLK_BACKSPACE);
                key(SDL_KEYUP, SDLK_BACKSPACE);
                type("!");
                break;
            case 7:
                key(SDL_KEYDOWN, SDLK_RETURN);  // ends the editing
                key(SDL_KEYUP, SDLK_RETURN);
                break;
            case 9:
                type("?");  // no field has the focus: dropped
                mouse(SDL_MOUSEBUTTONDOWN, onField);
                mouse(SDL_MOUSEBUTTONUP, onField);
                break;
            case 11:
                mouse(SDL_MOUSEBUTTONDOWN, offField);  // a tap elsewhere ends it too
                mouse(SDL_MOUSEBUTTONUP, offField);
                break;
            case 13:
                closeWindow();
                break;
            default:
                break;
        }
        return frames < 300;
    });
    ASSERT_GE(seen.size(), 13u);
    EXPECT_FALSE(seen[1].textInput) << "text input is off while no field has the focus";
    EXPECT_EQ(seen[2].text, "");
    EXPECT_TRUE(seen[4].textInput) << "the tapped field has the focus";
    EXPECT_EQ(seen[5].text, "Nguy\xE1\xBB\x85n V\xC4\x83n");
    EXPECT_EQ(seen[6].text, "Nguy\xE1\xBB\x85n V\xC4\x83!");
    EXPECT_FALSE(seen[7].textInput) << "Enter ends the editing";
    EXPECT_EQ(seen[8].text, "Nguy\xE1\xBB\x85n V\xC4\x83!");
    EXPECT_TRUE(seen[10].textInput);
    EXPECT_FALSE(seen[12].textInput) << "a tap off the field ends the editing";
    EXPECT_EQ(field->getString(), "Nguy\xE1\xBB\x85n V\xC4\x83!");
}

TEST_F(DesktopWindowTest, AResizedWindowKeepsTheDesignHeightAndTheDirectorAskingToEndClosesIt) {
    ASSERT_TRUE(window.open("resize test", 960, 640));
    int frames = 0;
    bool resized = false;
    window.run([&] {
        ++frames;
        if (frames == 2) {
            SDL_SetWindowSize(SDL_GetWindowFromID(window.getWindowId()), 1440, 720);
        }
        if (!resized && director->getOpenGLView()->getFrameSize() == eng::Size(1440, 720)) {
            resized = true;
            director->end();
        }
        return frames < 600;
    });
    ASSERT_TRUE(resized) << "the window never took its new size";
    // 720 pixels high show the 640 design units; the width follows: 1440 / 1.125.
    EXPECT_EQ(director->getWinSize(), eng::Size(1280, 640));
    EXPECT_FLOAT_EQ(window.getRenderer().getScale(), 1.125f);
    EXPECT_EQ(window.getRenderer().getWidth(), 1440);
    const Vec2 corner = window.toWindow(Vec2(1280, 640));
    EXPECT_TRUE(near(corner, Vec2(1440, 0)));
    // run ended because the director asked to end; the window stays open until closed.
    EXPECT_TRUE(window.isOpen());
    window.close();
    EXPECT_FALSE(window.isOpen());
}

}  // namespace
