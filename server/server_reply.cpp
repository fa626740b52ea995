/*
 * Builds one JSON reply member by member in a document it owns and passes it to the server
 * manager. Each adder returns the reply, so calls can be chained, and send() comes last.
 */
#include "server/server_reply.h"

#include "core/adapter_client_server.h"

ServerReply::ServerReply() {
    // A new document is null, and AddMember works only on an object.
    document_.SetObject();
}

ServerReply::ServerReply(int messageId) : ServerReply() {
    addInt("message_id", messageId);
}

ServerReply& ServerReply::addInt(const char* name, int value) {
    // StringRef stores the pointer without copying, so a name must outlive the document; string
    // literals do.
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

ServerReply& ServerReply::addDouble(const char* name, double value) {
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

ServerReply& ServerReply::addBool(const char* name, bool value) {
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

PoolValue ServerReply::textValue(const std::string& value, PoolDocument::AllocatorType& allocator) {
    return PoolValue(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator);
}

ServerReply& ServerReply::addString(const char* name, const std::string& value) {
    document_.AddMember(rapidjson::StringRef(name), textValue(value, allocator()), allocator());
    return *this;
}

ServerReply& ServerReply::addValue(const char* name, PoolValue& value) {
    // AddMember takes over the contents and leaves the caller's value null.
    document_.AddMember(rapidjson::StringRef(name), value, allocator());
    return *this;
}

void ServerReply::send() const {
    ServerManager::getInstance()->sendMessage(document_);
}
