#pragma once

#include <string>

#include "core/json_helper.h"

// Members kept as JSON text (the localised texts of mails and notifications, a mail's rewards).
class SvrJsonText {
  public:
    SvrJsonText() = delete;

    // The compact JSON text of the member's value; "null" when it is missing or null.
    static std::string ofMember(const PoolValue& object, const char* name) {
        const PoolValue& value = JsonHelper::getValue(object, name);
        return value.IsNull() ? std::string("null") : JsonHelper::convertValueToString(value);
    }
};
