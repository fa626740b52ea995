// The mailbox and mail reward replies (43, 45).
#include <vector>

#include "core/message_builder.h"
#include "server/server_offline.h"
#include "server/svr_mailbox.h"

namespace {

PoolValue fullEntry(const MailboxData& mail, PoolDocument::AllocatorType& allocator) {
    PoolValue entry(rapidjson::kObjectType);
    entry.AddMember("mailbox_id", MessageBuilder::textValue(mail.id, allocator), allocator);
    entry.AddMember("mailbox_type", MessageBuilder::textValue(mail.type, allocator), allocator);
    entry.AddMember("mailbox_title", MessageBuilder::textValue(mail.title, allocator), allocator);
    entry.AddMember("mailbox_content", MessageBuilder::textValue(mail.content, allocator),
                    allocator);
    entry.AddMember("mailbox_full_content", MessageBuilder::textValue(mail.fullContent, allocator),
                    allocator);
    entry.AddMember("mailbox_data", MessageBuilder::textValue(mail.data, allocator), allocator);
    entry.AddMember("mailbox_start_at", mail.startAt, allocator);
    entry.AddMember("mailbox_end_at", mail.endAt, allocator);
    entry.AddMember("mailbox_rewards", MessageBuilder::textValue(mail.reward, allocator),
                    allocator);
    return entry;
}

}  // namespace

void ServerOffline::onMailbox() {
    SvrMailbox::_listMailbox.clear();
    SvrMailbox::_listMailbox = SvrMailbox::getMailboxList();
    MessageBuilder reply;
    PoolValue mails(rapidjson::kArrayType);
    for (const MailboxData& mail : SvrMailbox::_listMailbox) {
        mails.PushBack(fullEntry(mail, reply.allocator()), reply.allocator());
    }
    reply.addValue("mailbox_list", mails).addInt("message_id", RESPONSE_MAILBOX);
    reply.sendToClient();
}

void ServerOffline::onClaimRewardMailbox(const std::string& type, const std::string& id) {
    const MailboxData mail = SvrMailbox::getMailbox(type, id);
    if (!SvrMailbox::isValidMailboxReward(mail)) {
        return;
    }
    SvrMailbox::removeOldMailboxChecked();
    if (mail.id.empty() || mail.type.empty()) {
        return;
    }
    if (!SvrMailbox::claimMailboxRewards(JsonHelper::parseStringToJson(mail.reward))) {
        return;
    }
    SvrMailbox::setMailboxChecked(mail);
    if (mail.local) {
        SvrMailbox::removeMailLocal(mail);
    }
    SvrMailbox::_listMailbox = SvrMailbox::getMailboxList();
    MessageBuilder reply(RESPONSE_CLAIM_MAILBOX_REWARD);
    reply.addString("mailbox_id", mail.id)
        .addString("mailbox_type", mail.type)
        .addDouble("bonus_money", SvrMailbox::getMailboxRewardValue(mail, "money"));
    PoolValue keys = mailKeyEntries(SvrMailbox::_listMailbox, reply.allocator());
    reply.addValue("mailbox_list", keys);
    reply.sendToClient();
}
