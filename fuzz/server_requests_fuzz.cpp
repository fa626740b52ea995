// The offline server's requests: any id with fuzzed members and texts, raw request texts, jumps
// of the clock (backwards too) and restarts on the same store, from a first start.
//
// Invariants, after every step: no crash and no memory error; the stored money is a whole number
// from 0 to 999,999,999,999,999; the money book has moved by exactly as much as the stored money
// (from the first start, or from the book's last flush to analytics); every stored JSON record
// (store values and encoded files) that parsed before the step still parses.

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "core/message_handler.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/server_ground.h"

namespace {

// The ids the screens send the server, and the members its handlers read.
const std::vector<int> kIds = {3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 26,  28,  30,  32,
                               34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 100, 101, 102, 104};
// Names for members at the top of a request and inside nested objects alike. An index is drawn
// from the list's size, so adding or moving entries changes what a saved input stands for.
// "message_id" is absent, so the id that request() sets is not doubled at the top level.
const std::vector<const char*> kMembers = {"bet",
                                           "city_id",
                                           "table_id",
                                           "rule",
                                           "name",
                                           "img_path",
                                           "mailbox_id",
                                           "mailbox_type",
                                           "where",
                                           "rating_star",
                                           "rating_open_at",
                                           "version_code",
                                           "is_skip_waiting_phase",
                                           "result",
                                           "played_card",
                                           "condition",
                                           "last_update",
                                           "random_bot_data",
                                           "lv",
                                           "available_at",
                                           "current_step",
                                           "enable",
                                           "valid_date",
                                           "version",
                                           "content"};
// Ordinary words stand beside awkward ones: an empty text, two bytes that are not valid UTF-8, and
// a text that is itself JSON. They are C strings measured up to their terminator, so an entry with
// a zero byte inside would be cut short.
const std::vector<const char*> kTexts = {"reward", "read",     "lobby",     "gameplay",
                                         "money",  "gem",      "Minh Anh",  "avatar_3.png",
                                         "",       "\xff\xfe", "{\"a\":1}", "r"};

// Fills out with one value chosen by the input. Arrays and objects are cases 7 and 8, which only
// depths 0 and 1 can draw, so the recursion ends at depth 2: an array may hold an array, whose
// items are then plain values. All nested values must use the allocator of the document they end
// up in.
void addValue(fuzz::Input& input, PoolValue& out, PoolDocument::AllocatorType& allocator,
              int depth) {
    switch (input.below(depth > 1 ? 7 : 9)) {
        case 0:
            out.SetInt(static_cast<int>(input.between(-3, 12)));
            break;
        // The cast makes the product signed and 64 bits wide; without it the negative factor would
        // wrap in 32-bit unsigned arithmetic. The lowest result is about -4.3e15, well within
        // range.
        case 1:
            out.SetInt64(static_cast<std::int64_t>(input.below(0xffffffffu)) *
                         (input.flag() ? 1 : -1000000));
            break;
        case 2: {
            // Holds fractions, a negative, the money ceiling 999999999999999, 1e15 just above it,
            // and 1e300, which no 64-bit integer can hold. The 7 below must match the number of
            // entries.
            const double values[] = {0.5, 1000.0, 1e15, 1e300, -1.0, 5000.25, 999999999999999.0};
            out.SetDouble(values[input.below(7)]);
            break;
        }
        case 3:
            out.SetBool(input.flag());
            break;
        case 4:
            out.SetString(kTexts[input.below(static_cast<std::uint32_t>(kTexts.size()))],
                          allocator);
            break;
        case 5: {
            // The text is local to this case, so it is copied into the allocator; passing its size
            // keeps any zero byte inside it.
            const std::string text = input.text(24);
            out.SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
            break;
        }
        case 6:
            out.SetNull();
            break;
        case 7: {
            out.SetArray();
            const std::uint32_t count = input.below(6);
            for (std::uint32_t i = 0; i < count; ++i) {
                // PushBack moves the item and leaves it null, so each round starts with a new one.
                PoolValue item;
                addValue(input, item, allocator, depth + 1);
                out.PushBack(item, allocator);
            }
            break;
        }
        // Reached only by 8. RapidJSON's AddMember does not look for an existing name, so an
        // object may carry the same member twice, with values of different types.
        default: {
            out.SetObject();
            const std::uint32_t count = input.below(4);
            for (std::uint32_t i = 0; i < count; ++i) {
                PoolValue item;
                addValue(input, item, allocator, depth + 1);
                out.AddMember(
                    PoolValue(kMembers[input.below(static_cast<std::uint32_t>(kMembers.size()))],
                              allocator),
                    item, allocator);
            }
            break;
        }
    }
}

// Builds an object with an id and up to four members, which need not fit that id. The values live
// in the document's own allocator, which goes to the caller with it.
MessageDocument request(fuzz::Input& input) {
    MessageDocument document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    // Half the choices take an id the screens send; the others take any from -5 to 130, so unknown
    // and negative ids occur too.
    const int id = input.flag() ? kIds[input.below(static_cast<std::uint32_t>(kIds.size()))]
                                : static_cast<int>(input.between(-5, 130));
    document.AddMember("message_id", id, allocator);
    const std::uint32_t members = input.below(5);
    for (std::uint32_t i = 0; i < members; ++i) {
        PoolValue value;
        addValue(input, value, allocator, 0);
        document.AddMember(
            PoolValue(kMembers[input.below(static_cast<std::uint32_t>(kMembers.size()))],
                      allocator),
            value, allocator);
    }
    return document;
}

}  // namespace

// Runs once before the first input, under libFuzzer as under the replay driver, so the time zone
// and folders are ready for freshRecord().
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpServerProcess();
    return 0;
}

// The first draw is the random seed, from 0 to 65535; what remains is spent on steps. Both watches
// are made after the start, so the money and records a first start stores are their base and not a
// change to explain.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    fuzz::freshRecord(input.below(1u << 16));
    fuzz::startServer(false);
    fuzz::MoneyWatch money;
    fuzz::RecordWatch records;
    // The limit of 48 bounds the time a long input can take; a short one ends when its bytes are
    // used up.
    for (int step = 0; step < 48 && !input.empty(); ++step) {
        money.mark();
        // Four of the eight values fall to the default, so built requests are about as likely as
        // raw texts, jumps and restarts together.
        switch (input.below(8)) {
            case 0:
                fuzz::askText(input.text(160));
                break;
            case 1:
                fuzz::jumpClock(input.between(-3 * 86400, 3 * 86400));
                break;
            // Whole days, shifted by up to an hour either way, land just before or just after a
            // daily limit: one day becomes 82800 to 90000 seconds.
            case 2: {
                const std::int64_t days[] = {1, 2, 7, 30, 400, -1, -30};
                fuzz::jumpClock(days[input.below(7)] * 86400 + input.between(-3600, 3600));
                break;
            }
            // The record watch is not made anew, so a record that parsed before the restart must
            // still parse after it.
            case 3:
                fuzz::restartServer(false);
                break;
            default:
                fuzz::ask(request(input));
                break;
        }
        money.check("after a step");
        records.check("after a step");
    }
    // Drops the server before returning, so it does not outlive its input; freshRecord() stops it
    // again before the next one and then finds it gone.
    fuzz::stopServer();
    return 0;
}
