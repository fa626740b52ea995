/*
 * Ties a screen's life to the resource manager: entering starts a load whose two callbacks lead to
 * the subclass hooks, and destruction asks the manager to drop what is unused.
 */
#include "client/interface_scene.h"

#include "client/interface_popup_board.h"
#include "client/resources_manager.h"
#include "engine/director.h"

InterfaceScene::InterfaceScene() : _winSize(eng::Director::getInstance()->getWinSize()) {}

InterfaceScene::~InterfaceScene() {
    *alive_ = false;
    // With the loader gone (at shutdown) there is nothing left to unload.
    if (ResourcesManager::hasInstance()) {
        ResourcesManager::getInstance()->unloadUnusedResources();
    }
}

bool InterfaceScene::init() {
    return Layer::init();
}

void InterfaceScene::onEnter() {
    Layer::onEnter();
    // The callbacks hold the flag weakly, so lock() fails once the screen's own pointer is gone;
    // the test of its value covers the time while the destructor is still running.
    std::weak_ptr<bool> alive = alive_;
    ResourcesManager::getInstance()->loadResources(
        [this, alive] {
            if (const auto living = alive.lock(); living && *living) {
                onLoadResourcesSyncDone();
            }
        },
        [this, alive] {
            if (const auto living = alive.lock(); living && *living) {
                onLoadResourcesAsyncDone();
            }
        });
}

void InterfaceScene::onExit() {
    Layer::onExit();
}

void InterfaceScene::removePopup(int tag) {
    auto* popup = dynamic_cast<InterfacePopupBoard*>(getChildByTag(tag));
    if (popup && popup->getParent()) {
        popup->close(true);
    }
}
