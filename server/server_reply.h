#pragma once

#include <string>

#include "core/message_handler.h"

// One reply of the offline server under construction: members are written in the order they are
// added, with their JSON kinds chosen by the adder (an int, a double written with a fraction, a
// boolean, a text or a built value), and send() queues the compact text on the transport.
class ServerReply {
  public:
    // A reply whose first member is "message_id".
    explicit ServerReply(int messageId);
    // A reply that adds its "message_id" itself, where its place is not first.
    ServerReply();

    ServerReply& addInt(const char* name, int value);
    ServerReply& addDouble(const char* name, double value);
    ServerReply& addBool(const char* name, bool value);
    ServerReply& addString(const char* name, const std::string& value);
    // Moves a value built with allocator() into the reply.
    ServerReply& addValue(const char* name, PoolValue& value);

    PoolDocument::AllocatorType& allocator() { return document_.GetAllocator(); }
    // A JSON string value holding a copy of the text.
    static PoolValue textValue(const std::string& value, PoolDocument::AllocatorType& allocator);
    const MessageDocument& document() const { return document_; }

    // Queues the reply for the screens (ServerManager::sendMessage).
    void send() const;

  private:
    MessageDocument document_;
};
