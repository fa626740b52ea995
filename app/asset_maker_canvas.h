#pragma once

// Drawing helpers of the asset maker: a cairo canvas that hands its pixels over as a picture of
// the media layer, the DejaVu faces through FreeType, and the shapes the game's pictures share
// (rounded rectangles, gradients, centred and outlined text, the four suit marks).

#include <cairo/cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/image.h"

namespace asset_maker {

// A colour with straight alpha, each channel 0 to 1.
struct Rgba {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

// A colour from 0xRRGGBB and an alpha.
Rgba hex(std::uint32_t rgb, double alpha = 1.0);
// The colour moved toward white (amount > 0) or black (amount < 0), amount in -1..1.
Rgba shade(const Rgba& colour, double amount);
Rgba withAlpha(const Rgba& colour, double alpha);

enum class Face { SANS, SANS_BOLD, CONDENSED_BOLD, SERIF_BOLD };

// The fonts the pictures are lettered with, read once from the DejaVu files.
class Fonts {
  public:
    // False (with a message on stderr) when a DejaVu file cannot be found or read.
    static bool load();
    static void unload();
    static cairo_font_face_t* get(Face face);
};

// A transparent canvas of width x height pixels.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels as a picture (straight alpha).
    eng::Image image() const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The picture as PNG bytes, written by cairo (libpng and zlib pack the pictures a good deal
// tighter than the media layer's own writer); empty on failure.
std::string encodePng(const eng::Image& image);

void setColour(cairo_t* cr, const Rgba& colour);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// An arc of the ellipse of radii (rx, ry) about (cx, cy) from angle a0 to a1 (radians, clockwise
// on screen), added to the path like cairo_arc.
void ellipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1);
// A vertical gradient from `top` to `bottom` over y0..y1 as the source.
void setVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
// A radial gradient from `inner` at the centre to `outer` at the radius as the source.
void setRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner,
               const Rgba& outer);
// Fills a rounded rectangle with a vertical gradient and strokes its border (width 0: none).
void panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& top,
           const Rgba& bottom, const Rgba& border, double borderWidth);
// A glossy highlight over the upper part of a rounded rectangle.
void gloss(cairo_t* cr, double x, double y, double w, double h, double radius, double strength);

struct TextStyle {
    Face face = Face::SANS_BOLD;
    double size = 24.0;
    Rgba fill = {1, 1, 1, 1};
    Rgba outline = {0, 0, 0, 0};  // drawn under the fill when its alpha is above 0
    double outlineWidth = 0.0;
    Rgba shadow = {0, 0, 0, 0};  // drawn offset by (0, shadowOffset) when its alpha is above 0
    double shadowOffset = 2.0;
};

// The ink size of a text in a style.
void measureText(const std::string& text, const TextStyle& style, double& width, double& height);
// Draws a text with its ink box centred on (cx, cy); the size shrinks so that the ink is at most
// maxWidth wide (0: no limit).
void centredText(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy,
                 double maxWidth = 0.0);

enum class Suit { SPADE, CLUB, DIAMOND, HEART };
// The suit mark with its ink centred on (cx, cy), `size` pixels high, as a path.
void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double size);
// A five-pointed star as a path.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner);

}  // namespace asset_maker
