#pragma once

// Output of the asset maker: single pictures, and sprite sheets (a packed texture and its frame
// list in the format of docs/sprite_sheet_format.md).

#include <cstddef>
#include <string>
#include <vector>

#include "engine/media/image.h"

namespace asset_maker {

// One frame of a sheet: its name and picture. A trimmed frame keeps only the box of its
// non-transparent pixels in the texture, with its offset and untrimmed size in the frame list,
// so a sprite of it still covers the whole picture.
struct SheetFrame {
    std::string name;
    eng::Image image;
    bool trim = false;
};

// Where a frame landed in the texture.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Shelf packing of boxes into a texture `width` wide, tallest first, `gap` pixels apart; gives
// one placement per box in the order given and the height used. Ties keep the given order.
std::vector<Placement> packShelves(const std::vector<Placement>& boxes, int width, int gap,
                                   int& usedHeight);

class AssetWriter {
  public:
    explicit AssetWriter(std::string root);

    // Writes a picture file under the root (folders created). False on failure, with a message.
    bool writePicture(const std::string& relative, const eng::Image& image);
    // Writes a sheet file and its texture (named by the first-dot rule) under the root.
    bool writeSheet(const std::string& sheet, std::vector<SheetFrame> frames);
    bool writeText(const std::string& relative, const std::string& text);

    std::size_t pictureCount() const { return pictures_; }
    std::size_t frameCount() const { return frames_; }
    std::size_t bytesWritten() const { return bytes_; }

  private:
    std::string full(const std::string& relative) const;

    std::string root_;
    std::size_t pictures_ = 0;
    std::size_t frames_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace asset_maker
