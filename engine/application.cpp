/*
 * Keeps the current application instance and the GL context settings in file-wide state, filters
 * links before they are opened, and turns platform events into the application's own hooks. launch
 * has to come first, since the background and foreground calls do nothing before it.
 */
#include "engine/application.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/director.h"

namespace eng {

namespace {
Application* s_application = nullptr;
GLContextAttrs s_glContextAttrs;
}  // namespace

Application::Application() {
    s_application = this;
}

Application::~Application() {
    // A newer Application may have taken the slot, and destroying the older one must not clear it.
    if (s_application == this) {
        s_application = nullptr;
    }
}

Application* Application::getInstance() {
    return s_application;
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    s_glContextAttrs = attrs;
}

const GLContextAttrs& Application::getGLContextAttrs() {
    return s_glContextAttrs;
}

bool Application::isWebAddress(const std::string& url) {
    std::size_t rest = 0;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        // Strictly longer than the scheme, so that url[rest] below is a real character.
        if (url.size() > prefix.size() &&
            std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            rest = prefix.size();
        }
    }
    if (rest == 0) {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    // A host: something before the path, query or fragment begins.
    const char first = url[rest];
    return first != '/' && first != '?' && first != '#';
}

bool Application::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        std::string shown = url.substr(0, 200);
        // Control characters are masked so that a refused link cannot break up the log line.
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                c = '?';
            }
        }
        std::fprintf(stderr, "[app] link refused, not an http or https address: \"%s\"\n",
                     shown.c_str());
        return false;
    }
    // Recorded before the opener runs, so the list also holds links the opener fails on.
    openedURLs_.push_back(url);
    return urlOpener_ ? urlOpener_(url) : true;
}

bool Application::launch() {
    if (launched_) {
        return true;
    }
    // Set before the hooks, so a nested or later call returns true without running them again.
    launched_ = true;
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
    // Repeated events are dropped, which keeps the background and foreground hooks strictly
    // alternating.
    if (!launched_ || inBackground_) {
        return;
    }
    inBackground_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!launched_ || !inBackground_) {
        return;
    }
    inBackground_ = false;
    applicationWillEnterForeground();
}

}  // namespace eng
