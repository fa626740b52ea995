#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/renderer.h"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace eng {

// The game in a window on the desktop (SDL2): the director's frames, drawn by the renderer in
// memory, presented in a real, resizable window; the mouse and keyboard as the phone's touch and
// back key; the director run on the real clock.
//
// Only what changed is drawn and shown: each frame the renderer draws again only the rectangles
// where the director's frame differs from the last one (Renderer::renderChanges), and only those
// rectangles of the window's picture are updated. A frame where nothing changed draws nothing
// and leaves the window showing the last picture. The whole picture is shown again when the
// window is uncovered or resized.
//
// The director's view follows the window: its frame is the window's size in pixels, with the
// design resolution of 960 x 640 fitted by height (the width follows the window's aspect ratio)
// unless the director already has a view with a design resolution of its own. The left mouse
// button is one finger: pressed, it begins a touch; moved while pressed, it moves it; released,
// it ends it. Escape (and the keyboard's back key) is the back key, KeyCode::KEY_BACK (6).
// While a text field has the keyboard focus (`TextInput`), SDL's text input is on: typed text
// (UTF-8, through the desktop's input method, so Vietnamese too) goes to the field, Backspace
// erases its last character and Enter ends the editing; otherwise text input is off.
// Closing the window, or the director being asked to end, ends `run`.
class DesktopWindow {
  public:
    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 640.0f;

    DesktopWindow();
    // Closes the window.
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window, `width` x `height` pixels. False, with a log line saying why, when no
    // display can be had or the window cannot be made.
    bool open(const std::string& title, int width = 960, int height = 640);
    bool isOpen() const { return window_ != nullptr; }
    void close();

    // Handles every waiting event of the window (input, resizes, closing); false once the
    // window is closed.
    bool processEvents();
    // Draws what changed of the director's frame and presents it in the window.
    void present();
    // Draws and shows every frame whole (the window as it was before drawing only what
    // changed; for comparisons).
    void setFullRedraw(bool full) { fullRedraw_ = full; }
    // Runs frames on the real clock until the window is closed, the director is asked to end,
    // or `keepRunning` (called once a frame, before the frame's events) answers false. Each
    // frame handles the events, steps the director by the time passed since the last frame and
    // presents the picture; the director's animation interval paces it (the window's surface
    // has no vsync).
    void run(const std::function<bool()>& keepRunning = {});

    // The design point under a point of the window (in window coordinates, from its top left).
    Vec2 toDesign(float x, float y) const;
    // The window point over a design point.
    Vec2 toWindow(const Vec2& design) const;

    // Opens a web page in the desktop's browser (SDL_OpenURL); only an http or https address
    // (`Application::isWebAddress`). False, with a log line, when it is refused or cannot be
    // opened. The game's URL opener on the desktop.
    static bool openInBrowser(const std::string& url);

    std::uint32_t getWindowId() const;
    // Whether presenting waits for the display (never for the window's surface).
    bool isVsync() const { return vsync_; }
    std::uint64_t getPresentedFrames() const { return presented_; }
    // Frames in which something was drawn.
    std::uint64_t getDrawnFrames() const { return drawn_; }
    const Renderer& getRenderer() const { return frames_; }

  private:
    void handle(const SDL_Event& event);
    // Follows the window's size: the view's frame, the picture and the window's surface.
    void resized();
    // Turns SDL's text input on while a text field has the keyboard focus, off otherwise.
    void followTextInput();
    // The window's own picture (its surface, which SDL updates in place); false when the
    // window has none.
    bool takeScreen();
    // Copies the rectangles of the renderer's picture into the window's and shows them.
    void showRects(const std::vector<Renderer::PixelRect>& rects);

    SDL_Window* window_ = nullptr;
    SDL_Surface* screen_ = nullptr;  // the window's surface, owned by SDL
    bool vsync_ = false;
    bool videoStarted_ = false;
    bool pressed_ = false;
    bool fullRedraw_ = false;
    // The whole picture is to be shown (the first frame, a resize, the window uncovered).
    bool showAll_ = true;
    std::uint64_t presented_ = 0;
    std::uint64_t drawn_ = 0;
    Renderer frames_;
};

}  // namespace eng
