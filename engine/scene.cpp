/*
 * Builds a screen's root node, taking its size from the director at init, so the director's window
 * size must be known first.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace eng {

Scene* Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Node* Scene::createCloneInstance() const {
    return Scene::create();
}

}  // namespace eng
