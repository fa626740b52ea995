/*
 * Builds a mail record from a parsed JSON object, with a fallback for each member, so a sparse
 * mail still gives a usable record.
 */
#include "server/mailbox_data.h"

#include "server/svr_json_text.h"

MailboxData MailboxData::fromJson(const PoolValue& mail) {
    MailboxData data;
    data.id = JsonHelper::getString(mail, "id", "");
    data.type = JsonHelper::getString(mail, "type", "");
    data.version = JsonHelper::getInt(mail, "version", 0);
    // A missing text reads "null", not "", so a test for an empty string does not detect it.
    data.title = SvrJsonText::ofMember(mail, "title");
    data.content = SvrJsonText::ofMember(mail, "content");
    data.fullContent = SvrJsonText::ofMember(mail, "full_content");
    data.reward = SvrJsonText::ofMember(mail, "reward");
    data.data = JsonHelper::getString(mail, "data", "");
    data.local = JsonHelper::getBool(mail, "local", false);
    data.startAt = JsonHelper::getDouble(mail, "start_at", 0);
    data.endAt = JsonHelper::getDouble(mail, "end_at", 0);
    data.check = JsonHelper::getBool(mail, "check", true);
    return data;
}
