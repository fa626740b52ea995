// JSON texts from outside (remote configuration, data files, stored records, the transport):
// any text parses to a document or to nothing, and what the compact writer writes reads back to
// the same document.
//
// Invariants: no crash (however deep, long or odd the text); a text parses as a pool document
// exactly when it parses as a plain one; the written text of a parsed document parses again, to
// a text that is the same (every double exact, every member in order); every number read back
// is finite.

#include <cmath>
#include <string>

#include "core/json_helper.h"
#include "fuzz/fuzz_support.h"

namespace {

template <typename ValueT>
void checkNumbers(const ValueT& value) {
    if (value.IsNumber()) {
        TL_FUZZ_CHECK(std::isfinite(value.GetDouble()), "a number that is not finite");
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) {
            checkNumbers(item);
        }
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            checkNumbers(member.value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PoolDocument pool = JsonHelper::parseStringOrNull(text);
    const PlainDocument plain = JsonHelper::parseStringToDocumentType(text);
    if (pool.IsNull()) {
        // Nothing, or the text "null" itself.
        TL_FUZZ_CHECK(plain.IsObject() ? plain.MemberCount() == 0 : plain.IsNull(),
                      "the plain document read a text the pool document refused");
        return 0;
    }
    checkNumbers(pool);
    const std::string written = JsonHelper::convertDocumentToString(pool);
    TL_FUZZ_CHECK(JsonHelper::convertDocumentToString(plain) == written,
                  "the two document kinds read the text differently");
    const PoolDocument back = JsonHelper::parseStringOrNull(written);
    TL_FUZZ_CHECK(!back.IsNull() || written == "null",
                  "the written text does not parse: " + written.substr(0, 200));
    TL_FUZZ_CHECK(JsonHelper::convertDocumentToString(back) == written,
                  "the round trip changed the text: " + written.substr(0, 200));
    const PoolDocument copy = JsonHelper::copyDocument(pool);
    TL_FUZZ_CHECK(JsonHelper::convertDocumentToString(copy) == written, "a copy differs");
    return 0;
}
