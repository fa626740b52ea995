/*
 * Delivers each posted message to the subscriptions filed under its id, held as lists of
 * reference-counted records in one shared instance. Removal only marks a record; compact() then
 * releases it and drops it from its list, at once when no post is running, otherwise when the
 * outermost post ends. The depth counter and the pending flag tie the two steps together.
 */
#include "core/message_handler.h"

#include <algorithm>

namespace {
MessageHandler* s_messageHandler = nullptr;
}

HandlerObject::HandlerObject(MessageID id, eng::Ref* target, HandleMessageCallback callback)
    : messageId_(id), target_(target), callback_(std::move(callback)) {}

HandlerObject::~HandlerObject() = default;

void HandlerObject::postMessage(const MessageDocument& document) const {
    // Calling an empty std::function would throw.
    if (callback_) {
        callback_(messageId_, document);
    }
}

MessageHandler* MessageHandler::getInstance() {
    if (!s_messageHandler) {
        s_messageHandler = new MessageHandler();
    }
    return s_messageHandler;
}

void MessageHandler::destroyInstance() {
    delete s_messageHandler;
    // The static unregister calls test this pointer, and getInstance() makes a new instance
    // without subscriptions once it is null.
    s_messageHandler = nullptr;
}

MessageHandler::~MessageHandler() {
    for (auto& [id, records] : handlers_) {
        for (HandlerObject* record : records) {
            record->release();
        }
    }
}

void MessageHandler::registerHandleMessage(eng::Ref* target, MessageID id,
                                           const HandleMessageCallback& callback) {
    // Duplicates are not checked: a target registered twice for an id is called twice per post,
    // and one unregister call removes both.
    handlers_[id].push_back(new HandlerObject(id, target, callback));
}

void MessageHandler::unregisterHandleMessage(eng::Ref* target, MessageID id) {
    if (s_messageHandler) {
        s_messageHandler->removeWhere(id, target);
    }
}

void MessageHandler::unregisterHandleMessage(eng::Ref* target) {
    if (!s_messageHandler) {
        return;
    }
    for (auto& entry : s_messageHandler->handlers_) {
        // removeWhere() may shrink a list but erases no map entry, so this loop's iterator stays
        // valid.
        s_messageHandler->removeWhere(entry.first, target);
    }
}

void MessageHandler::removeWhere(MessageID id, eng::Ref* target) {
    auto found = handlers_.find(id);
    if (found == handlers_.end()) {
        return;
    }
    for (HandlerObject* record : found->second) {
        if (record->getTarget() == target) {
            record->markRemoved();
            needsCompaction_ = true;
        }
    }
    compact();
}

void MessageHandler::compact() {
    // While a post runs, removed records stay in place (marked) so positions do not shift.
    if (dispatchDepth_ > 0 || !needsCompaction_) {
        return;
    }
    needsCompaction_ = false;
    for (auto& entry : handlers_) {
        eng::eraseAndRelease(entry.second, [](const HandlerObject* r) { return r->isRemoved(); });
    }
}

void MessageHandler::postMessage(MessageID id, const MessageDocument& document) {
    auto found = handlers_.find(id);
    if (found == handlers_.end() || found->second.empty()) {
        return;
    }
    ++dispatchDepth_;
    // Walk by position and read the length again at every step: subscriptions appended during
    // the post are reached at its end. The map node (and so the list) stays put while we walk.
    std::vector<HandlerObject*>& records = found->second;
    for (std::size_t i = 0; i < records.size(); ++i) {
        HandlerObject* record = records[i];
        if (record->isRemoved()) {
            continue;
        }
        record->retain();  // alive until its call returns, whatever the call removes
        record->postMessage(document);
        record->release();
    }
    // When a callback posts again, the inner post takes the depth from 2 to 1 here and compact()
    // returns at once; the outer one takes it to 0 and sweeps.
    --dispatchDepth_;
    compact();
}

std::size_t MessageHandler::subscriptionCount(MessageID id) const {
    auto found = handlers_.find(id);
    if (found == handlers_.end()) {
        return 0;
    }
    // Records marked during a running post are still in the list, so its size could be too high.
    return static_cast<std::size_t>(
        std::count_if(found->second.begin(), found->second.end(),
                      [](const HandlerObject* record) { return !record->isRemoved(); }));
}
