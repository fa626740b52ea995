#include "engine/application.h"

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

bool Application::openURL(const std::string& url) {
    if (url.empty()) {
        return false;
    }
    openedURLs_.push_back(url);
    return true;
}

bool Application::launch() {
    if (launched_) {
        return true;
    }
    launched_ = true;
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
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
