#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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
// inverted, where it does not). Regions nest. The mask and layer work covers only the box of
// what the region can show (its content's box, and the stencil's when not inverted).
//
// Pictures are drawn as SDL's software renderer draws them (scaled by its stretchers, turned by
// its turning copy, blended by its blend formulas), the turns and blends done here, pixel for
// pixel the same, so that a picture drawn scaled, mirrored or turned is made once at its drawn
// size and turn and kept while it is drawn: the next frames only blend it in place, and moving
// it keeps it. A picture drawn in one frame only (a scaling animation) is let go at once.
// Clipping never changes how a picture is sampled (only which of its pixels land), so part of a
// frame drawn again is the same as that part of the whole frame.
//
// Changes only: `renderChanges` draws again only where the list differs from the one drawn
// last: each command that differs (or is added or removed) marks its old and new boxes, and only
// those rectangles, clipped to the picture, are cleared and drawn again over the last picture.
class Renderer {
  public:
    // A rectangle of the picture in pixels, from its top left corner.
    struct PixelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const PixelRect&) const = default;
    };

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
    // Draws the list over the last picture where it differs from the list drawn last, and
    // returns the rectangles drawn again: none when nothing changed, the whole picture when
    // there is no last picture to draw over (the first frame, a new size, scale or clear
    // colour, a refused list), the clip regions' structure changed, or the fast paths are off.
    const std::vector<PixelRect>& renderChanges(const DrawList& list);
    // The director's frame as it stands (Director::drawScene), at the output size; without one
    // set, at the director's window size, one pixel per design unit.
    bool renderFrame();
    // The director's frame drawn with renderChanges; the rectangles drawn again.
    const std::vector<PixelRect>& renderFrameChanges();
    // Without the fast paths every picture goes through SDL's renderer straight from its upload
    // each frame and each clip region's mask and layer cover its whole parent clip: the renderer
    // as it was before them, for comparisons. On by default.
    void setFastPaths(bool enabled);
    // renderFrame, then the picture.
    Image captureFrame();

    // The last picture drawn: 32-bit pixels, 0xAARRGGBB, rows from the top, `getPitch` bytes
    // apart; null before the first frame.
    const std::uint32_t* getPixels() const;
    int getPitch() const;
    // The same as an RGBA image (empty before the first frame).
    Image toImage() const;

    // Pictures uploaded and kept for the main picture (each once, however it is drawn).
    std::size_t getTextureCount() const;
    // Pictures made at their drawn size or turn and kept.
    std::size_t getPreparedCount() const;
    // The bytes of their pixels.
    std::size_t getPreparedBytes() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
