/*
 * Draws with cairo and converts between its premultiplied pixels and the straight-alpha pictures
 * of the media layer. The lettering and suit helpers depend on one shared font table, so the fonts
 * must be loaded before them and unloaded after the last drawing. Path helpers only add to the
 * current path and leave filling or stroking to the caller, while the gradient and colour helpers
 * only set the source. The panel, gloss and text helpers combine both steps and paint at once.
 */
#include "app/asset_maker_canvas.h"

#include <cairo/cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/media/font_cache.h"

namespace asset_maker {

namespace {

// Both arrays are indexed by the numeric value of Face, so their size and the loops up to 4 must
// follow that enum. A null entry means not loaded.
struct LoadedFonts {
    FT_Library library = nullptr;
    std::array<FT_Face, 4> faces{};
    std::array<cairo_font_face_t*, 4> cairoFaces{};
};

LoadedFonts s_fonts;

const char* fileOf(Face face) {
    switch (face) {
        case Face::SANS:
            return "DejaVuSans.ttf";
        case Face::SANS_BOLD:
            return "DejaVuSans-Bold.ttf";
        case Face::CONDENSED_BOLD:
            return "DejaVuSansCondensed-Bold.ttf";
        case Face::SERIF_BOLD:
            return "DejaVuSerif-Bold.ttf";
    }
    // Reached only for a value outside the enum, since each enumerator returns above.
    return "DejaVuSans.ttf";
}

// Fixed rendering options, so that the pictures do not depend on the machine's font settings.
void applyFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric rounding off, text extents grow in proportion to the font size, which the
    // scaling in centredText and suitPath builds on.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

const char* suitText(Suit suit) {
    switch (suit) {
        case Suit::SPADE:
            return "\u2660";
        case Suit::CLUB:
            return "\u2663";
        case Suit::DIAMOND:
            return "\u2666";
        case Suit::HEART:
            return "\u2665";
    }
    return "?";
}

}  // namespace

Rgba hex(std::uint32_t rgb, double alpha) {
    // Each byte is divided by 255, so 0xFF8000 becomes red 1, green about 0.5 and blue 0.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgba shade(const Rgba& colour, double amount) {
    // The sign picks the target and the size tells how far to go: a channel of 0.5 becomes 0.6 for
    // an amount of 0.2 and 0.4 for -0.2. Alpha is kept.
    const double target = amount >= 0 ? 1.0 : 0.0;
    const double t = std::fabs(amount);
    return {colour.r + (target - colour.r) * t, colour.g + (target - colour.g) * t,
            colour.b + (target - colour.b) * t, colour.a};
}

Rgba withAlpha(const Rgba& colour, double alpha) {
    return {colour.r, colour.g, colour.b, alpha};
}

bool Fonts::load() {
    // A failed load ends in unload, which clears this pointer, so a non-null library means that
    // all four faces are ready and a repeated call has nothing to do.
    if (s_fonts.library) {
        return true;
    }
    if (FT_Init_FreeType(&s_fonts.library) != 0) {
        std::fprintf(stderr, "asset_maker: FreeType does not start\n");
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const char* name = fileOf(static_cast<Face>(i));
        const std::string path = eng::FontCache::getInstance()->findFontFile(name);
        // The empty path is tested first, so FreeType is never asked to open a file that was not
        // found.
        if (path.empty() || FT_New_Face(s_fonts.library, path.c_str(), 0, &s_fonts.faces[i]) != 0) {
            std::fprintf(stderr, "asset_maker: the font %s is missing or unreadable\n", name);
            // Releases the faces read in earlier rounds of the loop as well as the library.
            unload();
            return false;
        }
        // The cairo face refers to the FreeType face without owning it, so s_fonts has to keep
        // both.
        s_fonts.cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(s_fonts.faces[i], 0);
    }
    return true;
}

// Releases in the reverse order of dependence: cairo face, FreeType face, then the library. The
// null checks let it work on a half-filled table and make a second call do nothing.
void Fonts::unload() {
    for (int i = 0; i < 4; ++i) {
        if (s_fonts.cairoFaces[i]) {
            cairo_font_face_destroy(s_fonts.cairoFaces[i]);
            s_fonts.cairoFaces[i] = nullptr;
        }
        if (s_fonts.faces[i]) {
            FT_Done_Face(s_fonts.faces[i]);
            s_fonts.faces[i] = nullptr;
        }
    }
    if (s_fonts.library) {
        FT_Done_FreeType(s_fonts.library);
        s_fonts.library = nullptr;
    }
}

// The reference stays with the table, so callers must not destroy it. Before load the result is
// null, which cairo_set_font_face takes as its default face.
cairo_font_face_t* Fonts::get(Face face) {
    return s_fonts.cairoFaces[static_cast<int>(face)];
}

// The surface member is declared before the context, so it is initialized first and can be passed
// to cairo_create. A new image surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    applyFontOptions(cr_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

eng::Image Canvas::image() const {
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        // Rows are found through the stride that cairo reports. Each pixel is a 32-bit number in
        // native byte order, so the shifts below work on any machine, whereas reading single bytes
        // would not.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t pixel = row[x];
            const unsigned a = pixel >> 24;
            unsigned char* out = &rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Cairo keeps premultiplied alpha; the media layer takes straight alpha.
            const auto straight = [a](unsigned premultiplied) {
                // Adding half of the alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. The minimum caps a channel that is larger than its alpha, which would
                // otherwise exceed a byte.
                return static_cast<unsigned char>(
                    std::min(255u, (premultiplied * 255 + a / 2) / a));
            };
            out[0] = straight((pixel >> 16) & 0xFF);
            out[1] = straight((pixel >> 8) & 0xFF);
            out[2] = straight(pixel & 0xFF);
            out[3] = static_cast<unsigned char>(a);
        }
    }
    eng::Image image;
    image.initWithRawData(rgba.data(), rgba.size(), width_, height_);
    return image;
}

// Reads the picture as tightly packed rows of four bytes per pixel, in the order red, green, blue,
// alpha.
std::string encodePng(const eng::Image& image) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * w + x) * 4;
            const unsigned a = p[3];
            const auto premultiplied = [a](unsigned straight) {
                // Rounds to nearest and never exceeds the alpha, as the premultiplied format
                // requires: 128 at alpha 128 gives 64, and 255 gives 128.
                return (straight * a + 127) / 255;
            };
            row[x] = (a << 24) | (premultiplied(p[0]) << 16) | (premultiplied(p[1]) << 8) |
                     premultiplied(p[2]);
        }
    }
    // Tells cairo that the pixels were changed behind its back, so that it does not rely on older
    // contents.
    cairo_surface_mark_dirty(surface);
    std::string bytes;
    // The lambda captures nothing, so it converts to the plain function pointer cairo expects; the
    // string arrives through the closure argument instead.
    const auto append = [](void* closure, const unsigned char* chunk, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(chunk), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append, &bytes);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        // Chunks written before the error are dropped, so a caller sees either a whole PNG or an
        // empty string.
        bytes.clear();
    }
    return bytes;
}

void setColour(cairo_t* cr, const Rgba& colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the radius to half of the shorter side, so opposite corners cannot overlap: 40 x 20
    // with radius 50 uses 10. A negative radius gives square corners.
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    // Without a new sub-path, the first arc would be joined by a line to wherever the path last
    // ended. The straight sides come from the lines cairo adds between consecutive arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1) {
    // A unit circle is stretched into the ellipse. The path survives the restore but the scale
    // does not, so a later stroke keeps an even line width. Neither radius may be 0, because cairo
    // rejects a scale that cannot be inverted.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a1);
    cairo_restore(cr);
}

void setVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so only the local one is dropped here.
    // Beyond y0 and y1 the end colours simply continue.
    cairo_pattern_destroy(pattern);
}

void setRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner,
               const Rgba& outer) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& top,
           const Rgba& bottom, const Rgba& border, double borderWidth) {
    // A stroke is centred on its path, so moving the path inward by half the border keeps the
    // outer edge on the rectangle. With x 10, width 100 and border 4 the path runs from 12 to 108
    // and the stroke covers 10 to 110.
    const double inset = borderWidth / 2;
    roundedRect(cr, x + inset, y + inset, w - borderWidth, h - borderWidth, radius - inset);
    setVertical(cr, y, y + h, top, bottom);
    if (borderWidth > 0) {
        // Keeps the path for the stroke, which then covers the edge of the fill.
        cairo_fill_preserve(cr);
        setColour(cr, border);
        cairo_set_line_width(cr, borderWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double radius, double strength) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    // Confines the highlight to the rounded shape and clears the path for the smaller one below.
    // The restore at the end lifts the clip again.
    cairo_clip(cr);
    roundedRect(cr, x + 3, y + 3, w - 6, h * 0.45, std::max(0.0, radius - 3));
    setVertical(cr, y, y + h * 0.5, {1, 1, 1, strength}, {1, 1, 1, strength * 0.15});
    cairo_fill(cr);
    cairo_restore(cr);
}

void measureText(const std::string& text, const TextStyle& style, double& width, double& height) {
    // Measuring needs a context but no pixels, so one pixel is enough. Canvas also applies the
    // same font options as the real drawing. Outline and shadow are not counted.
    Canvas scratch(1, 1);
    cairo_set_font_face(scratch.cr(), Fonts::get(style.face));
    cairo_set_font_size(scratch.cr(), style.size);
    cairo_text_extents_t extents;
    cairo_text_extents(scratch.cr(), text.c_str(), &extents);
    width = extents.width;
    height = extents.height;
}

void centredText(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy,
                 double maxWidth) {
    cairo_save(cr);
    cairo_set_font_face(cr, Fonts::get(style.face));
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    if (maxWidth > 0 && extents.width > maxWidth) {
        // Width follows size, so text 300 wide at size 30 with a limit of 200 becomes size 20. It
        // is measured again because the position needs the new extents. The outline is not part of
        // the limit.
        style.size *= maxWidth / extents.width;
        cairo_set_font_size(cr, style.size);
        cairo_text_extents(cr, text.c_str(), &extents);
    }
    // The bearings are the distance from the text origin to the ink. For a width of 40, a bearing
    // of 2 and a centre of 100 the origin is 78, so the ink covers 80 to 120.
    const double x = cx - extents.width / 2 - extents.x_bearing;
    const double y = cy - extents.height / 2 - extents.y_bearing;
    // Round joins avoid the long spikes that mitred outlines grow at sharp letter corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow.a > 0) {
        cairo_move_to(cr, x, y + style.shadowOffset);
        cairo_text_path(cr, text.c_str());
        setColour(cr, style.shadow);
        // The shadow is widened by the outline too, so it matches the silhouette of the outlined
        // text.
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        setColour(cr, style.outline);
        // Half of the stroke falls inside the letters, where the fill painted last covers it, so
        // doubling leaves outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double size) {
    const char* glyph = suitText(suit);
    cairo_save(cr);
    cairo_set_font_face(cr, Fonts::get(Face::SANS));
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, glyph, &extents);
    // The mark is measured at size 100 and scaled to the wanted ink height: a glyph 70 high with
    // size 35 gives 0.5, so font size 50. The second measurement supplies the bearings for
    // centring.
    const double scale = size / extents.height;
    cairo_set_font_size(cr, 100 * scale);
    cairo_text_extents(cr, glyph, &extents);
    cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing,
                  cy - extents.height / 2 - extents.y_bearing);
    cairo_text_path(cr, glyph);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten corners lie 36 degrees apart, starting straight up because y grows downward. Even
        // ones use the outer radius and odd ones the inner, so the first point is (cx, cy -
        // outer).
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        const double x = cx + r * std::cos(angle);
        const double y = cy + r * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

}  // namespace asset_maker
