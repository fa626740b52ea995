// The stored record damaged: after a first start and a few requests, any of its values (and of
// the encoded files beside it) is replaced by fuzzed bytes, by a fuzzed text in the stored form,
// by a number or a flag of another kind, or deleted; then the program starts again on it and the
// lobby asks for what it shows.
//
// Invariants: no crash and no memory error; after the start on the damaged record the stored
// money is a whole number from 0 to 999,999,999,999,999 and the money book moves with it; a
// stored JSON record that parses after the start, or after a request, still parses after every
// later request.

#include <string>

#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/server_ground.h"

namespace {

// What the lobby sends at a start, and a few requests that read the record further.
const char* const kLobbyRequests[] = {
    R"({"message_id":28})",
    R"({"message_id":3,"where":"lobby"})",
    R"({"message_id":13})",
    R"({"message_id":30})",
    R"({"message_id":32})",
    R"({"message_id":36,"where":"lobby"})",
    R"({"message_id":42})",
    R"({"message_id":46})",
    R"({"message_id":48})",
    R"({"message_id":54})",
    R"({"message_id":5,"city_id":1})",
    R"({"message_id":7,"city_id":1,"table_id":1,"bet":100.0,"rule":0})",
    R"({"message_id":100})",
    R"({"message_id":102})",
    R"({"message_id":21})",
    R"({"message_id":44,"mailbox_type":"reward","mailbox_id":"1"})",
};

void damage(fuzz::Input& input) {
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    const auto& keys = fuzz::storedKeys();
    const std::string key = keys[input.below(static_cast<std::uint32_t>(keys.size()))];
    switch (input.below(8)) {
        case 0:
            store->setStringForKey(key, input.text(96));
            break;
        case 1:
            GameUtils::setStringForKeyUserDefault(key, input.text(160));
            break;
        case 2: {
            // A stored text cut short or with a byte changed.
            std::string raw = store->getStringForKey(key, "");
            if (!raw.empty()) {
                const std::size_t at = input.below(static_cast<std::uint32_t>(raw.size()));
                raw = input.flag() ? raw.substr(0, at) : raw.replace(at, 1, 1, char(input.byte()));
            }
            store->setStringForKey(key, raw);
            break;
        }
        case 3:
            store->setIntegerForKey(key, static_cast<int>(input.below(0xffffffffu)));
            break;
        case 4: {
            const double values[] = {-1.0, 0.5, 1e300, 999999999999999.0, 1e16, -1e16, 12.75};
            store->setDoubleForKey(key, values[input.below(7)]);
            break;
        }
        case 5:
            store->setBoolForKey(key, input.flag());
            break;
        case 6:
            store->deleteValueForKey(key);
            break;
        default: {
            const char* file = GameUtils::kEncodedFileNames[input.below(
                static_cast<std::uint32_t>(GameUtils::kEncodedFileNames.size()))];
            const std::string path = GameUtils::getEncodedFilePath(file);
            if (input.flag()) {
                fuzz::writeFile(path, input.text(96));
            } else {
                GameUtils::writeStringToFileEncode(file, input.text(160));
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpServerProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    fuzz::freshRecord(input.below(1u << 16));
    fuzz::startServer(true);
    // A record of some history: a few of the lobby's requests, a day or two on.
    const std::uint32_t history = input.below(6);
    for (std::uint32_t i = 0; i < history; ++i) {
        fuzz::askText(kLobbyRequests[input.below(16)]);
        fuzz::jumpClock(input.below(3) * 86400);
    }
    const std::uint32_t damages = 1 + input.below(6);
    for (std::uint32_t i = 0; i < damages; ++i) {
        damage(input);
    }
    fuzz::restartServer(true);
    fuzz::MoneyWatch money;
    money.check("after the start on the damaged record");
    fuzz::RecordWatch records;
    for (int i = 0; i < 24 && !input.empty(); ++i) {
        money.mark();
        fuzz::askText(kLobbyRequests[input.below(16)]);
        money.check("after a request on the damaged record");
        records.check("after a request on the damaged record");
    }
    fuzz::stopServer();
    return 0;
}
