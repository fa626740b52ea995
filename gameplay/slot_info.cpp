/*
 * Copies seat records field by field and raises the update flag whenever a shown value is set,
 * even to the value it already had.
 */
#include "gameplay/slot_info.h"

#include "client/user_data.h"

SlotInfo::SlotInfo(const SlotInfo& other) : eng::Ref() {
    copyFields(other);
}

SlotInfo& SlotInfo::operator=(const SlotInfo& other) {
    if (this != &other) {
        copyFields(other);
    }
    return *this;
}

// A new field must be added here too, since both the copy constructor and the assignment rely on
// this list. The update flag is copied as it stands.
void SlotInfo::copyFields(const SlotInfo& other) {
    userName = other.userName;
    avatarLink = other.avatarLink;
    money = other.money;
    ready = other.ready;
    slotIdx = other.slotIdx;
    _needUpdate = other._needUpdate;
    main = other.main;
    done = other.done;
    level = other.level;
    levelCurrentExp = other.levelCurrentExp;
    levelTotalExp = other.levelTotalExp;
}

void SlotInfo::setUserName(const std::string& name) {
    _needUpdate = true;
    userName = name;
}

void SlotInfo::setAvatarLink(const std::string& link) {
    _needUpdate = true;
    avatarLink = link;
}

void SlotInfo::setMoney(double value) {
    _needUpdate = true;
    money = value;
}

void SlotInfo::setReady(bool value) {
    _needUpdate = true;
    ready = value;
}

void SlotInfo::copyFrom(UserData* user) {
    if (user == nullptr) {
        return;
    }
    // The setters raise the update flag, which also covers the level and experience written
    // directly below.
    setUserName(user->getShownUserName());
    setAvatarLink(user->getAvatarLink());
    setMoney(user->getMoney());
    level = user->getLevel();
    levelCurrentExp = user->getLevelExp();
    levelTotalExp = user->getNextLevelExp();
}
