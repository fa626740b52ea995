#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/color.h"

namespace eng {

class DrawList;
class Image;

// Draws draw lists into pixels in memory, with no display: SDL2's software renderer on SDL
// surfaces. Tests take screenshots with it, and the desktop window presents its frames.
//
// The picture is `width` x `height` pixels, `scale` pixels per design unit, the world's origin at
// its lower left corner (y up in the world, rows from the top in the picture). Each frame starts
// from the clear colour (opaque black unless set). Pictures are blended over what lies below
// with their straight alpha, tinted by the command's colour; a picture is uploaded once and kept
// while it is drawn, and let go a while after it was last drawn or when it is gone.
//
// Clip regions: a stencil that is one opaque rectangle not turned (a panel's clip) clips by
// rectangle; any other stencil is drawn into a mask, the clipped content into a layer of its
// own, and the layer is laid over the picture where the mask's alpha passes the threshold (or,
// inverted, where it does not). Regions nest.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False (keeping the size it had) for a side below 1 or above Image::kMaxSide, or a scale
    // that is not above 0.
    bool setOutputSize(int width, int height, float scale = 1.0f);
    int getWidth() const;
    int getHeight() const;
    float getScale() const;
    void setClearColor(const Color4B& color);

    // Draws the list over the clear colour. False, with a log line and the picture left cleared,
    // when the list's clip regions do not nest or no picture can be made.
    bool render(const DrawList& list);
    // The director's frame as it stands (Director::drawScene), at the output size; without one
    // set, at the director's window size, one pixel per design unit.
    bool renderFrame();
    // renderFrame, then the picture.
    Image captureFrame();

    // The last picture drawn: 32-bit pixels, 0xAARRGGBB, rows from the top, `getPitch` bytes
    // apart; null before the first frame.
    const std::uint32_t* getPixels() const;
    int getPitch() const;
    // The same as an RGBA image (empty before the first frame).
    Image toImage() const;

    // Pictures uploaded and kept for the main picture.
    std::size_t getTextureCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
