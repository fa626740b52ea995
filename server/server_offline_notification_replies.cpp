// The local-notification reply (55): the reminders the host schedules while the game is away.
#include <vector>

#include "server/server_offline.h"
#include "server/svr_local_notification.h"

void ServerOffline::onGetLocalNotificationData() {
    LocalNotificationDataReply reply;
    reply.result = 1;
    for (const LocalNotification& each : SvrLocalNotification::getLocalNotificationData()) {
        reply.notifications.push_back(NotificationEntry{
            each.id, each.name, each.type, each.title, each.message, each.image,
            static_cast<double>(each.delayTime), static_cast<double>(each.periodTime)});
    }
    sendToClient(reply);
}
