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
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, width), std::max(1, height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logWindow("the window cannot be made");
        close();
        return false;
    }
    presenter_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!presenter_) {
        presenter_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (!presenter_) {
        logWindow("the window has no renderer");
        close();
        return false;
    }
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(presenter_, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    viewFor(title);
    // SDL types text from the start; here only while a text field has the focus.
    SDL_StopTextInput();
    followTextInput();
    resized();
    if (!stream_) {
        close();
        return false;
    }
    return true;
}

void DesktopWindow::close() {
    if (stream_) {
        SDL_DestroyTexture(stream_);
        stream_ = nullptr;
    }
    streamWidth_ = 0;
    streamHeight_ = 0;
    if (presenter_) {
        SDL_DestroyRenderer(presenter_);
        presenter_ = nullptr;
    }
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
    pressed_ = false;
}

void DesktopWindow::resized() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(presenter_, &width, &height) != 0 || width < 1 || height < 1) {
        return;
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view) {
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
    const float scale = view ? view->getScale() : 1.0f;
    if (!frames_.setOutputSize(width, height, scale)) {
        return;
    }
    if (stream_ && streamWidth_ == width && streamHeight_ == height) {
        return;
    }
    if (stream_) {
        SDL_DestroyTexture(stream_);
    }
    stream_ = SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!stream_) {
        logWindow("the window's picture cannot be made");
        streamWidth_ = 0;
        streamHeight_ = 0;
        return;
    }
    streamWidth_ = width;
    streamHeight_ = height;
}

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
                resized();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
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
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

bool DesktopWindow::processEvents() {
    followTextInput();
    SDL_Event event;
    while (isOpen() && SDL_PollEvent(&event)) {
        handle(event);
    }
    followTextInput();
    return isOpen();
}

void DesktopWindow::present() {
    if (!isOpen() || !stream_) {
        return;
    }
    if (frames_.renderFrame() && frames_.getPixels()) {
        SDL_UpdateTexture(stream_, nullptr, frames_.getPixels(), frames_.getPitch());
    }
    SDL_SetRenderDrawColor(presenter_, 0, 0, 0, 255);
    SDL_RenderClear(presenter_);
    SDL_RenderCopy(presenter_, stream_, nullptr, nullptr);
    SDL_RenderPresent(presenter_);
    ++presented_;
}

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
        director->step(std::chrono::duration<float>(frameStart - last).count());
        last = frameStart;
        present();
        if (!vsync_) {
            std::this_thread::sleep_until(
                frameStart + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(director->getAnimationInterval())));
        }
    }
}

}  // namespace eng
