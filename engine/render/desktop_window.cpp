/*
 * Shows the director's scene in an SDL window and turns SDL's mouse, key and text events into
 * engine input. The loop in run handles events, steps the director and presents; presenting
 * renders into frames_ and copies the changed rectangles to the window's surface. That surface
 * belongs to SDL and is taken again after a size change or a failed update, while showAll_ asks
 * for the entire picture to be sent. Points are flipped vertically on the way in and out, as SDL
 * counts y from the top and the engine from the bottom.
 */
#include "engine/render/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/gl_view.h"
#include "engine/media/media_log.h"
#include "engine/text_input.h"

namespace eng {

namespace {

void logWindow(const std::string& what) {
    logMedia("window: " + what + ": " + SDL_GetError());
}

// A view the director already has is returned as it is, with its own title and design resolution;
// only a new one gets the values given here.
GLView* viewFor(const std::string& title) {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        view = GLView::create(title);
        view->setDesignResolutionSize(DesktopWindow::kDesignWidth, DesktopWindow::kDesignHeight,
                                      ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
    }
    return view;
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
    close();
}

bool DesktopWindow::open(const std::string& title, int width, int height) {
    if (isOpen()) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logWindow("no display");
        return false;
    }
    // Set only once the subsystem has started, so that close gives back exactly what was taken,
    // also when a later step of opening fails.
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, width), std::max(1, height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logWindow("the window cannot be made");
        close();
        return false;
    }
    if (!takeScreen()) {
        close();
        return false;
    }
    vsync_ = false;
    viewFor(title);
    // SDL types text from the start; here only while a text field has the focus.
    SDL_StopTextInput();
    followTextInput();
    // Comes after viewFor, because the view must exist to be given the frame size.
    resized();
    return true;
}

// Each step tests what it undoes, so this also serves a partly opened window and a second call.
// The window goes before the video subsystem it depends on.
void DesktopWindow::close() {
    screen_ = nullptr;  // goes with the window
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
        // The last part of SDL in use (the sound may still play on it): SDL's own state goes.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
    // A press left over from this window would make handle ignore the first press in the next one.
    pressed_ = false;
}

bool DesktopWindow::takeScreen() {
    // The window's surface straight on the window system (shared memory on X11): only the
    // rectangles updated are sent, where a 3D context would present the whole picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    screen_ = SDL_GetWindowSurface(window_);
    if (!screen_) {
        logWindow("the window's picture cannot be made");
        return false;
    }
    return true;
}

void DesktopWindow::resized() {
    if (!window_ || !takeScreen() || screen_->w < 1 || screen_->h < 1) {
        return;
    }
    const int width = screen_->w;
    const int height = screen_->h;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view) {
        // The view learns the new size before its scale is read below, so frames_ gets the scale
        // that belongs to this size. The size is that of the surface, in pixels, which can exceed
        // the window's size on a high-density display.
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
    const float scale = view ? view->getScale() : 1.0f;
    frames_.setOutputSize(width, height, scale);
    showAll_ = true;
}

// Mouse positions come in window units, not surface pixels, so the window's size is the divisor.
// In an 800 by 600 window with a 1600 by 1200 design, (200, 150) becomes x = 200 * 1600 / 800 =
// 400 and y = (600 - 150) * 1200 / 600 = 900. Without a usable window size the point is only
// flipped.
Vec2 DesktopWindow::toDesign(float x, float y) const {
    int width = 0;
    int height = 0;
    if (window_) {
        SDL_GetWindowSize(window_, &width, &height);
    }
    const Size design = Director::getInstance()->getWinSize();
    if (width < 1 || height < 1) {
        return Vec2(x, design.height - y);
    }
    return Vec2(x * design.width / static_cast<float>(width),
                (static_cast<float>(height) - y) * design.height / static_cast<float>(height));
}

// The inverse of toDesign: with the same sizes, (400, 900) goes back to (200, 150). Here the
// design size is the divisor, so it must be above zero as well; otherwise the point is only
// flipped.
Vec2 DesktopWindow::toWindow(const Vec2& point) const {
    int width = 0;
    int height = 0;
    if (window_) {
        SDL_GetWindowSize(window_, &width, &height);
    }
    const Size design = Director::getInstance()->getWinSize();
    if (width < 1 || height < 1 || !(design.width > 0.0f) || !(design.height > 0.0f)) {
        return Vec2(point.x, design.height - point.y);
    }
    return Vec2(point.x * static_cast<float>(width) / design.width,
                static_cast<float>(height) - point.y * static_cast<float>(height) / design.height);
}

bool DesktopWindow::openInBrowser(const std::string& url) {
    // SDL_OpenURL would pass other kinds of address to the system too, so they are refused before
    // the call. Neither log message written here includes the address itself.
    if (!Application::isWebAddress(url)) {
        logMedia("window: a link that is not an http or https address is not opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWindow("the browser cannot be opened");
        return false;
    }
    return true;
}

std::uint32_t DesktopWindow::getWindowId() const {
    // SDL gives no window the id 0, so it can stand for no window.
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void DesktopWindow::handle(const SDL_Event& event) {
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    switch (event.type) {
        case SDL_QUIT:
            close();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != getWindowId()) {
                break;
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                close();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL sends this event for size changes made by the user and by the program alike,
                // so one case covers both.
                resized();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // The system may have lost what the window showed, so the next present sends
                // everything even if the scene has not changed.
                showAll_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The left button acts as a single finger. pressed_ keeps the sequence in order: one
            // BEGAN, then MOVED while it is held, then one ENDED; motion without a press sends
            // nothing.
            if (event.button.button == SDL_BUTTON_LEFT && !pressed_) {
                pressed_ = true;
                input->dispatchTouch(EventTouch::EventCode::BEGAN,
                                     toDesign(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (pressed_) {
                input->dispatchTouch(EventTouch::EventCode::MOVED,
                                     toDesign(static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                input->dispatchTouch(EventTouch::EventCode::ENDED,
                                     toDesign(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y)));
            }
            break;
        case SDL_TEXTINPUT:
            TextInput::insertText(event.text.text);
            break;
        case SDL_KEYDOWN:
            // With a text field focused, backspace and a first press of return are used up here.
            // Other keys go on to the back-key test below, so escape still works while typing.
            if (TextInput::getFocused()) {
                const SDL_Keycode code = event.key.keysym.sym;
                if (code == SDLK_BACKSPACE) {
                    TextInput::deleteBackward();  // held down, it repeats
                    break;
                }
                if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && !event.key.repeat) {
                    TextInput::submit();
                    break;
                }
            }
            [[fallthrough]];
        case SDL_KEYUP:
            // Repeats are dropped, so a held key reports one press, and its release is reported by
            // the key-up event.
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                input->dispatchKey(KeyCode::KEY_BACK, event.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
    }
}

void DesktopWindow::followTextInput() {
    if (!isOpen()) {
        return;
    }
    const bool wanted = TextInput::getFocused() != nullptr;
    // Compared with SDL's own state, so that text input is started or stopped only when the focus
    // calls for a change.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

bool DesktopWindow::processEvents() {
    // The focus may have changed since the last call, for instance during the director's step, and
    // SDL must be typing before the events are read.
    followTextInput();
    SDL_Event event;
    // Tested before each event, because handling one may close the window; the events after it are
    // then left in the queue.
    while (isOpen() && SDL_PollEvent(&event)) {
        handle(event);
    }
    // The events just handled may have moved the focus again.
    followTextInput();
    return isOpen();
}

void DesktopWindow::present() {
    if (!isOpen() || !screen_) {
        return;
    }
    // presented_ counts the calls that reach this point, and drawn_ those in which something was
    // rendered; an unchanged scene raises only the first.
    ++presented_;
    if (fullRedraw_) {
        if (frames_.renderFrame()) {
            ++drawn_;
        }
        showAll_ = true;
        // The list can be empty because showAll_ replaces it with the full surface.
        showRects({});
        return;
    }
    const std::vector<Renderer::PixelRect>& rects = frames_.renderFrameChanges();
    if (!rects.empty()) {
        ++drawn_;
    }
    showRects(rects);
}

void DesktopWindow::showRects(const std::vector<Renderer::PixelRect>& rects) {
    const std::uint32_t* pixels = frames_.getPixels();
    // The copy below uses the same rectangles for both pictures, so their sizes must match. On a
    // mismatch nothing is sent and showAll_ keeps its value.
    if (!pixels || frames_.getWidth() != screen_->w || frames_.getHeight() != screen_->h) {
        return;
    }
    std::vector<SDL_Rect> shown;
    if (showAll_) {
        shown.push_back(SDL_Rect{0, 0, screen_->w, screen_->h});
    } else {
        for (const Renderer::PixelRect& r : rects) {
            shown.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        }
    }
    if (shown.empty()) {
        return;  // the window keeps showing the last picture
    }
    const bool locked = SDL_MUSTLOCK(screen_) != 0;
    if (locked && SDL_LockSurface(screen_) != 0) {
        return;
    }
    const int pitch = frames_.getPitch();
    for (const SDL_Rect& r : shown) {
        // Source pixels take 4 bytes and the pitch is in bytes: for a picture 800 wide with a
        // pitch of 3200, the pixel (10, 2) lies at 2 * 3200 + 10 * 4 = 6440. The target uses its
        // own pitch and pixel size, as the window's format may differ; SDL_ConvertPixels
        // translates between the two.
        const auto* from = reinterpret_cast<const unsigned char*>(pixels) +
                           static_cast<std::ptrdiff_t>(r.y) * pitch + r.x * 4;
        auto* to = static_cast<unsigned char*>(screen_->pixels) +
                   static_cast<std::ptrdiff_t>(r.y) * screen_->pitch +
                   r.x * screen_->format->BytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, pitch, screen_->format->format,
                          to, screen_->pitch);
    }
    if (locked) {
        SDL_UnlockSurface(screen_);
    }
    if (SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) == 0) {
        // Cleared only once the surface has been sent, so a request for the entire picture
        // outlives a failed lock or update.
        showAll_ = false;
    } else {
        resized();  // the window's surface went (a size SDL saw first): take the new one
    }
}

// Runs until the window closes, the director ends or keepRunning returns false; an empty
// keepRunning sets no condition. It is asked before the frame's events, so a false answer leaves
// them unhandled.
void DesktopWindow::run(const std::function<bool()>& keepRunning) {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    auto last = Clock::now();
    while (isOpen() && !director->isEnded()) {
        if (keepRunning && !keepRunning()) {
            break;
        }
        if (!processEvents()) {
            break;
        }
        const auto frameStart = Clock::now();
        // Time is measured from one frame's start to the next, so it includes rendering and
        // sleeping. The first step gets only the short time since the loop was entered.
        director->step(std::chrono::duration<float>(frameStart - last).count());
        last = frameStart;
        present();
        if (!vsync_) {
            // The wait ends at a fixed distance from the frame's start, whatever the work took:
            // with an interval of 16 ms and 5 ms of work it sleeps about 11 ms. A frame that
            // overran its interval does not wait.
            std::this_thread::sleep_until(
                frameStart + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(director->getAnimationInterval())));
        }
    }
}

}  // namespace eng
