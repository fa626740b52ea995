#pragma once

// The member lists of the catalogue, for the catalogue's own .cpp files only. Each message struct
// has one function
//     template <class Io> void members(Io& io, Message& message)
// that names its members in written order, io(key, member) for each; io is a MessageWriter when
// the message is encoded and a MessageReader when it is decoded, so one list does both.
//
// Member kinds and their JSON: bool (true/false), int (an integer), double (a number written with
// a fraction, "bet":5000.0), std::string (a text, up to its first NUL byte), SeatId (an integer),
// JsonNumber (an integer or a number with a fraction, as it was written), an enum (its integer),
// GlobalCards, TienLenCards and std::vector<int> (an array of integers; an element that is no
// integer is left out), std::vector<double> (an array of numbers; an element that is no number
// reads as 0), a struct with its own member list (an object), a std::vector of such structs
// (an array of objects). A std::optional member is written only when it holds a value and reads as
// empty when it is missing or of another kind.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json_helper.h"
#include "core/message_handler.h"
#include "protocol/card_lists.h"
#include "protocol/codec.h"
#include "protocol/json_number.h"
#include "protocol/seat_id.h"

// How a reader takes a member that is there.
enum class MemberReading {
    // Only a member of the member's own kind; a card list keeps only its elements that are
    // cards (integers 0..51), so no reader is handed a value that is no card.
    kTyped,
    // An int member also from a number with a fraction, truncated toward zero, when it is within
    // the int range.
    kAnyNumber,
    // A card list keeps every element in its place; one that is no card reads as -1.
    kKeepNoCard,
};

namespace codec_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class Message>
constexpr bool hasId() {
    return requires {
        Message::kId;
    };
}

template <class Message>
constexpr bool idWrittenLast() {
    if constexpr (requires { Message::kIdWrittenLast; }) {
        return Message::kIdWrittenLast;
    } else {
        return false;
    }
}

constexpr int kCardCount = 52;

}  // namespace codec_detail

class MessageWriter {
  public:
    static constexpr bool kWrites = true;

    MessageWriter(PoolValue& object, PoolDocument::AllocatorType& allocator)
        : object_(object), allocator_(allocator) {}

    // Adds the member (a std::optional only when it holds a value). The reading is not used.
    template <class T>
    void operator()(const char* key, const T& value, MemberReading = MemberReading::kTyped) {
        if constexpr (codec_detail::IsOptional<T>::value) {
            if (value) {
                (*this)(key, *value);
            }
        } else {
            object_.AddMember(rapidjson::StringRef(key), json(value), allocator_);
        }
    }

    // A group of members written inline, among the message's own, when the group is there.
    template <class Group>
    void inlined(const std::optional<Group>& group) {
        if (group) {
            members(*this, const_cast<Group&>(*group));
        }
    }

    // A member some readers keep whole, as text, or only ask whether it is there: written
    // through its struct member, not here.
    void raw(const char*, const std::optional<std::string>&) {}
    void present(const char*, const bool&) {}

  private:
    template <class T>
    PoolValue json(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                      std::is_same_v<T, double>) {
            return PoolValue(value);
        } else if constexpr (std::is_enum_v<T>) {
            return PoolValue(static_cast<int>(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            return PoolValue(value.c_str(), allocator_);
        } else if constexpr (std::is_same_v<T, SeatId>) {
            return PoolValue(value.value);
        } else if constexpr (std::is_same_v<T, JsonNumber>) {
            return value.integer ? PoolValue(static_cast<int>(value.value))
                                 : PoolValue(value.value);
        } else if constexpr (std::is_same_v<T, GlobalCards> || std::is_same_v<T, TienLenCards>) {
            return json(value.values);
        } else if constexpr (codec_detail::IsVector<T>::value) {
            PoolValue list(rapidjson::kArrayType);
            for (const auto& element : value) {
                list.PushBack(json(element), allocator_);
            }
            return list;
        } else {
            PoolValue object(rapidjson::kObjectType);
            MessageWriter inner(object, allocator_);
            members(inner, const_cast<T&>(value));
            return object;
        }
    }

    PoolValue& object_;
    PoolDocument::AllocatorType& allocator_;
};

class MessageReader {
  public:
    static constexpr bool kWrites = false;

    // Reads from an object; anything else has no members.
    explicit MessageReader(const PoolValue& object) : object_(object) {}

    // Sets the member from the object's member of that key when it is there with the member's
    // kind; leaves it as it is otherwise.
    template <class T>
    void operator()(const char* key, T& value, MemberReading reading = MemberReading::kTyped) {
        const bool taken = read(JsonHelper::getValue(object_, key), value, reading);
        if (calls_++ == 0) {
            firstTaken_ = taken;
        }
    }

    // Reads one value as a member of this kind would be read.
    template <class T>
    static bool readValue(const PoolValue& json, T& value,
                          MemberReading reading = MemberReading::kTyped) {
        return read(json, value, reading);
    }

    // The member's compact text, as it came, for readers that keep it whole; empty when the
    // member is missing (a JSON null reads as missing).
    void raw(const char* key, std::optional<std::string>& text) {
        const PoolValue& member = JsonHelper::getValue(object_, key);
        if (!member.IsNull()) {
            text = JsonHelper::convertValueToString(member);
        }
    }

    // Whether the object has the member at all, of any kind.
    void present(const char* key, bool& there) {
        there = object_.IsObject() && object_.HasMember(key);
    }

    // A group of members inline among the message's own: there when its first member is.
    template <class Group>
    void inlined(std::optional<Group>& group) {
        MessageReader inner(object_);
        Group found;
        members(inner, found);
        if (inner.firstTaken_) {
            group = std::move(found);
        }
    }

  private:
    template <class T>
    static bool read(const PoolValue& json, T& value, MemberReading reading) {
        if constexpr (codec_detail::IsOptional<T>::value) {
            typename T::value_type present{};
            if (!read(json, present, reading)) {
                return false;
            }
            value = std::move(present);
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!json.IsBool()) {
                return false;
            }
            value = json.GetBool();
            return true;
        } else if constexpr (std::is_same_v<T, int>) {
            return readInt(json, value, reading);
        } else if constexpr (std::is_enum_v<T>) {
            int number = 0;
            if (!readInt(json, number, reading)) {
                return false;
            }
            value = static_cast<T>(number);
            return true;
        } else if constexpr (std::is_same_v<T, SeatId>) {
            return readInt(json, value.value, reading);
        } else if constexpr (std::is_same_v<T, JsonNumber>) {
            if (!json.IsNumber()) {
                return false;
            }
            value = json.IsInt() ? JsonNumber::whole(json.GetInt())
                                 : JsonNumber::number(json.GetDouble());
            return true;
        } else if constexpr (std::is_same_v<T, double>) {
            if (!json.IsNumber()) {
                return false;
            }
            value = json.GetDouble();
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.IsString()) {
                return false;
            }
            value = std::string(json.GetString());
            return true;
        } else if constexpr (std::is_same_v<T, GlobalCards> || std::is_same_v<T, TienLenCards>) {
            if (!json.IsArray()) {
                return false;
            }
            value.values.clear();
            for (const PoolValue& element : json.GetArray()) {
                const bool card = element.IsInt() && element.GetInt() >= 0 &&
                                  element.GetInt() < codec_detail::kCardCount;
                if (card) {
                    value.values.push_back(element.GetInt());
                } else if (reading == MemberReading::kKeepNoCard) {
                    value.values.push_back(-1);
                }
            }
            return true;
        } else if constexpr (codec_detail::IsVector<T>::value) {
            if (!json.IsArray()) {
                return false;
            }
            value.clear();
            for (const PoolValue& element : json.GetArray()) {
                using Element = typename T::value_type;
                Element item{};
                if constexpr (std::is_same_v<Element, int>) {
                    if (read(element, item, reading)) {
                        value.push_back(item);
                    }
                } else if constexpr (std::is_same_v<Element, double>) {
                    // A list of amounts keeps its places: an element that is no number reads
                    // as 0.
                    read(element, item, reading);
                    value.push_back(item);
                } else {
                    read(element, item, reading);
                    value.push_back(std::move(item));
                }
            }
            return true;
        } else {
            // An object: its members are read from it; an element that is no object reads as
            // the defaults.
            MessageReader inner(json);
            members(inner, value);
            return json.IsObject();
        }
    }

    static bool readInt(const PoolValue& json, int& value, MemberReading reading) {
        if (json.IsInt()) {
            value = json.GetInt();
            return true;
        }
        if (reading == MemberReading::kAnyNumber && json.IsNumber()) {
            const double number = json.GetDouble();
            if (number >= -2147483648.0 && number <= 2147483647.0) {
                value = static_cast<int>(number);
                return true;
            }
        }
        return false;
    }

    const PoolValue& object_;
    int calls_ = 0;
    bool firstTaken_ = false;
};

template <class Message>
MessageDocument encodeMessage(const Message& message) {
    MessageDocument document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    constexpr bool withId = codec_detail::hasId<Message>();
    constexpr bool idLast = codec_detail::idWrittenLast<Message>();
    if constexpr (withId && !idLast) {
        document.AddMember("message_id", static_cast<int>(Message::kId), allocator);
    }
    MessageWriter writer(document, allocator);
    members(writer, const_cast<Message&>(message));
    if constexpr (withId && idLast) {
        document.AddMember("message_id", static_cast<int>(Message::kId), allocator);
    }
    return document;
}

template <class Message>
void decodeMessage(const PoolValue& document, Message& message) {
    MessageReader reader(document);
    members(reader, message);
}

template <class Entry>
std::vector<Entry> decodeEntries(const PoolValue& array) {
    std::vector<Entry> entries;
    MessageReader::readValue(array, entries);
    return entries;
}

template <class Entry>
Entry decodeEntry(const PoolValue& object) {
    Entry entry;
    MessageReader::readValue(object, entry);
    return entry;
}

// The one decoder of an entry, and of a list of entries, handed on by themselves.
#define TL_ENTRY_LIST_CODEC(Entry)                                            \
    template std::vector<Entry> decodeEntries<Entry>(const PoolValue& array); \
    template Entry decodeEntry<Entry>(const PoolValue& object)

// The one encoder and decoder of a message struct, instantiated in its .cpp file after its
// member list.
#define TL_MESSAGE_CODEC(Message)                                            \
    template MessageDocument encodeMessage<Message>(const Message& message); \
    template void decodeMessage<Message>(const PoolValue& document, Message& message)
