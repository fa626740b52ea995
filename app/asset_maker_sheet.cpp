/*
 * Packs named pictures into one texture and writes it below a root directory with a JSON text that
 * tells where each frame lies. writeSheet cuts the frames marked for trimming to their visible
 * box, has packShelves place the boxes, copies the pixels across and then hands the results to
 * writePicture and writeText. The texture goes out before the text, and a failure ends the sheet
 * with a message on stderr and false. The writer also keeps running totals of pictures, bytes and
 * frames.
 */
#include "app/asset_maker_sheet.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "app/asset_maker_canvas.h"
#include "engine/base/file_utils.h"
#include "engine/sprite_frame_cache.h"

namespace asset_maker {

namespace {

constexpr int kGap = 2;  // transparent pixels between frames, so filtering never bleeds

// The box of the pixels whose alpha is above 0; the whole picture when none is.
Placement opaqueBox(const eng::Image& image) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    // The box starts inside out, so the first visible pixel sets all four sides, and right stays
    // at -1 if there is none.
    int left = w, top = h, right = -1, bottom = -1;
    const unsigned char* data = image.getData();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (data[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {0, 0, w, h};
    }
    // Both ends are included, hence the + 1: columns 3 to 7 are 5 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

// The writer adds the surrounding quotes and escapes what JSON requires, so the result goes into
// the text as it is.
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

std::string number(double value) {
    char text[32];
    // %g drops trailing zeros, so -46.0 becomes -46 while 60.5 stays as it is.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Fills rows from the left, tallest boxes first, so that boxes of similar height share a row. The
// result is in the order of the input, not of placement, and the stable sort keeps equal heights
// in input order, so the same boxes give the same layout.
std::vector<Placement> packShelves(const std::vector<Placement>& boxes, int width, int gap,
                                   int& usedHeight) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].height > boxes[b].height;
    });
    std::vector<Placement> placed(boxes.size());
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (std::size_t index : order) {
        const Placement& box = boxes[index];
        // No gap is needed after the last box of a row. With width 256 and gap 2, a second box of
        // 128 would end at 130 + 128 = 258 and moves to the next row. The x > 0 test puts a box
        // wider than the whole sheet at the start of a row, so the caller has to check widths
        // itself.
        if (x > 0 && x + box.width > width) {
            x = 0;
            y += shelf + gap;
            shelf = 0;
        }
        placed[index] = {x, y, box.width, box.height};
        x += box.width + gap;
        shelf = std::max(shelf, box.height);
    }
    usedHeight = boxes.empty() ? 0 : y + shelf;
    return placed;
}

AssetWriter::AssetWriter(std::string root) : root_(std::move(root)) {}

std::string AssetWriter::full(const std::string& relative) const {
    return root_ + "/" + relative;
}

bool AssetWriter::writePicture(const std::string& relative, const eng::Image& image) {
    const std::string path = full(relative);
    // full always puts a slash after the root, so there is one to cut at even for a bare file
    // name.
    eng::FileUtils::getInstance()->createDirectory(path.substr(0, path.find_last_of('/')));
    const std::string bytes = encodePng(image);
    // Empty bytes from encodePng count as a failure, and no file is written for them.
    if (bytes.empty() || !eng::FileUtils::getInstance()->writeStringToFile(bytes, path)) {
        std::fprintf(stderr, "asset_maker: cannot write %s\n", path.c_str());
        return false;
    }
    ++pictures_;
    bytes_ += bytes.size();
    return true;
}

bool AssetWriter::writeText(const std::string& relative, const std::string& text) {
    const std::string path = full(relative);
    eng::FileUtils::getInstance()->createDirectory(path.substr(0, path.find_last_of('/')));
    if (!eng::FileUtils::getInstance()->writeStringToFile(text, path)) {
        std::fprintf(stderr, "asset_maker: cannot write %s\n", path.c_str());
        return false;
    }
    bytes_ += text.size();
    return true;
}

bool AssetWriter::writeSheet(const std::string& sheet, std::vector<SheetFrame> frames) {
    std::vector<Placement> boxes;   // the part of each picture that goes into the texture
    std::vector<Placement> source;  // the same box within its picture
    for (const SheetFrame& frame : frames) {
        const Placement box =
            frame.trim ? opaqueBox(frame.image)
                       : Placement{0, 0, frame.image.getWidth(), frame.image.getHeight()};
        source.push_back(box);
        boxes.push_back({0, 0, box.width, box.height});
    }
    // The narrowest power-of-two width from 256 up whose packing is no taller than it is wide.
    int width = 256;
    int height = 0;
    std::vector<Placement> placed;
    for (;; width *= 2) {
        placed = packShelves(boxes, width, kGap, height);
        const bool fits = std::all_of(boxes.begin(), boxes.end(),
                                      [&](const Placement& box) { return box.width <= width; });
        // The height limit is dropped at 4096, which ends the search for a large set, but a frame
        // wider than the sheet still forces another doubling.
        if (fits && (height <= width || width >= 4096)) {
            break;
        }
    }
    // Rounds up to a multiple of 4: 501 becomes 504 and 504 stays.
    height = (height + 3) / 4 * 4;

    // Zero bytes are transparent pixels, so the gaps and unused space need no further work.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    std::string text = "{\n  \"frames\": {\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const eng::Image& image = frames[i].image;
        const Placement& from = source[i];
        const Placement& to = placed[i];
        for (int row = 0; row < from.height; ++row) {
            const unsigned char* in =
                image.getData() +
                (static_cast<std::size_t>(from.y + row) * image.getWidth() + from.x) * 4;
            unsigned char* out =
                pixels.data() + (static_cast<std::size_t>(to.y + row) * width + to.x) * 4;
            std::copy(in, in + static_cast<std::size_t>(from.width) * 4, out);
        }
        text += "    " + quoted(frames[i].name) + ": { \"rect\": [" + std::to_string(to.x) + ", " +
                std::to_string(to.y) + ", " + std::to_string(to.width) + ", " +
                std::to_string(to.height) + "]";
        // An untrimmed frame gets neither entry. For a box of 18 x 24 at (9, 10) in a 128 x 166
        // picture, the offset is 9 + 9 - 64 = -46 and 83 - (10 + 12) = 61: left of the centre and
        // above it.
        if (from.width != image.getWidth() || from.height != image.getHeight()) {
            // Offset: the trimmed box's centre less the picture's centre, x right and y up.
            const double dx = from.x + from.width / 2.0 - image.getWidth() / 2.0;
            const double dy = image.getHeight() / 2.0 - (from.y + from.height / 2.0);
            text += ", \"offset\": [" + number(dx) + ", " + number(dy) + "], \"sourceSize\": [" +
                    std::to_string(image.getWidth()) + ", " + std::to_string(image.getHeight()) +
                    "]";
        }
        // JSON allows no comma after the last entry.
        text += i + 1 < frames.size() ? " },\n" : " }\n";
    }
    text += "  }\n}\n";

    eng::Image texture;
    if (!texture.initWithRawData(pixels.data(), pixels.size(), width, height)) {
        std::fprintf(stderr, "asset_maker: the texture of %s cannot be made\n", sheet.c_str());
        return false;
    }
    // The texture's name comes from SpriteFrameCache and is not stored in the text, so the two
    // files belong together by name alone.
    if (!writePicture(eng::SpriteFrameCache::getTextureFileNameForSheet(sheet), texture) ||
        !writeText(sheet, text)) {
        return false;
    }
    // Counted only once both files are written.
    frames_ += frames.size();
    return true;
}

}  // namespace asset_maker
