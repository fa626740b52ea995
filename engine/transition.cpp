/*
 * Keeps an incoming and an outgoing scene alive while one replaces the other, with a fade as the
 * concrete case. Neither scene is a child of the transition, so it enters, exits, draws and
 * releases them itself. `onEnter` turns events off and starts the animation, whose last step calls
 * `finish` to ask the director for the new scene; `onExit` turns events on again and disposes of
 * what is still held.
 */
#include "engine/transition.h"

#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/event_dispatcher.h"
#include "engine/layer.h"

namespace eng {

// Covers scenes `onExit` did not dispose of, such as the incoming scene of a transition that was
// never entered.
TransitionScene::~TransitionScene() {
    for (Node** scene : {&inScene_, &outScene_}) {
        if (*scene) {
            if ((*scene)->isRunning()) {
                (*scene)->onExit();
            }
            (*scene)->release();
            *scene = nullptr;
        }
    }
}

bool TransitionScene::initWithDuration(float duration, Node* scene) {
    if (!scene || !Scene::init()) {
        return false;
    }
    duration_ = duration > 0.0f ? duration : 0.0f;
    scene->retain();
    inScene_ = scene;
    return true;
}

void TransitionScene::takeOutScene(Node* scene) {
    if (scene == inScene_ && scene) {
        scene->release();  // the same scene stays running: nothing goes out
        return;
    }
    // No retain here: the caller's reference is adopted, and `onExit` or the destructor releases
    // it.
    outScene_ = scene;
}

void TransitionScene::releaseInScene() {
    if (inScene_) {
        inScene_->release();
        inScene_ = nullptr;
    }
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setEnabled(false);
    // The incoming scene may already be running when it is also the old one; entering it twice is
    // avoided.
    if (inScene_ && !inScene_->isRunning()) {
        inScene_->onEnter();
    }
    startTransition();
}

void TransitionScene::onExit() {
    Scene::onExit();
    getEventDispatcher()->setEnabled(true);
    if (outScene_) {
        Node* scene = outScene_;
        // Cleared before the calls, so the destructor cannot release the scene a second time.
        outScene_ = nullptr;
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    // Replaced before it finished: the new scene leaves with it.
    if (inScene_) {
        Node* scene = inScene_;
        inScene_ = nullptr;
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
}

void TransitionScene::finish() {
    // The director is asked once at most, and not at all after the incoming scene was given up.
    if (finished_ || !inScene_) {
        return;
    }
    finished_ = true;
    Director::getInstance()->replaceScene(inScene_);
}

TransitionFade* TransitionFade::create(float duration, Node* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->fadeLayer_ = LayerColor::create(Color4B(color, 0));
    transition->addChild(transition->fadeLayer_, 1);
    transition->autorelease();
    return transition;
}

void TransitionFade::visit(DrawList& list, const AffineTransform& parentToWorld) const {
    if (!isVisible()) {
        return;
    }
    // Drawn before the transition's own children, which puts the colour layer on top.
    if (Node* shown = showingIn_ ? getInScene() : getOutScene()) {
        shown->visit(list, parentToWorld);
    }
    Scene::visit(list, parentToWorld);
}

void TransitionFade::startTransition() {
    const float half = getDuration() / 2.0f;
    fadeLayer_->setOpacity(0);
    // With a duration of 1, the layer turns opaque over 0.5 s, the scenes are switched while it
    // hides them, and it clears over the other 0.5 s before the hand-over.
    fadeLayer_->runAction(
        Sequence::create({FadeIn::create(half), CallFunc::create([this] { showingIn_ = true; }),
                          FadeOut::create(half), CallFunc::create([this] { finish(); })}));
}

}  // namespace eng
