// Font files: the font descriptions the screens name (JSON) and the TrueType fonts they point
// to. Any description loads within its ranges or as nothing; any font bytes load as a font or as
// nothing, and a loaded font measures and renders text within the picture limits.
//
// Invariants: no crash and no memory error; an accepted description names a font and a size of
// 1 to Font::kMaxPixelSize; a loaded font measures a finite box and renders text as nothing or
// as a picture within Image::kMaxSide.

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/media/font.h"
#include "engine/media/font_cache.h"
#include "engine/media/image.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useRepositoryAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const bool description = input.flag();
    if (description) {
        const std::string path = fuzz::scratchFolder() + "/fuzz.fnt";
        fuzz::writeFile(path, input.rest());
        eng::FontCache::destroyInstance();
        const std::optional<eng::FontDescription> found =
            eng::FontCache::getInstance()->getFontDescription(path);
        if (found) {
            TL_FUZZ_CHECK(!found->font.empty(), "a description naming no font");
            TL_FUZZ_CHECK(found->size >= 1 && found->size <= eng::Font::kMaxPixelSize,
                          "a font size of " + std::to_string(found->size));
        }
        eng::FontCache::destroyInstance();
        return 0;
    }
    const int pixelSize = static_cast<int>(input.between(1, 48));
    const float wrap = static_cast<float>(input.below(200));
    const std::string sample = input.text(24);
    std::shared_ptr<eng::Font> font = eng::Font::loadFromBytes(input.rest(), "fuzz input");
    if (!font) {
        return 0;
    }
    for (const std::string& text : {std::string("Tiến lên 1,000"), sample}) {
        const eng::TextMetrics metrics = font->measure(text, pixelSize, wrap);
        TL_FUZZ_CHECK(std::isfinite(metrics.width) && std::isfinite(metrics.height) &&
                          metrics.width >= 0 && metrics.height >= 0,
                      "a measured box that is no size");
        const eng::Image picture = font->render(text, pixelSize, wrap);
        if (!picture.isEmpty()) {
            TL_FUZZ_CHECK(picture.getWidth() <= eng::Image::kMaxSide &&
                              picture.getHeight() <= eng::Image::kMaxSide,
                          "a rendered text beyond the picture limits");
        }
    }
    return 0;
}
