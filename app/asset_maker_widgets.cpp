// The widget sheets: the common sheet (buttons, panels, check box, slider, icons, titles, reward
// pictures, the avatar mask, the jackpot panel), the lobby's mini tables and room pictures, the
// gameplay screen's place stamps and table panels, and the placeholder game icon.

#include <cmath>
#include <cstdio>
#include <string>

#include "app/asset_maker_canvas.h"
#include "app/asset_maker_pictures.h"

namespace asset_maker {

namespace {

// The palette shared by the drawing functions below, so a change here recolours several pictures
// at once: kGold alone is in the ribbon's rim, the gift's band, the jackpot and popup borders, the
// round icons and the lobby rooms. A few places repeat the same value as a literal, 0xf5c542 with
// its own opacity in popup and tablePill and 0xb07d12 in avatarFrame, and have to be changed along
// with it.
const Rgba kGold = hex(0xf5c542);
const Rgba kGoldDark = hex(0xb07d12);
const Rgba kNavy = hex(0x1d2d56);
const Rgba kNavyDark = hex(0x111b38);
const Rgba kRed = hex(0xd8333f);
const Rgba kGreen = hex(0x3fae4f);

// Kept as raw 0xRRGGBB numbers; button() turns them into colours with hex() and derives the
// pressed and rim shades from them, so one entry describes both states. The tables below fill it
// by position: top, bottom, border.
struct ButtonColours {
    std::uint32_t top;
    std::uint32_t bottom;
    std::uint32_t border;
};

// A pill-shaped button face; `pressed` darkens it and drops the gloss.
eng::Image button(const ButtonColours& colours, bool pressed, int w = 200, int h = 70) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    const double r = h * 0.3;
    // Its lower edge, a darker rim that makes it look raised.
    roundedRect(cr, 1, 5, w - 2, h - 6, r);
    setColour(cr, shade(hex(colours.border), -0.25));
    cairo_fill(cr);
    // At the default height of 70 the rim ends at y = 69 and the raised face at 64, so 5 pixels of
    // rim show under it. Pressed, the face moves down 4 and ends at 68, leaving 1 pixel. The
    // canvas size is the same in both states, so swapping the pictures moves nothing but the face.
    const double lift = pressed ? 4 : 0;
    const Rgba top = pressed ? shade(hex(colours.top), -0.15) : hex(colours.top);
    const Rgba bottom = pressed ? shade(hex(colours.bottom), -0.15) : hex(colours.bottom);
    panel(cr, 1, 1 + lift, w - 2, h - 7, r, top, bottom, hex(colours.border), 2.5);
    if (!pressed) {
        gloss(cr, 1, 1, w - 2, h - 7, r, 0.45);
    }
    return canvas.image();
}

const ButtonColours kBlueButton = {0x58a6ff, 0x1f5fc4, 0x123f8a};
const ButtonColours kGoldButton = {0xffe27a, 0xf0a819, 0x9c6a07};
const ButtonColours kGreenButton = {0x7bd66a, 0x2e9b3c, 0x1b6426};
const ButtonColours kGreyButton = {0xb9bec6, 0x7d848e, 0x555b63};
const ButtonColours kRedButton = {0xff7a6e, 0xd2303a, 0x8a1820};

// White everywhere except a transparent disc in the middle, so the corners are the opaque part.
// The disc's radius of 62 leaves a 2 pixel margin to the edges of the 128 pixel square.
eng::Image avatarMask() {
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 128, 128);
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
    // CLEAR erases whatever the path covers and ignores the source colour. It stays set on this
    // context, so anything drawn after the circle would cut a hole too instead of painting.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 64, 64, 62, 0, 2 * M_PI);
    cairo_fill(cr);
    return canvas.image();
}

// A red ribbon with folded ends and a lettered title.
eng::Image ribbon(const std::string& title, int w, int h, const Rgba& colour) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    const double tail = h * 0.45;
    const double bandTop = h * 0.12;
    const double bandBottom = h * 0.88;
    // The ends, behind the band.
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left end, side 1 its mirror image. With w = 440 and h = 96, tail is 43.2
        // and the left end runs from 0 to 69.12, while the band starts at 43.2; the 25.92 pixels
        // between are hidden under the band, so no gap can show at its rounded corners.
        const double x0 = side == 0 ? 0 : w;
        const double x1 = side == 0 ? tail * 1.6 : w - tail * 1.6;
        cairo_move_to(cr, x0, bandTop + h * 0.18);
        cairo_line_to(cr, x1, bandTop + h * 0.18);
        cairo_line_to(cr, x1, bandBottom + h * 0.1);
        cairo_line_to(cr, x0, bandBottom + h * 0.1);
        // The notch of the swallowtail. The end's edges lie at 0.30 h and 0.98 h, and this point
        // at 0.64 h is exactly halfway between them.
        cairo_line_to(cr, x0 + (side == 0 ? tail * 0.6 : -tail * 0.6),
                      (bandTop + bandBottom) / 2 + h * 0.14);
        cairo_close_path(cr);
        setColour(cr, shade(colour, -0.35));
        cairo_fill(cr);
    }
    roundedRect(cr, tail, bandTop, w - 2 * tail, bandBottom - bandTop, 8);
    setVertical(cr, bandTop, bandBottom, shade(colour, 0.15), shade(colour, -0.15));
    // The path is kept so that the gold rim can be stroked along the same outline; a plain fill
    // would clear it and the stroke would draw nothing.
    cairo_fill_preserve(cr);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle style;
    style.face = Face::SANS_BOLD;
    style.size = h * 0.42;
    style.fill = hex(0xfff3c4);
    style.outline = shade(colour, -0.6);
    style.outlineWidth = 2.5;
    style.shadow = hex(0x000000, 0.35);
    // The width handed over is the band's own width less 12 pixels on either side: 440 - 86.4 - 24
    // = 329.6 for the daily bonus title.
    centredText(cr, title, style, w / 2.0, (bandTop + bandBottom) / 2, w - 2 * tail - 24);
    return canvas.image();
}

// A gold coin seen from the front.
void coinFace(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
    setColour(cr, kGoldDark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, hex(0xfff0a0), hex(0xe0a21a));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * M_PI);
    setColour(cr, hex(0xc98a10, 0.9));
    // Keeps the ring at least one pixel wide on small coins: r = 10 would give 0.9 and gets 1,
    // while r = 30 gives 2.7.
    cairo_set_line_width(cr, std::max(1.0, r * 0.09));
    cairo_stroke(cr);
    TextStyle mark;
    mark.face = Face::SANS_BOLD;
    mark.size = r * 1.05;
    mark.fill = hex(0xb87808);
    centredText(cr, "$", mark, cx, cy);
}

// A stack of n coins seen from the side, its lowest coin centred at (cx, baseY).
void coinStack(cairo_t* cr, double cx, double baseY, int n, double rx) {
    const double ry = rx * 0.38;
    const double thick = rx * 0.28;
    // Goes from the lowest coin up, because each coin has to cover the top face of the one
    // beneath. With rx = 28 a coin is 7.84 thick, so five of them on baseY = 74 put the uppermost
    // face at 74 - 39.2 = 34.8. With n = 0 nothing is drawn.
    for (int i = 0; i < n; ++i) {
        const double y = baseY - i * thick;
        // Cairo's y axis points down, so the angles 0 to pi trace the lower half of the ellipse,
        // from right to left. The two lines then climb the left side and cross to the right, and
        // closing the path gives the coin's side wall; its flat upper edge is hidden by the top
        // face drawn next.
        ellipseArc(cr, cx, y, rx, ry, 0, M_PI);
        cairo_line_to(cr, cx - rx, y - thick);
        cairo_line_to(cr, cx + rx, y - thick);
        cairo_close_path(cr);
        setVertical(cr, y - thick, y + ry, hex(0xf2b630), hex(0xa86e08));
        cairo_fill(cr);
        ellipseArc(cr, cx, y - thick, rx, ry, 0, 2 * M_PI);
        setRadial(cr, cx - rx * 0.3, y - thick - ry * 0.3, rx * 1.2, hex(0xfff3a8), hex(0xe8a91e));
        cairo_fill(cr);
    }
}

void moneyBag(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.18, cy - s * 0.42);
    cairo_curve_to(cr, cx - s * 0.62, cy - s * 0.1, cx - s * 0.62, cy + s * 0.5, cx, cy + s * 0.5);
    cairo_curve_to(cr, cx + s * 0.62, cy + s * 0.5, cx + s * 0.62, cy - s * 0.1, cx + s * 0.18,
                   cy - s * 0.42);
    cairo_close_path(cr);
    setRadial(cr, cx - s * 0.15, cy, s * 0.7, hex(0xd9a566), hex(0x8a5a22));
    cairo_fill(cr);
    // The neck and its tie.
    cairo_move_to(cr, cx - s * 0.2, cy - s * 0.62);
    cairo_line_to(cr, cx + s * 0.2, cy - s * 0.62);
    cairo_line_to(cr, cx + s * 0.12, cy - s * 0.4);
    cairo_line_to(cr, cx - s * 0.12, cy - s * 0.4);
    cairo_close_path(cr);
    setColour(cr, hex(0xb07a3a));
    cairo_fill(cr);
    roundedRect(cr, cx - s * 0.2, cy - s * 0.46, s * 0.4, s * 0.08, s * 0.04);
    setColour(cr, kRed);
    cairo_fill(cr);
    TextStyle mark;
    mark.size = s * 0.42;
    mark.fill = hex(0xffe27a);
    mark.outline = hex(0x6b4210);
    mark.outlineWidth = 1.5;
    centredText(cr, "$", mark, cx, cy + s * 0.12);
}

// The reward grows with the step: one coin, one stack, two stacks with a coin, then a bag. Any
// step outside 1 to 3 gets the bag; commonSheet asks for 1 to 4.
eng::Image timeBonus(int step) {
    Canvas canvas(96, 96);
    cairo_t* cr = canvas.cr();
    switch (step) {
        case 1:
            coinFace(cr, 48, 48, 30);
            break;
        case 2:
            coinStack(cr, 48, 74, 5, 28);
            break;
        case 3:
            coinStack(cr, 34, 80, 6, 22);
            coinStack(cr, 64, 82, 3, 22);
            coinFace(cr, 66, 40, 17);
            break;
        default:
            coinStack(cr, 22, 84, 3, 16);
            coinStack(cr, 76, 84, 2, 16);
            // Drawn after the two stacks so that the bag stands in front of them.
            moneyBag(cr, 48, 50, 76);
            break;
    }
    return canvas.image();
}

// A wrapped present, its lid lifted by `open` (0 closed, 1 open with light pouring out).
void giftBox(cairo_t* cr, double cx, double bottom, double s, bool open, const Rgba& body,
             const Rgba& band) {
    // bottom is the y of the box's base and s the size everything else is derived from. The box
    // takes only half of s in height, since the lid, the bow and, when open, the beam of light
    // rise above it.
    const double bw = s * 0.72, bh = s * 0.5;
    const double x = cx - bw / 2, y = bottom - bh;
    if (open) {
        cairo_move_to(cr, cx - bw * 0.45, y);
        cairo_line_to(cr, cx - bw * 0.9, y - s * 0.6);
        cairo_line_to(cr, cx + bw * 0.9, y - s * 0.6);
        cairo_line_to(cr, cx + bw * 0.45, y);
        cairo_close_path(cr);
        // The beam fades from 0.9 opacity at the box's mouth to nothing at its far end. The
        // pattern is created here and so must be released here; the context holds its own
        // reference while it is the source, which is why it is destroyed only after the fill.
        cairo_pattern_t* light = cairo_pattern_create_linear(0, y, 0, y - s * 0.6);
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.95, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.95, 0.6, 0.0);
        cairo_set_source(cr, light);
        cairo_fill(cr);
        cairo_pattern_destroy(light);
    }
    panel(cr, x, y, bw, bh, 4, shade(body, 0.1), shade(body, -0.2), shade(body, -0.45), 2);
    cairo_rectangle(cr, cx - s * 0.06, y, s * 0.12, bh);
    setColour(cr, band);
    cairo_fill(cr);
    // The lid.
    cairo_save(cr);
    const double lw = bw * 1.12, lh = s * 0.16;
    if (open) {
        cairo_translate(cr, cx + s * 0.2, y - s * 0.38);
        cairo_rotate(cr, 0.38);
    } else {
        // Places the closed lid's lower edge 2 pixels below the top of the box, so no seam shows
        // between them.
        cairo_translate(cr, cx, y - lh / 2 + 2);
    }
    panel(cr, -lw / 2, -lh / 2, lw, lh, 4, shade(body, 0.2), shade(body, -0.1), shade(body, -0.45),
          2);
    cairo_rectangle(cr, -s * 0.065, -lh / 2, s * 0.13, lh);
    setColour(cr, band);
    cairo_fill(cr);
    // The bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 0, -lh / 2);
        cairo_curve_to(cr, side * s * 0.3, -lh / 2 - s * 0.26, side * s * 0.34, -lh / 2 + s * 0.02,
                       0, -lh / 2);
        setColour(cr, band);
        cairo_fill_preserve(cr);
        setColour(cr, shade(band, -0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 0, -lh / 2 - 2, s * 0.045, 0, 2 * M_PI);
    setColour(cr, shade(band, -0.15));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The open box is drawn at a smaller scale, 130 against 150, because the raised lid and the light
// need the room above it. Both stand on the same base line, y = 132, so the box stays on the
// ground when one picture replaces the other.
eng::Image giftPicture(bool open) {
    Canvas canvas(140, 140);
    cairo_t* cr = canvas.cr();
    if (open) {
        // Coins jumping out.
        giftBox(cr, 70, 132, 130, true, kRed, kGold);
        coinFace(cr, 48, 34, 11);
        coinFace(cr, 86, 24, 13);
        coinFace(cr, 68, 50, 10);
    } else {
        giftBox(cr, 70, 132, 150, false, kRed, kGold);
    }
    return canvas.image();
}

// Icons drawn in light shades, so that a tint gives them their colour.
eng::Image rewardsIcon() {
    Canvas canvas(80, 80);
    cairo_t* cr = canvas.cr();
    giftBox(cr, 40, 74, 86, false, hex(0xf4f4f4), hex(0xc8c8c8));
    return canvas.image();
}

eng::Image mailIcon() {
    Canvas canvas(80, 80);
    cairo_t* cr = canvas.cr();
    panel(cr, 6, 16, 68, 48, 6, hex(0xffffff), hex(0xe3e8f0), hex(0x3b6fc4), 2.5);
    cairo_move_to(cr, 9, 20);
    cairo_line_to(cr, 40, 44);
    cairo_line_to(cr, 71, 20);
    setColour(cr, hex(0x3b6fc4));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The red dot comes last, so it lies over the envelope's lower right corner.
    cairo_arc(cr, 62, 54, 9, 0, 2 * M_PI);
    setColour(cr, kRed);
    cairo_fill(cr);
    return canvas.image();
}

// The jackpot panel; `lit` 0 all lights dim, 1 and 2 every other light on.
eng::Image jackpotPanel(int lit) {
    const int w = 380, h = 130;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    panel(cr, 2, 2, w - 4, h - 4, 26, hex(0x6a2a9a), hex(0x2a0c4a), kGoldDark, 4);
    roundedRect(cr, 14, 14, w - 28, h - 28, 16);
    setVertical(cr, 14, h - 14, hex(0x3a1260), hex(0x1c0634));
    cairo_fill_preserve(cr);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Marquee lights along the rim.
    const int across = 14;
    // Counts the bulbs in the order they are drawn, clockwise from the top left, so that
    // neighbours on the rim have consecutive numbers. There are 14 + 1 + 14 + 1 = 30; the even
    // total lets the alternation close without two equal neighbours where the last bulb meets the
    // first.
    int index = 0;
    const auto bulb = [&](double x, double y) {
        // With lit = 1 the odd bulbs are on and with lit = 2 the even ones, 15 each time, so
        // showing the two pictures in turn makes the lights change places. Zero is tested on its
        // own because the parity check alone would light the even bulbs.
        const bool on = lit != 0 && (index + lit) % 2 == 0;
        ++index;
        if (on) {
            cairo_arc(cr, x, y, 7, 0, 2 * M_PI);
            setRadial(cr, x, y, 7, hex(0xfff6c0, 0.9), hex(0xffc928, 0.0));
            cairo_fill(cr);
        }
        cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
        setColour(cr, on ? hex(0xfffbe0) : hex(0x9c7a2a));
        cairo_fill(cr);
    };
    for (int i = 0; i < across; ++i) {
        bulb(36 + i * (w - 72.0) / (across - 1), 8);
    }
    bulb(w - 8, h / 2.0);
    // Counts down to go on clockwise, from right to left along the bottom. Counting up would break
    // the order the index relies on and put equal lights side by side at the corners.
    for (int i = across - 1; i >= 0; --i) {
        bulb(36 + i * (w - 72.0) / (across - 1), h - 8);
    }
    bulb(8, h / 2.0);
    return canvas.image();
}

// The dark disc sits 2 pixels lower than the red one and is 1 pixel larger, so a thin edge of it
// shows below the white ring. The cross is centred on the red disc at (32, 31), not on the canvas.
eng::Image closeButton() {
    Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 32, 33, 29, 0, 2 * M_PI);
    setColour(cr, hex(0x7a1018));
    cairo_fill(cr);
    cairo_arc(cr, 32, 31, 28, 0, 2 * M_PI);
    setRadial(cr, 26, 22, 36, hex(0xff7a6e), hex(0xc42330));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xffffff));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 22, 21);
    cairo_line_to(cr, 42, 41);
    cairo_move_to(cr, 42, 21);
    cairo_line_to(cr, 22, 41);
    cairo_stroke(cr);
    return canvas.image();
}

// The shadow reaches the bottom of the canvas at y = h and the panel ends at h - 6, so 6 pixels of
// shadow show below. Margins and corner radii are fixed numbers, so the border looks the same at
// both sizes commonSheet asks for.
eng::Image popup(int w, int h) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 4, 8, w - 8, h - 8, 26);
    setColour(cr, hex(0x000000, 0.35));
    cairo_fill(cr);
    panel(cr, 2, 2, w - 4, h - 8, 24, hex(0x2b4380), kNavyDark, kGold, 4);
    roundedRect(cr, 14, 14, w - 28, h - 32, 16);
    setVertical(cr, 14, h - 18, hex(0x22386e), hex(0x16244a));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xf5c542, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return canvas.image();
}

eng::Image checkBoxBackground() {
    Canvas canvas(48, 48);
    cairo_t* cr = canvas.cr();
    panel(cr, 3, 3, 42, 42, 9, hex(0xffffff), hex(0xdfe4ec), hex(0x5b6b8c), 2.5);
    return canvas.image();
}

// Uses the same 48 x 48 canvas as checkBoxBackground, so the tick falls in place when one is laid
// over the other.
eng::Image checkBoxTick() {
    Canvas canvas(48, 48);
    cairo_t* cr = canvas.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 11, 25);
    cairo_line_to(cr, 20, 35);
    cairo_line_to(cr, 38, 12);
    setColour(cr, hex(0x1b6426));
    cairo_set_line_width(cr, 9);
    // The same path is stroked twice: 9 wide in dark green, then 5.5 wide in the lighter one,
    // which leaves an outline of 1.75 pixels on each side. Hence the path has to be preserved
    // here.
    cairo_stroke_preserve(cr);
    setColour(cr, kGreen);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    return canvas.image();
}

// Track and progress share one size and shape, so the second covers the first exactly. The radius
// of 10 is half the bar's height of 20, which makes the ends round.
eng::Image sliderBar(bool progress) {
    Canvas canvas(400, 22);
    cairo_t* cr = canvas.cr();
    if (progress) {
        panel(cr, 1, 1, 398, 20, 10, hex(0xffe27a), hex(0xe79a12), hex(0x9c6a07), 1.5);
        gloss(cr, 1, 1, 398, 20, 10, 0.5);
    } else {
        panel(cr, 1, 1, 398, 20, 10, hex(0x0b1226), hex(0x26345a), hex(0x4a5f94), 1.5);
    }
    return canvas.image();
}

eng::Image sliderBall() {
    Canvas canvas(44, 44);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 22, 23.5, 19, 0, 2 * M_PI);
    setColour(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
    cairo_arc(cr, 22, 22, 19, 0, 2 * M_PI);
    setRadial(cr, 17, 16, 26, hex(0xffffff), hex(0xd8dde6));
    cairo_fill_preserve(cr);
    setColour(cr, kGoldDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, 22, 22, 7, 0, 2 * M_PI);
    setColour(cr, kGold);
    cairo_fill(cr);
    return canvas.image();
}

eng::Image notifyBadge() {
    Canvas canvas(30, 30);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 15, 15, 13, 0, 2 * M_PI);
    setRadial(cr, 11, 10, 18, hex(0xff6b5e), hex(0xd01f2b));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xffffff));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle mark;
    mark.size = 17;
    centredText(cr, "!", mark, 15, 15);
    return canvas.image();
}

eng::Image coinIcon() {
    Canvas canvas(48, 48);
    coinFace(canvas.cr(), 24, 23, 20);
    return canvas.image();
}

// A round icon button: navy disc, gold ring, a symbol drawn by `symbol` in white.
template <typename Symbol>
eng::Image roundIcon(Symbol symbol) {
    Canvas canvas(72, 72);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 36, 38, 32, 0, 2 * M_PI);
    setColour(cr, hex(0x000000, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, 36, 35, 32, 0, 2 * M_PI);
    setVertical(cr, 3, 67, kGold, kGoldDark);
    cairo_fill(cr);
    cairo_arc(cr, 36, 35, 27, 0, 2 * M_PI);
    setRadial(cr, 30, 26, 38, hex(0x3b5cae), kNavyDark);
    cairo_fill(cr);
    setColour(cr, hex(0xffffff));
    symbol(cr);
    return canvas.image();
}

void gearSymbol(cairo_t* cr) {
    const double cx = 36, cy = 35;
    cairo_new_path(cr);
    // Eight teeth and eight gaps, each spanning pi / 8. cairo_arc joins its start to the current
    // point with a straight line, and those lines become the flanks: i = 0 runs from -11.25 to
    // 11.25 degrees at radius 18.5, then i = 1 starts at the same angle at 13.5.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8;
        const double r = i % 2 == 0 ? 18.5 : 13.5;
        cairo_arc(cr, cx, cy, r, a0 - M_PI / 16, a0 + M_PI / 16);
    }
    cairo_close_path(cr);
    // Starts the hole apart from the outline; otherwise a line would join the two. The hole runs
    // the opposite way round, so under cairo's default winding rule it cancels the outline's
    // winding and stays unfilled.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 6, 2 * M_PI, 0);
    cairo_fill(cr);
}

void helpSymbol(cairo_t* cr) {
    TextStyle mark;
    mark.size = 38;
    // The text is coloured by its TextStyle, which is left at its defaults apart from the size.
    centredText(cr, "?", mark, 36, 35);
}

// The bars differ in height but all end at y = 50: 33 + 17, 23 + 27 and 38 + 12. They are filled
// in the caller's white before the colour turns to gold for the star above the middle one.
void leaderboardSymbol(cairo_t* cr) {
    roundedRect(cr, 19, 33, 11, 17, 2);
    roundedRect(cr, 31, 23, 11, 27, 2);
    roundedRect(cr, 43, 38, 11, 12, 2);
    cairo_fill(cr);
    starPath(cr, 36.5, 16, 6, 2.6);
    setColour(cr, kGold);
    cairo_fill(cr);
}

void shopSymbol(cairo_t* cr) {
    cairo_move_to(cr, 20, 28);
    cairo_line_to(cr, 52, 28);
    cairo_line_to(cr, 49, 52);
    cairo_line_to(cr, 23, 52);
    cairo_close_path(cr);
    cairo_fill(cr);
    // From pi to 2 pi is the upper half of the circle, as y points down, so the handle arches up
    // from the bag's top edge at y = 28.
    cairo_arc(cr, 36, 28, 8, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

void videoSymbol(cairo_t* cr) {
    roundedRect(cr, 17, 22, 38, 27, 5);
    cairo_fill(cr);
    cairo_move_to(cr, 31, 28);
    cairo_line_to(cr, 43, 35.5);
    cairo_line_to(cr, 31, 43);
    cairo_close_path(cr);
    setColour(cr, kNavy);
    cairo_fill(cr);
}

// A door frame open to the right, then an arrow that starts inside it and points out. Shaft and
// head meet at (52, 35), where the round caps and joins merge them into one tip.
void quitSymbol(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 40, 21);
    cairo_line_to(cr, 26, 21);
    cairo_line_to(cr, 26, 49);
    cairo_line_to(cr, 40, 49);
    cairo_stroke(cr);
    cairo_move_to(cr, 33, 35);
    cairo_line_to(cr, 52, 35);
    cairo_move_to(cr, 45, 28);
    cairo_line_to(cr, 52, 35);
    cairo_line_to(cr, 45, 42);
    cairo_stroke(cr);
}

// Soft rays of light for the glows behind rewards.
eng::Image glow() {
    const int s = 160;
    Canvas canvas(s, s);
    cairo_t* cr = canvas.cr();
    const double c = s / 2.0;
    cairo_save(cr);
    cairo_arc(cr, c, c, c, 0, 2 * M_PI);
    cairo_clip(cr);
    // Twelve wedges, one every 30 degrees and each 0.22 radians or about 12.6 degrees wide, so
    // they never overlap. They are gathered into one path and filled once, with a gradient that
    // fades to nothing at the edge.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, a - 0.11, a + 0.11);
        cairo_close_path(cr);
    }
    setRadial(cr, c, c, c, hex(0xfff2b0, 0.85), hex(0xffd04a, 0.0));
    cairo_fill(cr);
    // Drops the clip before the bright core, which is painted over the place where the rays meet.
    cairo_restore(cr);
    cairo_arc(cr, c, c, c * 0.55, 0, 2 * M_PI);
    setRadial(cr, c, c, c * 0.55, hex(0xffffff, 0.8), hex(0xffe27a, 0.0));
    cairo_fill(cr);
    return canvas.image();
}

// Each branch fills the star, keeps its path and leaves the outline's colour set, so the stroke at
// the end serves both. A new branch has to do the same.
eng::Image star(bool filled) {
    Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    starPath(cr, 32, 34, 29, 12);
    if (filled) {
        setVertical(cr, 6, 60, hex(0xffe98a), hex(0xf0a010));
        cairo_fill_preserve(cr);
        setColour(cr, hex(0xa86a06));
    } else {
        setColour(cr, hex(0x2a3558, 0.85));
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x8e9bbd));
    }
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return canvas.image();
}

// A crown in a 56 x 44 box.
void crownShape(cairo_t* cr, bool active) {
    cairo_move_to(cr, 5, 36);
    cairo_line_to(cr, 3, 12);
    cairo_line_to(cr, 16, 22);
    cairo_line_to(cr, 28, 5);
    cairo_line_to(cr, 40, 22);
    cairo_line_to(cr, 53, 12);
    cairo_line_to(cr, 51, 36);
    cairo_close_path(cr);
    if (active) {
        setVertical(cr, 5, 40, hex(0xffe98a), hex(0xe09a10));
    } else {
        setVertical(cr, 5, 40, hex(0x9aa0aa), hex(0x5d636c));
    }
    cairo_fill_preserve(cr);
    setColour(cr, active ? hex(0x9c6306) : hex(0x3f444b));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    roundedRect(cr, 5, 34, 46, 7, 2);
    setColour(cr, active ? hex(0xc98a10) : hex(0x50555d));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 16 + i * 12, 29, 3, 0, 2 * M_PI);
        setColour(cr, active ? (i == 1 ? kRed : hex(0x2f7be0)) : hex(0x7a8088));
        cairo_fill(cr);
    }
}

eng::Image crown(bool active) {
    Canvas canvas(56, 44);
    crownShape(canvas.cr(), active);
    return canvas.image();
}

eng::Image spinner() {
    Canvas canvas(72, 72);
    cairo_t* cr = canvas.cr();
    // The first dot is at the top and the rest follow clockwise, growing from radius 3 to 6.85 and
    // from 0.15 to full opacity. The largest dot leads, so the picture reads as a trail when
    // turned clockwise. The outermost reach, 27 + 6.85, stays inside the 36 pixels from centre to
    // edge.
    for (int i = 0; i < 12; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 6;
        cairo_arc(cr, 36 + 27 * std::cos(a), 36 + 27 * std::sin(a), 3 + i * 0.35, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff, 0.15 + 0.85 * i / 11.0));
        cairo_fill(cr);
    }
    return canvas.image();
}

eng::Image avatarFrame() {
    Canvas canvas(140, 140);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 70, 70, 66, 0, 2 * M_PI);
    // The inner circle runs backwards, so the windings cancel and the middle stays transparent.
    // The line joining the two circles at angle 0 is retraced when the fill closes the path, so it
    // leaves no mark.
    cairo_arc_negative(cr, 70, 70, 60, 2 * M_PI, 0);
    setVertical(cr, 4, 136, hex(0xffe98a), hex(0xb07d12));
    cairo_fill(cr);
    cairo_arc(cr, 70, 70, 66, 0, 2 * M_PI);
    setColour(cr, hex(0x6b4a08));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return canvas.image();
}

eng::Image darkPanel(int w, int h) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // The radius is capped at half the inner height, so a low panel becomes a pill instead of
    // getting corners larger than itself. The cap takes effect below a height of 38; the 300 x 90
    // panel gets the full 18.
    roundedRect(cr, 1, 1, w - 2, h - 2, std::min(18.0, h / 2.0 - 1));
    setColour(cr, hex(0x000000, 0.55));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xffffff, 0.22));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return canvas.image();
}

eng::Image moneyPill(bool positive) {
    const int w = 200, h = 48;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    if (positive) {
        panel(cr, 1, 1, w - 2, h - 2, 23, hex(0x5fd36a), hex(0x1f8a34), hex(0x0f5a1f), 2);
    } else {
        panel(cr, 1, 1, w - 2, h - 2, 23, hex(0xff6e62), hex(0xb81d2a), hex(0x6e0d15), 2);
    }
    gloss(cr, 1, 1, w - 2, h - 2, 23, 0.35);
    return canvas.image();
}

eng::Image textFieldBackground() {
    Canvas canvas(360, 52);
    cairo_t* cr = canvas.cr();
    panel(cr, 1, 1, 358, 50, 12, hex(0xe6ebf3), hex(0xffffff), hex(0x5b6b8c), 2);
    return canvas.image();
}

eng::Image lockIcon() {
    Canvas canvas(56, 56);
    cairo_t* cr = canvas.cr();
    // The arc ends at the right, (40, 24), and goes straight on into the right leg; the left leg
    // is a separate line back up to where the arc began. Both legs end at y = 28, under the body
    // that starts at 26 and is painted over them.
    cairo_arc(cr, 28, 24, 12, M_PI, 2 * M_PI);
    cairo_line_to(cr, 40, 28);
    cairo_move_to(cr, 16, 28);
    cairo_line_to(cr, 16, 24);
    setColour(cr, hex(0xb9bec6));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    panel(cr, 9, 26, 38, 27, 6, hex(0xffe27a), hex(0xd7950f), hex(0x8a5a06), 2);
    cairo_arc(cr, 28, 37, 4, 0, 2 * M_PI);
    setColour(cr, hex(0x5a3a04));
    cairo_fill(cr);
    cairo_rectangle(cr, 26.5, 38, 3, 8);
    cairo_fill(cr);
    return canvas.image();
}

// The miniature of a room in the lobby: a table with its seats, or the jackpot's crown and coins.
eng::Image roomPicture(int city) {
    const int w = 230, h = 290;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    static const std::uint32_t tops[4] = {0x3f8f6a, 0x3a6fb0, 0xb0574a, 0x7a3aa8};
    static const std::uint32_t bottoms[4] = {0x1c4f39, 0x1d3b6b, 0x6a2a22, 0x3a1260};
    panel(cr, 2, 2, w - 4, h - 4, 22, hex(tops[city - 1]), hex(bottoms[city - 1]), kGold, 4);
    gloss(cr, 2, 2, w - 4, h - 4, 22, 0.18);
    const double cx = w / 2.0, cy = h * 0.46;
    if (city == 4) {
        cairo_arc(cr, cx, cy, 70, 0, 2 * M_PI);
        setRadial(cr, cx, cy, 70, hex(0xfff2b0, 0.6), hex(0xffd04a, 0.0));
        cairo_fill(cr);
        coinStack(cr, cx - 46, cy + 52, 4, 24);
        coinStack(cr, cx + 46, cy + 52, 3, 24);
        coinStack(cr, cx, cy + 60, 6, 28);
        cairo_save(cr);
        // Scaled by 2 the 56 x 44 crown becomes 112 x 88, so moving it left by 56 centres it on
        // cx.
        cairo_translate(cr, cx - 56, cy - 96);
        cairo_scale(cr, 2.0, 2.0);
        crownShape(cr, true);
        cairo_restore(cr);
        return canvas.image();
    }
    // The table.
    const double tw = 150, th = 92;
    roundedRect(cr, cx - tw / 2, cy - th / 2 + 6, tw, th, th / 2);
    setColour(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
    roundedRect(cr, cx - tw / 2, cy - th / 2, tw, th, th / 2);
    setVertical(cr, cy - th / 2, cy + th / 2, hex(0x9a6432), hex(0x5a3515));
    cairo_fill(cr);
    // The felt is inset by 9 on every side and its radius is reduced by the same 9, so its round
    // ends stay parallel to the wooden rim, which keeps an even width.
    roundedRect(cr, cx - tw / 2 + 9, cy - th / 2 + 9, tw - 18, th - 18, th / 2 - 9);
    setRadial(cr, cx, cy, tw / 2, hex(0x3aa36c), hex(0x1a5c3a));
    cairo_fill(cr);
    // The seats: 2, 3 or 4 players round it.
    const int seats = city + 1;
    const double px[4] = {cx, cx, cx - tw / 2 - 14, cx + tw / 2 + 14};
    const double py[4] = {cy + th / 2 + 22, cy - th / 2 - 22, cy, cy};
    // Rows are for 2, 3 and 4 players and hold indices into px and py: 0 bottom, 1 top, 2 left, 3
    // right. City 2 has three seats and takes the row 0, 2, 3: bottom, left and right. The -1
    // entries only pad the rows; the loop stops at seats before reaching them. Every row starts
    // with 0, so the gold player is the one at the bottom.
    static const int order[3][4] = {{0, 1, -1, -1}, {0, 2, 3, -1}, {0, 1, 2, 3}};
    for (int i = 0; i < seats; ++i) {
        const int seat = order[seats - 2][i];
        const double x = px[seat], y = py[seat];
        cairo_arc(cr, x, y - 6, 9, 0, 2 * M_PI);
        setColour(cr, hex(0xfde2c4));
        cairo_fill(cr);
        roundedRect(cr, x - 13, y + 3, 26, 14, 7);
        setColour(cr, i == 0 ? kGold : hex(0xe8ecf5));
        cairo_fill(cr);
    }
    // Two cards on the table.
    for (int i = 0; i < 2; ++i) {
        // Each card gets its own shift and tilt, undone by the restore; otherwise the second would
        // be placed relative to the first. The centres are 20 apart and the cards 26 wide, so the
        // heart partly covers the spade.
        cairo_save(cr);
        cairo_translate(cr, cx - 10 + i * 20, cy);
        cairo_rotate(cr, (i == 0 ? -0.25 : 0.2));
        panel(cr, -13, -18, 26, 36, 3, hex(0xffffff), hex(0xeeeeee), hex(0x999999), 1);
        suitPath(cr, i == 0 ? Suit::SPADE : Suit::HEART, 0, 0, 14);
        setColour(cr, i == 0 ? hex(0x1c1c24) : hex(0xd3222f));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return canvas.image();
}

// A place stamp: an inked, slightly turned seal with the place's word.
eng::Image placeStamp(int place, const std::string& word) {
    const int w = 200, h = 100;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    static const std::uint32_t inks[4] = {0xe8a812, 0x5f8fc9, 0xc0703a, 0x9a3a3a};
    static const std::uint32_t fills[4] = {0xfff3c0, 0xe4eefb, 0xfbe3cf, 0xf3dede};
    const Rgba ink = hex(inks[place - 1]);
    // With the origin in the middle, the rotation turns both frames and the word together about
    // the stamp's centre. The size leaves little to spare: the outer frame with half its line is
    // 90.5 x 38.5 from the centre, and turned by 0.12 its corners would reach about 49 of the 50
    // pixels to the upper and lower edges.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.12);
    roundedRect(cr, -88, -36, 176, 72, 14);
    setColour(cr, withAlpha(hex(fills[place - 1]), 0.92));
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The inner frame lies 8 pixels inside the outer one and is stroked in the same ink, which is
    // still the source.
    roundedRect(cr, -80, -28, 160, 56, 9);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    TextStyle style;
    style.face = Face::SANS_BOLD;
    style.size = 40;
    style.fill = shade(ink, -0.2);
    centredText(cr, word, style, 0, 0, 140);
    return canvas.image();
}

eng::Image defaultGameIcon() {
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    panel(cr, 2, 2, 124, 124, 28, hex(0x2f9a7a), hex(0x145a48), hex(0x0c3d31), 3);
    gloss(cr, 2, 2, 124, 124, 28, 0.25);
    // Two tilted cards 24 pixels apart, at x = 52 and 76, so the pair is centred on 64. The heart
    // is drawn second and lies on top.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 52 + i * 24, 66);
        cairo_rotate(cr, i == 0 ? -0.3 : 0.22);
        panel(cr, -24, -33, 48, 66, 6, hex(0xffffff), hex(0xeeeee8), hex(0x9a9a9a), 1.5);
        suitPath(cr, i == 0 ? Suit::SPADE : Suit::HEART, 0, 2, 28);
        setColour(cr, i == 0 ? hex(0x1c1c24) : hex(0xd3222f));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return canvas.image();
}

// A translucent pill behind table texts.
eng::Image tablePill(int w, int h, const Rgba& colour, double alpha) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    setVertical(cr, 1, h - 1, withAlpha(shade(colour, 0.15), alpha),
                withAlpha(shade(colour, -0.2), alpha));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xf5c542, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas.image();
}

eng::Image cardCountBadge() {
    Canvas canvas(48, 48);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 24, 24, 21, 0, 2 * M_PI);
    setRadial(cr, 19, 17, 28, hex(0xff7a6e), hex(0xb81d2a));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xffffff));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return canvas.image();
}

}  // namespace

std::vector<SheetFrame> commonSheet() {
    std::vector<SheetFrame> frames;
    // Puts the sheet's folder in front of each name. The picture is taken by value and moved into
    // the frame. The false leaves trimming off, so a frame keeps its transparent margins and its
    // full size; that matters for pictures laid over each other, such as the check box and its
    // tick.
    const auto add = [&frames](const std::string& name, eng::Image image) {
        frames.push_back({"ui/ImagesCommon/" + name, std::move(image), false});
    };
    add("avatar_alpha.png", avatarMask());
    add("daily_bonus_title_E.png", ribbon("DAILY BONUS", 440, 96, hex(0xc4202c)));
    add("daily_bonus_title_V.png", ribbon("QUÀ HẰNG NGÀY", 440, 96, hex(0xc4202c)));
    for (int step = 1; step <= 4; ++step) {
        add("timebonus_" + std::to_string(step) + ".png", timeBonus(step));
    }
    add("gift_box.png", giftPicture(false));
    add("gift_box_open.png", giftPicture(true));
    add("icon_rewards.png", rewardsIcon());
    add("icon_mail.png", mailIcon());
    add("button_1.png", button(kBlueButton, false));
    add("button_1_click.png", button(kBlueButton, true));
    add("button_2.png", button(kGoldButton, false));
    add("button_2_click.png", button(kGoldButton, true));
    add("button_3.png", button(kGreenButton, false));
    add("button_3_click.png", button(kGreenButton, true));
    add("button_4.png", button(kGreyButton, false));
    add("button_5.png", button(kRedButton, false));
    add("button_5_click.png", button(kRedButton, true));
    add("button_close.png", closeButton());
    add("jackpot_bg.png", jackpotPanel(0));
    add("jackpot_bg1.png", jackpotPanel(1));
    add("jackpot_bg2.png", jackpotPanel(2));
    add("popup_bg.png", popup(700, 460));
    add("popup_bg_small.png", popup(500, 320));
    add("popup_title.png", ribbon("", 380, 70, hex(0x2f63c0)));
    add("checkbox_bg.png", checkBoxBackground());
    add("checkbox_tick.png", checkBoxTick());
    add("slider_bar.png", sliderBar(false));
    add("slider_progress.png", sliderBar(true));
    add("slider_ball.png", sliderBall());
    add("icon_notify.png", notifyBadge());
    add("icon_coin.png", coinIcon());
    add("icon_setting.png", roundIcon(gearSymbol));
    add("icon_help.png", roundIcon(helpSymbol));
    add("icon_leaderboard.png", roundIcon(leaderboardSymbol));
    add("icon_shop.png", roundIcon(shopSymbol));
    add("icon_video.png", roundIcon(videoSymbol));
    add("icon_quit.png", roundIcon(quitSymbol));
    add("icon_lock.png", lockIcon());
    add("glow.png", glow());
    add("star_empty.png", star(false));
    add("star_fill.png", star(true));
    add("crown_active.png", crown(true));
    add("crown_inactive.png", crown(false));
    add("loading_spinner.png", spinner());
    add("avatar_frame.png", avatarFrame());
    add("panel_dark.png", darkPanel(300, 90));
    add("money_positive.png", moneyPill(true));
    add("money_negative.png", moneyPill(false));
    add("text_field_bg.png", textFieldBackground());
    return frames;
}

// The loop bounds are tied to the pictures: roomPicture accepts cities 1 to 4 only, so a fifth
// room needs new colours there first.
std::vector<SheetFrame> lobbySheet() {
    std::vector<SheetFrame> frames;
    for (int table = 1; table <= 9; ++table) {
        frames.push_back({"ui/ImageLobbyScene/image_mini_table_" + std::to_string(table) + ".png",
                          tablePicture(table, 180, 110), false});
    }
    for (int city = 1; city <= 4; ++city) {
        frames.push_back(
            {"ui/ImageLobbyScene/city_" + std::to_string(city) + ".png", roomPicture(city), false});
    }
    return frames;
}

std::vector<SheetFrame> gameplaySheet() {
    std::vector<SheetFrame> frames;
    // The three tables run in parallel, indexed by place - 1: place 2 gives tl_2nd_E.png with the
    // word 2ND and tl_2nd_V.png with NHÌ. An entry added or moved in one must be added or moved in
    // the others, and in the colour tables of placeStamp.
    static const char* const english[4] = {"1ST", "2ND", "3RD", "4TH"};
    static const char* const vietnamese[4] = {"NHẤT", "NHÌ", "BA", "BÉT"};
    static const char* const names[4] = {"1st", "2nd", "3rd", "4th"};
    for (int place = 1; place <= 4; ++place) {
        const std::string base = std::string("ui/ImageGPTienLen/tl_") + names[place - 1];
        frames.push_back({base + "_E.png", placeStamp(place, english[place - 1]), false});
        frames.push_back({base + "_V.png", placeStamp(place, vietnamese[place - 1]), false});
    }
    const auto add = [&frames](const std::string& name, eng::Image image) {
        frames.push_back({"ui/ImageGPTienLen/" + name, std::move(image), false});
    };
    add("combine_bg.png", tablePill(340, 56, hex(0x101828), 0.72));
    add("pass_bg.png", tablePill(150, 56, hex(0x4a5260), 0.85));
    add("jail_bg.png", tablePill(150, 56, hex(0xa81e2a), 0.9));
    add("notify_bg.png", tablePill(560, 60, hex(0x101828), 0.78));
    add("card_count_bg.png", cardCountBadge());
    return frames;
}

std::vector<SheetFrame> gameIconSheet() {
    // A braced list can only be copied from, so the picture is copied into the vector here and not
    // moved as in the other sheets.
    return {{"ui/ImageGameIcon/ic_default.png", defaultGameIcon(), false}};
}

}  // namespace asset_maker
