#pragma once

#include <string>

#include "core/json_helper.h"

// One mail of the mailbox. Its key, by which a claimed mail is remembered, is its type, "_",
// then its id.
struct MailboxData {
    std::string id;
    std::string type;         // "function", "reward", "update" or another word
    int version = 0;          // the lowest app version code that shows the mail
    std::string title;        // localised-text JSON text
    std::string content;      // localised-text JSON text
    std::string fullContent;  // localised-text JSON text
    std::string reward;       // JSON text of the reward array [{"type", "value"}]
    std::string data;         // a function word ("function"), a version code ("update")
    bool local = false;       // the mail lives in the local mail file
    double startAt = 0;       // shown from this time (epoch seconds)
    double endAt = 0;         // shown until this time; 0 or less: no end
    bool check = true;        // read and written, decides nothing

    // The mail of a JSON mail object; members that are missing or of another kind take the
    // defaults (the JSON texts then read "null").
    static MailboxData fromJson(const PoolValue& mail);

    std::string key() const { return type + "_" + id; }
};
