// Sprite sheets (frame names and rectangles over one texture): any text loads as frames or as
// nothing, and every frame added lies inside its texture.
//
// Invariants: no crash and no memory error or leak; a sheet either adds its frames or none; each
// frame it added lies within the texture and has a positive size; removing the sheet removes
// exactly what it added.

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "engine/media/image.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_2d.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_support.h"

namespace {

eng::Texture2D* texture() {
    static eng::Texture2D* made = [] {
        auto image = std::make_shared<eng::Image>();
        std::string pixels(64 * 32 * 4, '\x7f');
        image->initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size(),
                               64, 32);
        eng::Texture2D* texture = eng::Texture2D::createWithImage(image, "fuzz texture");
        texture->retain();
        return texture;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useRepositoryAssets();
    texture();
    eng::AutoreleasePool::drain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string sheet = fuzz::scratchFolder() + "/fuzz.plist";
    fuzz::writeFile(sheet, text);
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    const std::size_t before = cache->getSpriteFrameCount();
    const bool loaded = cache->addSpriteFramesWithFile(sheet, texture());
    const std::size_t added = cache->getSpriteFrameCount() - before;
    if (!loaded) {
        TL_FUZZ_CHECK(added == 0, "a refused sheet added frames");
    }
    // The frames the text names, where the sheet added them.
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (loaded && !document.HasParseError() && document.IsObject() &&
        document.HasMember("frames") && document["frames"].IsObject()) {
        for (const auto& member : document["frames"].GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            const eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame) {
                continue;
            }
            const eng::Rect& rect = frame->getRect();
            TL_FUZZ_CHECK(rect.origin.x >= 0 && rect.origin.y >= 0 && rect.size.width > 0 &&
                              rect.size.height > 0 && rect.getMaxX() <= 64 && rect.getMaxY() <= 32,
                          "frame " + name + " lies outside its texture");
        }
    }
    cache->removeSpriteFramesFromFile(sheet);
    TL_FUZZ_CHECK(cache->getSpriteFrameCount() == before, "removing the sheet left frames");
    eng::AutoreleasePool::drain();
    return 0;
}
