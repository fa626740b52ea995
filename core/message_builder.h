#pragma once

#include <string>
#include <vector>

#include "core/message_handler.h"

// One message under construction, for either end of the transport: members are written in the
// order they are added, each with the JSON kind its adder names (an int, a double written with
// a fraction, a boolean, a text copied up to its first NUL byte, an int array or a built value).
class MessageBuilder {
  public:
    // A message whose first member is "message_id".
    explicit MessageBuilder(int messageId);
    // A message that adds its "message_id" itself, where its place is not first.
    MessageBuilder();

    MessageBuilder& addInt(const char* name, int value);
    MessageBuilder& addDouble(const char* name, double value);
    MessageBuilder& addBool(const char* name, bool value);
    MessageBuilder& addString(const char* name, const std::string& value);
    MessageBuilder& addIntArray(const char* name, const std::vector<int>& values);
    // Moves a value built with allocator() into the message.
    MessageBuilder& addValue(const char* name, PoolValue& value);

    // A JSON string value holding a copy of the text (up to its first NUL byte).
    static PoolValue textValue(const std::string& value, PoolDocument::AllocatorType& allocator);

    PoolDocument::AllocatorType& allocator() { return document_.GetAllocator(); }
    const MessageDocument& document() const { return document_; }

    // Queues the message at the screens' end, for the server (ClientManager::sendMessage).
    void sendToServer() const;
    // Queues the message at the server's end, for the screens (ServerManager::sendMessage).
    void sendToClient() const;

  private:
    MessageDocument document_;
};
