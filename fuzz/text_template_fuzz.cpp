// Text templates with their arguments ("{0} won {1}"), which come from the localised texts and
// remote configuration: any template with any arguments formats or comes back unformatted.
//
// Invariants: no crash or exception; a template without braces comes back as it is; the result
// is bounded by the template, the arguments and the widths a field may ask for (at most four
// digits each), so no template makes the formatter build a huge text.

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    std::vector<std::string> args;
    const std::uint32_t count = input.below(6);
    std::size_t argBytes = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        args.push_back(input.text(64));
        argBytes += args.back().size();
    }
    const std::string templ = input.rest();
    const std::string out = GameUtils::formatTemplate(templ, args);
    if (templ.find('{') == std::string::npos && templ.find('}') == std::string::npos) {
        TL_FUZZ_CHECK(out == templ, "a template without fields changed");
    }
    std::size_t fields = 0;
    for (const char c : templ) {
        fields += c == '{' ? 1 : 0;
    }
    const std::size_t bound = templ.size() + fields * (argBytes + 9999 + 64);
    TL_FUZZ_CHECK(out.size() <= bound, "a result of " + std::to_string(out.size()) + " bytes");
    return 0;
}
