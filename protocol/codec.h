#pragma once

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "core/message_handler.h"

// The coding of the catalogue's messages. Every message struct (requests, replies, pushes, and
// the few stored records that cross between the server and the match engine) has one encoder and
// one decoder:
//   encodeMessage(message): a new document, "message_id" first (last for the few messages that
//     write it last), then the members in their written order;
//   decodeMessage(document): the struct, each member read from the document when it is there
//     with its JSON kind, and the struct's default otherwise; a document that is no object, a
//     missing member or a member of another kind never fails.
// The members of each struct are listed once, in the struct's .cpp file, and that one list both
// writes and reads them.
template <class Message>
MessageDocument encodeMessage(const Message& message);

template <class Message>
void decodeMessage(const PoolValue& document, Message& message);

template <class Message>
Message decodeMessage(const PoolValue& document) {
    Message message;
    decodeMessage(document, message);
    return message;
}

// A list of a message's entries (an array of objects) handed on by itself: read like a member of
// a message, an element that is no object reads as the entry's defaults and a value that is no
// array as no entries.
template <class Entry>
std::vector<Entry> decodeEntries(const PoolValue& array);
// One entry handed on by itself; anything but an object reads as the entry's defaults.
template <class Entry>
Entry decodeEntry(const PoolValue& object);

// The compact text of the encoded message, as the transport carries it.
template <class Message>
std::string encodeMessageText(const Message& message) {
    return JsonHelper::convertDocumentToString(encodeMessage(message));
}

// Queues the message at the server's end, for the screens (a reply or a push).
void sendToClient(const MessageDocument& document);
template <class Message>
void sendToClient(const Message& message) {
    sendToClient(encodeMessage(message));
}

// Queues the message at the screens' end, for the server (a request).
void sendToServer(const MessageDocument& document);
template <class Message>
void sendToServer(const Message& message) {
    sendToServer(encodeMessage(message));
}
