#pragma once

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "server/mailbox_data.h"

// The mailbox: news, update and feature prompts and gifts of game money, from
// "function_mailbox_data" over "list_mailboxs.json" and the local mail file "mblocal" (JSON arrays
// of mails). Each mail shows inside its time window, from its app version on, and by its kind; a
// claimed reward mail is remembered by its key in the encoded file "mbcdata" (oldest first) and,
// for the 20 most recent, in the store key "mailbox_checked". Everything is read again at every
// use; only the two lists below live in the process. Engine thread only.
class SvrMailbox {
  public:
    SvrMailbox() = delete;

    // The mails to show now, latest start first; empty with "function_mailbox_enable" off.
    static std::vector<MailboxData> getMailboxList();
    // Reloads the checked set, then the mails of a JSON array text, in order (elements that are
    // not objects are no mails).
    static std::vector<MailboxData> parseMailboxJson(const std::string& text);
    // The local mails followed by the given ones.
    static std::vector<MailboxData> mergeMailboxLocal(const std::vector<MailboxData>& mails);
    static bool isValidMailbox(const MailboxData& mail, const int& versionCode);
    // A "reward" mail with an id and a reward text that is neither empty nor "[]".
    static bool isValidMailboxReward(const MailboxData& mail);
    static bool isMailboxChecked(const MailboxData& mail);
    // The keys of "mbcdata", then those of "mailbox_checked" not yet among them.
    static std::vector<std::string> getMailboxCheckedList();
    static void setMailboxChecked(const MailboxData& mail);
    // Trims the claimed keys once there are more than "function_mailbox_checked_limit" (100):
    // the oldest keys go first, down to the limit less 10, but only keys of mails that are in
    // no source any more. A key of a mail that could still show is never dropped, so a claimed
    // mail never shows (and pays) again.
    static void removeOldMailboxChecked();
    // The first mail of _listMailbox with the type and id, else a shared empty mail.
    static const MailboxData& getMailbox(const std::string& type, const std::string& id);
    // Pays each "money" reward of the array; true when any was paid.
    static bool claimMailboxRewards(const PoolDocument& rewards);
    static bool claimMailboxReward(const std::string& type, double value);
    // The "value" of the mail's first reward of the type; 0 when there is none.
    static double getMailboxRewardValue(const MailboxData& mail, const std::string& type);
    // _listMailbox by start time, latest first.
    static void sortMailboxList();
    static void addMailLocal(const MailboxData& mail);
    // Removes every local mail with the mail's id and type.
    static void removeMailLocal(const MailboxData& mail);

    // The list last handed to the screens.
    static std::vector<MailboxData> _listMailbox;
    // The checked set as read at the last parse of a mail text.
    static std::vector<std::string> _mailBoxChecked;
};
