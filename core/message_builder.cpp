/*
 * Builds a JSON message member by member in one pool document and hands it to either manager for
 * sending. Each adder appends to that document and returns the builder, so calls chain and their
 * order is the member order.
 */
#include "core/message_builder.h"

#include "core/adapter_client_server.h"

MessageBuilder::MessageBuilder() {
    // A fresh document is null, and AddMember works only on an object.
    document_.SetObject();
}

MessageBuilder::MessageBuilder(int messageId) : MessageBuilder() {
    addInt("message_id", messageId);
}

MessageBuilder& MessageBuilder::addInt(const char* name, int value) {
    // The name is referenced, not copied, here and in the other adders, so it must outlive the
    // document, as a string literal does. A name added twice makes two members.
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

MessageBuilder& MessageBuilder::addDouble(const char* name, double value) {
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

MessageBuilder& MessageBuilder::addBool(const char* name, bool value) {
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

MessageBuilder& MessageBuilder::addString(const char* name, const std::string& value) {
    document_.AddMember(rapidjson::StringRef(name), textValue(value, allocator()), allocator());
    return *this;
}

MessageBuilder& MessageBuilder::addIntArray(const char* name, const std::vector<int>& values) {
    PoolValue array(rapidjson::kArrayType);
    for (int value : values) {
        array.PushBack(value, allocator());
    }
    document_.AddMember(rapidjson::StringRef(name), array, allocator());
    return *this;
}

MessageBuilder& MessageBuilder::addValue(const char* name, PoolValue& value) {
    // The value is moved, which leaves the caller's null.
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

PoolValue MessageBuilder::textValue(const std::string& value,
                                    PoolDocument::AllocatorType& allocator) {
    return PoolValue(value.c_str(), allocator);
}

void MessageBuilder::sendToServer() const {
    ClientManager::getInstance()->sendMessage(document_);
}

void MessageBuilder::sendToClient() const {
    ServerManager::getInstance()->sendMessage(document_);
}
