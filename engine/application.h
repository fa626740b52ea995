#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// GL context attributes requested by the application before the window is made.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The application base. The host (or a test standing in for it) creates one application object
// and drives its life: `launch` once, then `enterBackground`/`enterForeground` any number of
// times. Background stops nothing by itself: the application decides what to pause.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object alive now, or null.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(float interval);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    // Asks for a web page to be opened: only an http or https address (`isWebAddress`); any
    // other is refused with a log line and false. An accepted address is recorded and handed to
    // the URL opener (the desktop's browser), whose answer is returned; without an opener
    // (headless, or a host that opens it itself) it is only recorded, and the answer is true.
    bool openURL(const std::string& url);
    const std::vector<std::string>& getOpenedURLs() const { return openedURLs_; }
    using URLOpener = std::function<bool(const std::string&)>;
    void setURLOpener(URLOpener opener) { urlOpener_ = std::move(opener); }

    // An address a browser may be given: "http://" or "https://" (the scheme in any case)
    // followed by a host, with no spaces or control characters anywhere.
    static bool isWebAddress(const std::string& url);

    // Host-side driving.
    bool launch();
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

  private:
    std::vector<std::string> openedURLs_;
    URLOpener urlOpener_;
    bool launched_ = false;
    bool inBackground_ = false;
};

}  // namespace eng
