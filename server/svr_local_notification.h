#pragma once

#include <string>
#include <vector>

#include "server/local_notification.h"

// Plans the reminders the device shows while the game is away: tomorrow's daily bonus, the next
// hourly bonus, the next time-bonus step and the welcome-back gift. The templates come from
// "function_local_notification" over "list_notifications.json":
//   {"verison": int, "delay": int, "notifications": [template, ...]}
// (the member name "verison" is part of the format). Every plan is built afresh from the
// templates and the bonus states; nothing is kept. Engine thread only.
class SvrLocalNotification {
  public:
    SvrLocalNotification() = delete;

    // The plan, in firing order, two notifications at least "delay" seconds apart.
    static std::vector<LocalNotification> getLocalNotificationData();

    // The generators: each appends what its template plans to the list and answers whether it
    // appended (the welcome-back generator: whether it was allowed to plan at all).
    static bool getLocalNotificationDailyBonus(std::vector<LocalNotification>& list, const int& id,
                                               const std::string& name,
                                               const std::vector<std::string>& types,
                                               const std::string& title, const std::string& message,
                                               const std::string& image, const double& delay,
                                               const int& number,
                                               const std::vector<double>& validTime);
    static bool getLocalNotificationHourlyBonus(
        std::vector<LocalNotification>& list, const int& id, const std::string& name,
        const std::vector<std::string>& types, const std::string& title, const std::string& message,
        const std::string& image, const double& delay, const int& number,
        const std::vector<double>& validTime);
    static bool getLocalNotificationTimeBonus(std::vector<LocalNotification>& list, const int& id,
                                              const std::string& name,
                                              const std::vector<std::string>& types,
                                              const std::string& title, const std::string& message,
                                              const std::string& image, const double& delay,
                                              const int& number,
                                              const std::vector<double>& validTime);
    static bool getLocalNotificationWelcomeBack(
        std::vector<LocalNotification>& list, const int& id, const std::string& name,
        const std::vector<std::string>& types, const std::string& title, const std::string& message,
        const std::string& image, const double& delay, const int& number,
        const std::vector<double>& validTime);
    // Plans nothing: no template reaches it.
    static bool getLocalNotificationUnfinishedGame(
        std::vector<LocalNotification>& list, const int& id, const std::string& name,
        const std::vector<std::string>& types, const std::string& title, const std::string& message,
        const std::string& image, const double& delay, const int& number,
        const std::vector<double>& validTime);

    // True unless the window holds exactly two values [from, to] (seconds after the local
    // midnight of the time) and the time lies outside them.
    static bool isValidTime(double time, const std::vector<double>& validTime);
};
