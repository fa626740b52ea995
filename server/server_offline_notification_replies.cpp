// The local-notification reply (55): the reminders the host schedules while the game is away.
#include <vector>

#include "core/message_builder.h"
#include "server/server_offline.h"
#include "server/svr_local_notification.h"

void ServerOffline::onGetLocalNotificationData() {
    const std::vector<LocalNotification> planned = SvrLocalNotification::getLocalNotificationData();
    MessageBuilder reply(RESPONSE_LOCAL_NOTIFICATION_DATA);
    auto& allocator = reply.allocator();
    auto text = [&allocator](const std::string& value) {
        return MessageBuilder::textValue(value, allocator);
    };
    PoolValue notifications(rapidjson::kArrayType);
    for (const LocalNotification& each : planned) {
        PoolValue entry(rapidjson::kObjectType);
        entry.AddMember("id", each.id, allocator);
        entry.AddMember("name", text(each.name), allocator);
        entry.AddMember("type", text(each.type), allocator);
        entry.AddMember("title", text(each.title), allocator);
        entry.AddMember("message", text(each.message), allocator);
        entry.AddMember("image", text(each.image), allocator);
        entry.AddMember("delay_time", static_cast<double>(each.delayTime), allocator);
        entry.AddMember("period_time", static_cast<double>(each.periodTime), allocator);
        notifications.PushBack(entry, allocator);
    }
    reply.addInt("result", 1).addValue("notifications", notifications);
    reply.sendToClient();
}
