// The card sheet: blank faces (normal and small, plain and special), the back, the eleven frames
// of the blinking highlight border, and the layers a face is built from. Every layer covers the
// whole face (trimmed in the texture), so it is placed at the face's lower left corner.

#include <cmath>
#include <cstdio>
#include <string>

#include "app/asset_maker_canvas.h"
#include "app/asset_maker_pictures.h"

namespace asset_maker {

namespace {

// The small face is exactly half the normal one each way (128 x 166 against 64 x 83), but its
// layers are not scaled copies: each layer function holds separate positions for the small size. A
// change to these sizes means revisiting those numbers too.
constexpr int kW = 128;  // normal face
constexpr int kH = 166;
constexpr double kRadius = 10;
constexpr int kSmallW = 64;  // small face
constexpr int kSmallH = 83;
constexpr double kSmallRadius = 6;
// Half of the widest glow stroke, 15 / 2 = 7.5, must fit into this margin, or the glow would end
// in a hard edge at the side of the frame.
constexpr int kBorderMargin = 8;  // the highlight border reaches this far beyond the card

const std::string kPrefix = "plist/ImageCard2/";

// Ranks in GlobalCardIndex order (index / 4) and suits in the rules' order (index % 4).
const char* const kRanks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
// Both black suits come first, so suit / 2 is the colour index: 0 and 1 give 0 (black), 2 and 3
// give 1 (red). The layer functions rely on this.
const char* const kSuits[4] = {"spade", "club", "diamond", "heart"};
const char* const kColours[2] = {"black", "red"};

Rgba inkOf(int colour) {
    return colour == 0 ? hex(0x1c1c24) : hex(0xd3222f);
}

// The cast needs Suit's values to run in the order of kSuits; otherwise a layer named after one
// suit would show another.
Suit suitOf(int suit) {
    return static_cast<Suit>(suit);
}

eng::Image blankFace(int w, int h, double radius, bool special) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    if (special) {
        panel(cr, 0, 0, w, h, radius, hex(0xfff7d6), hex(0xf6d36b), hex(0xc9961a), 2.0);
        // The inner line sits 4 inside the edge, and its radius shrinks with it (10 to 7, small 6
        // to 3) so that its corners follow the card's.
        roundedRect(cr, 4, 4, w - 8, h - 8, radius - 3);
        setColour(cr, hex(0xffffff, 0.55));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    } else {
        panel(cr, 0, 0, w, h, radius, hex(0xffffff), hex(0xefeee8), hex(0xb4b4b0), 1.5);
    }
    return canvas.image();
}

eng::Image back() {
    Canvas canvas(kW, kH);
    cairo_t* cr = canvas.cr();
    panel(cr, 0, 0, kW, kH, kRadius, hex(0xffffff), hex(0xf1f0ea), hex(0xb4b4b0), 1.5);
    const double inset = 7;
    const double iw = kW - 2 * inset;
    const double ih = kH - 2 * inset;
    // The blue field leaves 7 pixels of the white card showing all round. Its path is kept after
    // the fill because the clip below uses it up.
    roundedRect(cr, inset, inset, iw, ih, 6);
    setVertical(cr, inset, inset + ih, hex(0x2a5cb3), hex(0x142e66));
    cairo_fill_preserve(cr);
    // The clip holds the lattice inside the blue field's rounded corners. The save and restore
    // pair lifts it again, since cairo can only narrow a clip within one state.
    cairo_save(cr);
    cairo_clip(cr);
    // A lattice of thin gold lines.
    setColour(cr, hex(0xf2c94c, 0.28));
    cairo_set_line_width(cr, 1.2);
    // Each line runs at 45 degrees and so moves kH sideways on its way down. Starting at -kH
    // brings in the lines that enter through the left edge; those that fall outside the field are
    // clipped. All of them form one path with a single stroke, so the translucent gold does not
    // get denser where lines cross.
    for (double d = -kH; d < kW + kH; d += 12) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + kH, kH);
        cairo_move_to(cr, d, kH);
        cairo_line_to(cr, d + kH, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRect(cr, inset + 3, inset + 3, iw - 6, ih - 6, 4);
    setColour(cr, hex(0xf2c94c, 0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The emblem: a ring with a spade.
    const double cx = kW / 2.0;
    const double cy = kH / 2.0;
    cairo_arc(cr, cx, cy, 25, 0, 2 * M_PI);
    setRadial(cr, cx, cy - 6, 30, hex(0x2f67c4), hex(0x112657));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xf2c94c));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    suitPath(cr, Suit::SPADE, cx, cy, 28);
    // The gradient covers cy - 14 to cy + 14, which is the 28 passed to suitPath, centred in the
    // same place. Move or resize both together.
    setVertical(cr, cy - 14, cy + 14, hex(0xffe58a), hex(0xd9a520));
    cairo_fill(cr);
    return canvas.image();
}

// A point on the card's outline at a fraction 0..1 of its perimeter, clockwise from the top left.
void perimeterPoint(double t, double& x, double& y) {
    const double x0 = kBorderMargin, y0 = kBorderMargin;
    // The corners are taken as square, so the length is 2 * (128 + 166) = 588, and a point near a
    // corner lies slightly outside the rounded outline.
    const double perimeter = 2.0 * (kW + kH);
    double d = std::fmod(t, 1.0) * perimeter;
    // Each failed test takes the finished side off d, so in every branch d is the distance along
    // that side. For t = 3/11, d is about 160.4; less the top side's 128 that leaves 32.4, which
    // is on the right side at x = 136, y = 40.4.
    if (d < kW) {
        x = x0 + d, y = y0;
    } else if ((d -= kW) < kH) {
        x = x0 + kW, y = y0 + d;
    } else if ((d -= kH) < kW) {
        x = x0 + kW - d, y = y0 + kH;
    } else {
        d -= kW;
        x = x0, y = y0 + kH - d;
    }
}

// Frame k of 11: a gold glow round the card that swells and fades, and a spark running round.
eng::Image border(int k) {
    // The frame is 144 x 182 with the card in its middle, so it lines up with a card when both are
    // placed by their centres.
    const int w = kW + 2 * kBorderMargin;
    const int h = kH + 2 * kBorderMargin;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // Frames 0 and 10 have 0.55 and frame 5 has the full 1.0, so the glow starts and ends equally
    // dim and can repeat without a jump.
    const double intensity = 0.55 + 0.45 * std::sin(M_PI * k / 10.0);
    const double widths[] = {15, 11, 7, 3.5};
    const double alphas[] = {0.10, 0.18, 0.35, 0.95};
    // The strokes share one outline and go from wide and faint to narrow and strong, which builds
    // a soft falloff. The last one is the pale, nearly solid core.
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, kBorderMargin, kBorderMargin, kW, kH, kRadius);
        setColour(cr, hex(i == 3 ? 0xfff1a8 : 0xffc928, alphas[i] * intensity));
        cairo_set_line_width(cr, widths[i]);
        cairo_stroke(cr);
    }
    double sx = 0;
    double sy = 0;
    // Dividing by 11 and not 10 keeps the last frame one step short of the start, so the spark
    // does not stand still when the frames repeat.
    perimeterPoint(k / 11.0, sx, sy);
    cairo_arc(cr, sx, sy, 11, 0, 2 * M_PI);
    setRadial(cr, sx, sy, 11, hex(0xffffff, 0.95), hex(0xffd23f, 0.0));
    cairo_fill(cr);
    return canvas.image();
}

// Turns the drawing of the next calls half a turn about the face's centre.
void turnAbout(cairo_t* cr, int w, int h) {
    // Moving to the far corner and then rotating sends (x, y) to (w - x, h - y): a rank centred at
    // (18, 22) lands at (110, 144). It has to be called before anything is drawn.
    cairo_translate(cr, w, h);
    cairo_rotate(cr, M_PI);
}

eng::Image rankLayer(int rank, int colour, bool down, bool small) {
    const int w = small ? kSmallW : kW;
    const int h = small ? kSmallH : kH;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    if (down) {
        turnAbout(cr, w, h);
    }
    TextStyle style;
    style.face = Face::CONDENSED_BOLD;
    style.fill = inkOf(colour);
    if (small) {
        style.size = 22;
        centredText(cr, kRanks[rank], style, 13, 14, 20);
    } else {
        style.size = 31;
        centredText(cr, kRanks[rank], style, 18, 22, 28);
    }
    return canvas.image();
}

// The suit shares the rank's column, 18 on the normal face and 13 on the small one, and sits below
// it. Keep these positions in step with rankLayer.
eng::Image suitLayer(int suit, bool down, bool small) {
    const int w = small ? kSmallW : kW;
    const int h = small ? kSmallH : kH;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    if (down) {
        turnAbout(cr, w, h);
    }
    if (small) {
        suitPath(cr, suitOf(suit), 13, 31, 12);
    } else {
        suitPath(cr, suitOf(suit), 18, 46, 18);
    }
    setColour(cr, inkOf(suit / 2));
    cairo_fill(cr);
    return canvas.image();
}

eng::Image bigSuitLayer(int suit, bool small) {
    const int w = small ? kSmallW : kW;
    const int h = small ? kSmallH : kH;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    const Rgba ink = inkOf(suit / 2);
    if (small) {
        // The gradient's ends are the centre less and plus half the size: 57 - 17 = 40 and 57 + 17
        // = 74 here, 90 - 31 = 59 and 90 + 31 = 121 on the normal face.
        suitPath(cr, suitOf(suit), 41, 57, 34);
        setVertical(cr, 40, 74, shade(ink, 0.12), shade(ink, -0.12));
    } else {
        suitPath(cr, suitOf(suit), kW / 2.0, 90, 62);
        setVertical(cr, 59, 121, shade(ink, 0.12), shade(ink, -0.12));
    }
    cairo_fill(cr);
    return canvas.image();
}

// The court figure of a jack, queen or king: a framed panel with the letter and the suit.
eng::Image courtLayer(int rank, int suit) {
    Canvas canvas(kW, kH);
    cairo_t* cr = canvas.cr();
    const Rgba ink = inkOf(suit / 2);
    // The panel covers x 30 to 98 and y 36 to 132, between the corner columns centred at 18 and
    // 110. The letter then falls at y = 70 and the suit at y = 110.
    const double x = 30, y = 36, w = kW - 60, h = kH - 70;
    const Rgba paper = suit / 2 == 0 ? hex(0xe7ecf6) : hex(0xfbe7e4);
    panel(cr, x, y, w, h, 6, shade(paper, 0.4), paper, withAlpha(ink, 0.85), 2.0);
    roundedRect(cr, x + 4, y + 4, w - 8, h - 8, 4);
    setColour(cr, hex(0xd9a520, 0.9));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    TextStyle letter;
    letter.face = Face::SERIF_BOLD;
    letter.size = 50;
    letter.fill = ink;
    letter.outline = hex(0xffffff, 0.9);
    letter.outlineWidth = 1.5;
    centredText(cr, kRanks[rank], letter, kW / 2.0, y + 34);
    suitPath(cr, suitOf(suit), kW / 2.0, y + h - 22, 22);
    setColour(cr, ink);
    cairo_fill(cr);
    return canvas.image();
}

}  // namespace

// Yields 126 frames: 5 faces and backs, 11 border frames, 78 ranks and 32 suit and court layers.
// The small size has no turned layers and no courts.
std::vector<SheetFrame> cardSheet() {
    std::vector<SheetFrame> frames;
    const auto add = [&frames](const std::string& name, eng::Image image, bool trim) {
        frames.push_back({kPrefix + name, std::move(image), trim});
    };
    add("front.png", blankFace(kW, kH, kRadius, false), false);
    add("front_small.png", blankFace(kSmallW, kSmallH, kSmallRadius, false), false);
    add("front_special.png", blankFace(kW, kH, kRadius, true), false);
    add("front_special_small.png", blankFace(kSmallW, kSmallH, kSmallRadius, true), false);
    add("back1.png", back(), false);
    for (int k = 0; k <= 10; ++k) {
        char name[32];
        // The number is padded to two digits, so k = 7 gives boder_00007.png and k = 10 gives
        // boder_00010.png.
        std::snprintf(name, sizeof name, "boder_000%02d.png", k);
        add(name, border(k), false);
    }
    for (int rank = 0; rank < 13; ++rank) {
        for (int colour = 0; colour < 2; ++colour) {
            const std::string base = std::string(kRanks[rank]) + "_" + kColours[colour];
            add("rank_" + base + ".png", rankLayer(rank, colour, false, false), true);
            add("rank_" + base + "_down.png", rankLayer(rank, colour, true, false), true);
            add("small_rank_" + base + ".png", rankLayer(rank, colour, false, true), true);
        }
    }
    for (int suit = 0; suit < 4; ++suit) {
        const std::string name = kSuits[suit];
        add("suit_" + name + ".png", suitLayer(suit, false, false), true);
        add("suit_" + name + "_down.png", suitLayer(suit, true, false), true);
        add("big_" + name + ".png", bigSuitLayer(suit, false), true);
        add("small_suit_" + name + ".png", suitLayer(suit, false, true), true);
        add("small_big_" + name + ".png", bigSuitLayer(suit, true), true);
        // 9 to 11 are J, Q and K in kRanks; the ace at 12 gets no court figure.
        for (int rank = 9; rank <= 11; ++rank) {
            add("court_" + std::string(kRanks[rank]) + "_" + name + ".png", courtLayer(rank, suit),
                true);
        }
    }
    return frames;
}

}  // namespace asset_maker
