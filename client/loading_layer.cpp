/*
 * Keeps one busy overlay and drives it by tagged actions on the node itself, so that each timed
 * step can be cancelled on its own. show() only schedules appear(), which makes the overlay
 * visible and starts the auto-hide countdown and the spin. hide() stops the timed steps and
 * detaches the node, so attach() has to come before the next show() for anything to be seen.
 */
#include "client/loading_layer.h"

#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"

namespace {

LoadingLayer* s_loadingLayer = nullptr;

}  // namespace

LoadingLayer* LoadingLayer::createInstance() {
    if (s_loadingLayer == nullptr) {
        auto* overlay = new LoadingLayer();
        if (!overlay->init()) {
            delete overlay;
            return nullptr;
        }
        s_loadingLayer = overlay;  // the overlay keeps the creator's reference
    }
    return s_loadingLayer;
}

LoadingLayer* LoadingLayer::getInstance() {
    return s_loadingLayer;
}

void LoadingLayer::destroyInstance() {
    if (s_loadingLayer != nullptr) {
        LoadingLayer* overlay = s_loadingLayer;
        // Cleared before the overlay is detached, so code reached during the removal finds no
        // instance.
        s_loadingLayer = nullptr;
        overlay->removeFromParent();
        overlay->release();
    }
}

const eng::ui::WidgetTable<LoadingLayer>& LoadingLayer::widgetTable() {
    static const eng::ui::WidgetTable<LoadingLayer> table({{kLayout, "/Root"}},
                                                          {{"/sprite", &LoadingLayer::spinner_}});
    return table;
}

bool LoadingLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // A missing layout leaves an overlay without picture that still blocks the back key.
    if (eng::Node* root = eng::ui::LayoutLoader::loadRoot(kLayout).root) {
        // Centre on centre: in a 1280 x 720 window the middle of the root lands on (640, 360).
        root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const eng::Size window = eng::Director::getInstance()->getWinSize();
        root->setPosition(window.width * 0.5f, window.height * 0.5f);
        addChild(root, 100);
        root_ = root;
        widgetTable().bind(*this, root);
    }
    eng::ui::Helper::doLayout(this);
    delay_ = 0.0f;
    setVisible(false);
    setKeyboardEnabled(true);
    return true;
}

void LoadingLayer::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key == eng::KeyCode::KEY_BACK) {
        event->stopPropagation();
    }
}

void LoadingLayer::attach(eng::Node* parent) {
    // The creator's reference keeps the overlay alive while it is between two parents.
    removeFromParentAndCleanup(false);
    if (parent) {
        parent->addChild(this, 300);
    }
}

void LoadingLayer::show() {
    showing_ = true;
    // Also drops an auto-hide or ads wait left from an earlier show, which would otherwise end
    // this one too soon.
    stopAllActions();
    eng::FiniteTimeAction* appearance = eng::CallFunc::create([this] { appear(); });
    eng::Action* action = delay_ > 0.0f ? static_cast<eng::Action*>(eng::Sequence::create(
                                              {eng::DelayTime::create(delay_), appearance}))
                                        : appearance;
    action->setTag(kAppearTag);
    runAction(action);
}

void LoadingLayer::show(const std::string&) {
    show();
}

void LoadingLayer::appear() {
    if (!showing_) {
        return;  // hidden before it was due
    }
    // The delay serves one appearance: after setDelayTime(2) the next show() waits 2 s, and the
    // one after that appears without waiting unless the delay is set again.
    delay_ = 0.0f;
    setVisible(true);
    if (autoHide_) {
        runCountTimeAction();
    }
    if (spinner_) {
        // Without this stop, a second appearance would add another rotation to the one still
        // running. At 180 degrees in 0.75 s a full turn takes 1.5 s.
        spinner_->stopAllActions();
        spinner_->runAction(
            eng::RepeatForever::create(eng::RotateBy::create(kSpinSeconds, kSpinDegrees)));
    }
}

void LoadingLayer::showAdsLoading(float delay, const std::function<void()>& action) {
    adsAction_ = action;
    // Has to run before the wait is scheduled below, because show() stops all actions of the
    // overlay.
    show();
    if (!adsAction_) {
        return;
    }
    stopAllActionsByTag(kAdsWaitTag);
    // With a delay of 3 the action runs after 3 s and the overlay hides at 3.5 s. While auto-hide
    // is on, the delay has to stay below its 10 s, since hide() cancels this wait too.
    eng::Action* wait = eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create([this] {
             // The local copy stays valid if the action replaces adsAction_ while it runs.
             const std::function<void()> run = adsAction_;
             run();
         }),
         eng::DelayTime::create(kAdsHideSeconds), eng::CallFunc::create([this] { hide(); })});
    wait->setTag(kAdsWaitTag);
    runAction(wait);
}

void LoadingLayer::hide() {
    if (getParent() == nullptr) {
        return;
    }
    showing_ = false;
    stopAllActionsByTag(kAutoHideTag);
    stopAllActionsByTag(kAppearTag);
    stopAllActionsByTag(kAdsWaitTag);
    // The extra reference keeps the object alive for setVisible, even if the parent held the last
    // other one.
    retain();
    removeFromParent();
    setVisible(false);
    release();
}

void LoadingLayer::runCountTimeAction() {
    stopAllActionsByTag(kAutoHideTag);
    eng::Action* countdown = eng::Sequence::create(
        {eng::DelayTime::create(kAutoHideSeconds), eng::CallFunc::create([this] { hide(); })});
    countdown->setTag(kAutoHideTag);
    runAction(countdown);
}
