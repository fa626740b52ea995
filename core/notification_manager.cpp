/*
 * Delivers events to registered observers at once, on the poster's stack. Each postNotification
 * overload wraps its payload in a lambda and hands it to the shared post template, which selects
 * the observers of that id and runs the lambda on them. The execute methods do nothing when their
 * kind of callback is unset, so a payload reaches only observers registered for that kind. Removal
 * marks observers first and erases them later, once no post is running, so a callback may
 * register, unregister or post again.
 */
#include "core/notification_manager.h"

#include <algorithm>

namespace {
NotificationManager* s_notificationManager = nullptr;
}

NotifyObserver::NotifyObserver(void* target, int id) : target_(target), id_(id) {}

NotifyObserver::~NotifyObserver() = default;

void NotifyObserver::executeCallback(void* targetArgument, eng::Ref* object) const {
    if (callback_) {
        callback_(targetArgument, id_, object);
    }
}

void NotifyObserver::executeCallbackWithJsonData(void* targetArgument,
                                                 const PoolDocument& document) const {
    if (jsonCallback_) {
        jsonCallback_(targetArgument, id_, document);
    }
}

void NotifyObserver::executeCallbackWithData(void* targetArgument, const eng::Value& value) const {
    if (dataCallback_) {
        dataCallback_(targetArgument, id_, value);
    }
}

NotificationManager* NotificationManager::getInstance() {
    // Built on first use; after destroyInstance the next call here starts a new bus with no
    // observers.
    if (!s_notificationManager) {
        s_notificationManager = new NotificationManager();
    }
    return s_notificationManager;
}

void NotificationManager::destroyInstance() {
    delete s_notificationManager;
    s_notificationManager = nullptr;
}

NotificationManager::~NotificationManager() {
    // The register methods add no reference of their own, so this release gives back the one each
    // observer was created with.
    for (NotifyObserver* observer : observers_) {
        observer->release();
    }
}

void NotificationManager::registerNotification(void* target, int id,
                                               const NotificationCallback& callback) {
    auto* observer = new NotifyObserver(target, id);
    observer->setCallbackFunction(callback);
    // There is no check for duplicates: the same target and id registered twice is called twice
    // per post, and one unregister removes both.
    observers_.push_back(observer);
}

void NotificationManager::registerNotificationWithJsonData(
    void* target, int id, const NotificationJsonCallback& callback) {
    auto* observer = new NotifyObserver(target, id);
    observer->setCallbackFunction(callback);
    observers_.push_back(observer);
}

void NotificationManager::registerNotificationWithData(void* target, int id,
                                                       const NotificationDataCallback& callback) {
    auto* observer = new NotifyObserver(target, id);
    observer->setCallbackFunction(callback);
    observers_.push_back(observer);
}

void NotificationManager::unregisterNotification(void* target, int id) {
    if (s_notificationManager) {
        s_notificationManager->removeWhere(target, false, id);
    }
}

void NotificationManager::unregisterNotification(void* target) {
    if (s_notificationManager) {
        s_notificationManager->removeWhere(target, true, 0);
    }
}

// Marks instead of erasing, because a running post may still hold the observer in its snapshot and
// looks at the mark before calling it. With anyId set, the id is ignored and all registrations of
// the target go.
void NotificationManager::removeWhere(void* target, bool anyId, int id) {
    for (NotifyObserver* observer : observers_) {
        if (observer->getTarget() == target && (anyId || observer->getId() == id)) {
            observer->markRemoved();
            needsCompaction_ = true;
        }
    }
    compact();
}

void NotificationManager::compact() {
    // While a post runs, needsCompaction_ stays set and the erase waits. In a post made from a
    // callback the depth goes 1, 2, 1, so the inner post's compact returns here and the outer one,
    // back at 0, does the erasing.
    if (dispatchDepth_ > 0 || !needsCompaction_) {
        return;
    }
    // Lowered before the erase, so a mark made while observers are being released is not wiped out
    // afterwards.
    needsCompaction_ = false;
    eng::eraseAndRelease(observers_, [](const NotifyObserver* o) { return o->isRemoved(); });
}

template <typename Call>
void NotificationManager::post(int id, Call&& call) {
    // The observers present when the post starts, each kept alive until the post returns.
    std::vector<NotifyObserver*> snapshot;
    // Callbacks run from the snapshot, not from this list, since a callback that registers an
    // observer can make observers_ reallocate.
    for (NotifyObserver* observer : observers_) {
        if (observer->getId() == id && !observer->isRemoved()) {
            observer->retain();
            snapshot.push_back(observer);
        }
    }
    ++dispatchDepth_;
    for (NotifyObserver* observer : snapshot) {
        // Looked at again because an earlier callback of this post may have removed this observer.
        // If A and B both listen to 101 and A unregisters B, B is in the snapshot but is skipped.
        if (!observer->isRemoved()) {
            call(*observer);
        }
    }
    --dispatchDepth_;
    for (NotifyObserver* observer : snapshot) {
        observer->release();
    }
    compact();
}

void NotificationManager::postNotification(int id) {
    post(id, [](const NotifyObserver& observer) {
        observer.executeCallback(nullptr, nullptr);
        // The plain callback just run may have unregistered this observer, and post tested the
        // mark only before entering the lambda.
        if (observer.hasJsonCallback() && !observer.isRemoved()) {
            PoolDocument nothing;  // a null JSON value, made for this observer
            observer.executeCallbackWithJsonData(nullptr, nothing);
        }
    });
}

void NotificationManager::postNotification(int id, const eng::Value& value) {
    // Capturing by reference is enough because post returns only after the last callback, while
    // the caller's value still exists.
    post(id, [&value](const NotifyObserver& observer) {
        observer.executeCallbackWithData(nullptr, value);
    });
}

void NotificationManager::postNotification(int id, eng::Ref* object) {
    post(id,
         [object](const NotifyObserver& observer) { observer.executeCallback(nullptr, object); });
}

void NotificationManager::postNotification(int id, void* targetArgument, eng::Ref* object) {
    post(id, [targetArgument, object](const NotifyObserver& observer) {
        observer.executeCallback(targetArgument, object);
    });
}

void NotificationManager::postNotification(int id, void* targetArgument, const eng::Value& value) {
    post(id, [targetArgument, &value](const NotifyObserver& observer) {
        observer.executeCallbackWithData(targetArgument, value);
    });
}

void NotificationManager::postNotification(int id, void* targetArgument,
                                           const PoolDocument& document) {
    post(id, [targetArgument, &document](const NotifyObserver& observer) {
        observer.executeCallbackWithJsonData(targetArgument, document);
    });
}

void NotificationManager::postNotification(int id, const PoolDocument& document) {
    post(id, [&document](const NotifyObserver& observer) {
        observer.executeCallbackWithJsonData(nullptr, document);
    });
}

std::size_t NotificationManager::observerCount() const {
    // Marked observers may still sit in the list during a post; leaving them out makes the count
    // drop as soon as they are unregistered.
    return static_cast<std::size_t>(
        std::count_if(observers_.begin(), observers_.end(),
                      [](const NotifyObserver* o) { return !o->isRemoved(); }));
}
