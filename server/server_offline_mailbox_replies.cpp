// The mailbox and mail reward replies (43, 45).
#include <vector>

#include "server/server_offline.h"
#include "server/svr_mailbox.h"

// Refreshes the shared list, then sends each mail in full, text and reward included; the claim
// reply below carries only id and type pairs.
void ServerOffline::onMailbox() {
    SvrMailbox::_listMailbox.clear();
    SvrMailbox::_listMailbox = SvrMailbox::getMailboxList();
    std::vector<MailEntry> mails;
    for (const MailboxData& mail : SvrMailbox::_listMailbox) {
        mails.push_back(MailEntry{mail.id, mail.type, mail.title, mail.content, mail.fullContent,
                                  mail.data, mail.startAt, mail.endAt, mail.reward});
    }
    MailboxReply reply;
    reply.mails = mails;
    sendToClient(reply);
}

void ServerOffline::onClaimRewardMailbox(const std::string& type, const std::string& id) {
    // Held as a local copy, so the payout, the marking and the reply still have the mail's fields
    // after the removals below.
    const MailboxData mail = SvrMailbox::getMailbox(type, id);
    if (!SvrMailbox::isValidMailboxReward(mail)) {
        return;
    }
    SvrMailbox::removeOldMailboxChecked();
    if (mail.id.empty() || mail.type.empty()) {
        return;
    }
    // The mail is marked checked only after its rewards were claimed; a failed claim leaves it
    // unmarked and sends no reply.
    if (!SvrMailbox::claimMailboxRewards(JsonHelper::parseStringToJson(mail.reward))) {
        return;
    }
    SvrMailbox::setMailboxChecked(mail);
    if (mail.local) {
        SvrMailbox::removeMailLocal(mail);
    }
    // Read again after the marking and the local removal, so the reply lists the mailbox as they
    // left it.
    SvrMailbox::_listMailbox = SvrMailbox::getMailboxList();
    ClaimMailboxRewardReply reply;
    reply.mailboxId = mail.id;
    reply.mailboxType = mail.type;
    reply.bonusMoney = SvrMailbox::getMailboxRewardValue(mail, "money");
    reply.mails = mailKeyEntries(SvrMailbox::_listMailbox);
    sendToClient(reply);
}
