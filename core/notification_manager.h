#pragma once

#include <functional>
#include <vector>

#include "core/json_helper.h"
#include "engine/ref.h"
#include "engine/value.h"

// In-app events of the client half.
enum NotificationID : int {
    MONEY_CHANGED = 101,
    CHANGE_LANGUAGE = 107,
    INTERSTITIAL_HIDE = 108,
    SHOP_TABLE_BOARD_EXIT = 110,
    PLAY_GAME_SERVICE_SIGNED_IN = 111,
    PLAY_GAME_SERVICE_SIGNED_OUT = 112,
    SHOW_RATING_AND_REVIEW = 115,
    COMPLETED_APP_REVIEW = 116,
};

// Callbacks get (target argument of the post, id, payload); the program always posts with a null
// target argument.
using NotificationCallback = std::function<void(void*, int, eng::Ref*)>;
using NotificationJsonCallback = std::function<void(void*, int, const PoolDocument&)>;
using NotificationDataCallback = std::function<void(void*, int, const eng::Value&)>;

// One registration: a target (the removal key, never dereferenced), an id and one callback.
class NotifyObserver : public eng::Ref {
  public:
    NotifyObserver(void* target, int id);
    ~NotifyObserver() override;

    void* getTarget() const { return target_; }
    void setTarget(void* target) { target_ = target; }
    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    void setCallbackFunction(const NotificationCallback& callback) { callback_ = callback; }
    void setCallbackFunction(const NotificationJsonCallback& callback) { jsonCallback_ = callback; }
    void setCallbackFunction(const NotificationDataCallback& callback) { dataCallback_ = callback; }

    bool hasCallback() const { return static_cast<bool>(callback_); }
    bool hasJsonCallback() const { return static_cast<bool>(jsonCallback_); }
    bool hasDataCallback() const { return static_cast<bool>(dataCallback_); }

    void executeCallback(void* targetArgument, eng::Ref* object) const;
    void executeCallbackWithJsonData(void* targetArgument, const PoolDocument& document) const;
    void executeCallbackWithData(void* targetArgument, const eng::Value& value) const;

    bool isRemoved() const { return removed_; }
    void markRemoved() { removed_ = true; }

  private:
    void* target_;
    int id_;
    NotificationCallback callback_;
    NotificationJsonCallback jsonCallback_;
    NotificationDataCallback dataCallback_;
    bool removed_ = false;
};

// The notification bus: a post calls the matching observers at once, on the caller's stack, in
// registration order. The observers of a post are fixed when it starts (one registered during
// the post is first called by the next post); one removed during a post is not called afterwards.
class NotificationManager {
  public:
    static NotificationManager* getInstance();
    static void destroyInstance();

    void registerNotification(void* target, int id, const NotificationCallback& callback);
    void registerNotificationWithJsonData(void* target, int id,
                                          const NotificationJsonCallback& callback);
    void registerNotificationWithData(void* target, int id,
                                      const NotificationDataCallback& callback);

    // Removals act on the bus if it exists and never create it.
    static void unregisterNotification(void* target, int id);
    static void unregisterNotification(void* target);

    // Plain callbacks with (null, id, null), then document callbacks with a null document.
    void postNotification(int id);
    // Value callbacks only.
    void postNotification(int id, const eng::Value& value);
    // Plain callbacks only.
    void postNotification(int id, eng::Ref* object);
    void postNotification(int id, void* targetArgument, eng::Ref* object);
    void postNotification(int id, void* targetArgument, const eng::Value& value);
    // Document callbacks only.
    void postNotification(int id, void* targetArgument, const PoolDocument& document);
    void postNotification(int id, const PoolDocument& document);

    std::size_t observerCount() const;

  private:
    NotificationManager() = default;
    ~NotificationManager();
    void removeWhere(void* target, bool anyId, int id);
    void compact();
    template <typename Call>
    void post(int id, Call&& call);

    std::vector<NotifyObserver*> observers_;
    int dispatchDepth_ = 0;
    bool needsCompaction_ = false;
};
