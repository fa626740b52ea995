// The pictures loaded as files: the start-up background and logo, the nine tables of the
// catalogue, the particle picture and the avatars.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "app/asset_maker_canvas.h"
#include "app/asset_maker_pictures.h"

namespace asset_maker {

namespace {

// The look of a table of the catalogue: its rim's material and its cloth.
struct TableLook {
    // Colours are written 0xRRGGBB. The rim runs from its top to its bottom colour, and the cloth
    // from its centre outwards.
    std::uint32_t rimTop;
    std::uint32_t rimBottom;
    std::uint32_t clothCentre;
    std::uint32_t clothEdge;
    bool goldLine;   // a gold line inside the rim
    bool sparkles;   // glints on the rim
    bool doubleRim;  // a second, gold rim
};

// Wood, bamboo, stone, bronze, silver, gold, jade, diamond, royal (the catalogue's order).
const TableLook kTables[9] = {
    {0x9a6432, 0x5a3515, 0x35a06a, 0x185a38, false, false, false},
    {0xd8c468, 0x8c7a2e, 0x49b07a, 0x1f6b45, false, false, false},
    {0xa8aeb5, 0x5f656b, 0x2f9098, 0x15515a, false, false, false},
    {0xd08848, 0x7a4416, 0x3a82c0, 0x173f6b, true, false, false},
    {0xeef1f5, 0x9aa3ad, 0x4a6ccc, 0x22357a, true, false, false},
    {0xffd86b, 0xb5861c, 0xc43246, 0x6e1222, true, false, false},
    {0x6fd8ac, 0x23805d, 0x24907f, 0x0e4a42, true, true, false},
    {0xd4f1ff, 0x5aa6d6, 0x4a4fa8, 0x1f2257, true, true, false},
    {0x8a3ab0, 0x3f125e, 0x7a3098, 0x34104a, true, true, true},
};

// A generator of small whole numbers that gives the same draws on every platform (the standard
// distributions do not).
class Draws {
  public:
    explicit Draws(std::uint32_t seed) : engine_(seed) {}
    // Gives 0 to n - 1, and n must be above 0 because it is the divisor. The engine's output
    // sequence is fixed by the C++ standard, and a plain remainder keeps the result equally fixed.
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
    // Uses up one draw. With 25, the values 0 to 24 count as true; 0 is never true and 100 always
    // is.
    bool chance(int percent) { return below(100) < percent; }

  private:
    std::mt19937 engine_;
};

eng::Image startBackground() {
    const int w = 960, h = 640;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    // The radius, 960 * 0.62 = 595.2, is the distance from the centre (480, 288) to the lower
    // corners, so the dark edge colour is reached just there.
    setRadial(cr, w / 2.0, h * 0.45, w * 0.62, hex(0x1f7a5e), hex(0x0a2a26));
    cairo_fill(cr);
    // Faint suit marks in a loose grid.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 7; ++column) {
            // Odd rows shift by 68, about half the column step of 137, so marks stand between
            // those of the row above. The last mark of an odd row is centred at x = 960 and half
            // of it is cut off.
            const double x = 70 + column * 137 + (row % 2) * 68;
            const double y = 60 + row * 130;
            // Adding row and column moves the sequence on by one suit per row, so neighbours in a
            // row and marks of the same column in adjacent rows differ.
            suitPath(cr, static_cast<Suit>((row + column) % 4), x, y, 54);
            setColour(cr, hex(0xffffff, 0.045));
            cairo_fill(cr);
        }
    }
    return canvas.image();
}

// A card face for the logo's fan: its rank and suit, drawn centred at the origin.
void logoCard(cairo_t* cr, const char* rank, Suit suit) {
    const double w = 96, h = 128;
    // The shadow is the card's own shape moved by 3 and 5, and has to be drawn before the panel
    // that covers most of it.
    roundedRect(cr, -w / 2 + 3, -h / 2 + 5, w, h, 9);
    setColour(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
    panel(cr, -w / 2, -h / 2, w, h, 9, hex(0xffffff), hex(0xefeee8), hex(0xa8a8a4), 1.5);
    const bool red = suit == Suit::HEART || suit == Suit::DIAMOND;
    const Rgba ink = red ? hex(0xd3222f) : hex(0x1c1c24);
    TextStyle style;
    style.face = Face::CONDENSED_BOLD;
    style.size = 26;
    style.fill = ink;
    centredText(cr, rank, style, -w / 2 + 15, -h / 2 + 19);
    suitPath(cr, suit, -w / 2 + 15, -h / 2 + 40, 15);
    setColour(cr, ink);
    cairo_fill(cr);
    suitPath(cr, suit, 8, -6, 46);
    setColour(cr, ink);
    cairo_fill(cr);
}

eng::Image logo() {
    const int w = 480, h = 260;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // A fan of three cards behind the title.
    const struct {
        const char* rank;
        Suit suit;
        double angle;
    } fan[3] = {{"A", Suit::SPADE, -0.52}, {"2", Suit::HEART, 0.0}, {"K", Suit::DIAMOND, 0.52}};
    // The cards are drawn in array order, each over the one before, so the king on the right ends
    // on top.
    for (const auto& card : fan) {
        // Without the save and restore, each card would add its move and turn to those of the
        // previous one.
        cairo_save(cr);
        // All cards turn about one pivot at (240, 230), with their centres 150 from it. Cairo
        // applies the last transform to the points first, so the card is moved up and then swung:
        // at 0.52 radians the king's centre lands near (314, 100), the ace's near (166, 100) and
        // the two's at (240, 80).
        cairo_translate(cr, w / 2.0, 230);
        cairo_rotate(cr, card.angle);
        cairo_translate(cr, 0, -150);
        logoCard(cr, card.rank, card.suit);
        cairo_restore(cr);
    }
    TextStyle title;
    title.face = Face::SANS_BOLD;
    title.size = 86;
    title.fill = hex(0xffd54a);
    title.outline = hex(0x5a1a08);
    title.outlineWidth = 6;
    title.shadow = hex(0x000000, 0.45);
    title.shadowOffset = 5;
    centredText(cr, "VELMORA", title, w / 2.0, 168, w - 20);
    // A lighter band over the top of the letters.
    TextStyle shine = title;
    // Outline and shadow are made fully transparent so that only the letters' faces are painted
    // again. Everything else is copied from title, and the text, centre and width below must match
    // the first call for the two sets of letters to coincide.
    shine.outline = {0, 0, 0, 0};
    shine.shadow = {0, 0, 0, 0};
    cairo_save(cr);
    // Only y 120 to 160 is let through, which lies mostly above the text's centre at 168.
    cairo_rectangle(cr, 0, 120, w, 40);
    cairo_clip(cr);
    shine.fill = hex(0xfff3b0);
    centredText(cr, "VELMORA", shine, w / 2.0, 168, w - 20);
    cairo_restore(cr);
    // The game it plays, on a ribbon.
    roundedRect(cr, w / 2.0 - 140, 214, 280, 38, 10);
    setVertical(cr, 214, 252, hex(0xd8333f), hex(0x8e1620));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xf5c542));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    TextStyle subtitle;
    subtitle.face = Face::SANS_BOLD;
    subtitle.size = 22;
    subtitle.fill = hex(0xfff3c4);
    centredText(cr, "TIẾN LÊN MIỀN NAM", subtitle, w / 2.0, 233, 260);
    return canvas.image();
}

eng::Image spark() {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 16, 16, 16, 0, 2 * M_PI);
    // The white fades to nothing at 16, exactly where the disc meets the picture's sides, so no
    // edge shows.
    setRadial(cr, 16, 16, 16, hex(0xffffff, 1.0), hex(0xffffff, 0.0));
    cairo_fill(cr);
    return canvas.image();
}

// One avatar: a face on a coloured ground, its features chosen by the number.
eng::Image avatar(int number) {
    const int s = 128;
    Canvas canvas(s, s);
    cairo_t* cr = canvas.cr();
    // The multiplication is unsigned and wraps by definition, so the seed is the same everywhere;
    // number 1 gives 2654435778. Each avatar has its own generator and does not depend on which
    // others were drawn before it.
    Draws draws(static_cast<std::uint32_t>(number) * 2654435761u + 17u);
    static const std::uint32_t grounds[10] = {0x5b8def, 0xef7b5b, 0x4fbf8f, 0xb07be0, 0xf2b84b,
                                              0x4bb8d8, 0xe56b9c, 0x7c8ca8, 0x8fc14f, 0xd9895b};
    static const std::uint32_t skins[5] = {0xffe0c4, 0xf6c9a0, 0xe0a97e, 0xc08a5e, 0x8d5e3c};
    static const std::uint32_t hairs[6] = {0x2b1d14, 0x5a3820, 0x9a6a30,
                                           0xe0c070, 0x1a1a22, 0xb04a2a};
    static const std::uint32_t shirts[6] = {0xffffff, 0x2f4f8f, 0xd8333f,
                                            0x2e9b5e, 0xf2b84b, 0x3a3a48};
    // The order of the draws is part of each avatar's look: a draw added, removed or moved changes
    // the features after it in the avatars already made. The arguments 10, 5, 6 and 6 must also
    // match the lengths of the tables.
    const Rgba ground = hex(grounds[draws.below(10)]);
    const Rgba skin = hex(skins[draws.below(5)]);
    const Rgba hair = hex(hairs[draws.below(6)]);
    const Rgba shirt = hex(shirts[draws.below(6)]);
    const int hairStyle = draws.below(6);
    const bool glasses = draws.chance(25);
    // For the bun the && stops early and no draw is used up, so blush and mouth come from earlier
    // draws than with other styles. Swapping the two operands would change those avatars.
    const bool beard = hairStyle != 2 && draws.chance(15);
    const bool blush = draws.chance(40);
    const int mouth = draws.below(3);

    // From here on the avatar is painted from back to front, and later shapes hide the joins of
    // earlier ones.
    cairo_rectangle(cr, 0, 0, s, s);
    setRadial(cr, s * 0.5, s * 0.35, s * 0.8, shade(ground, 0.25), shade(ground, -0.2));
    cairo_fill(cr);
    const double cx = s / 2.0;
    const double cy = 58;
    // Long hair falls behind the shoulders.
    if (hairStyle == 1 || hairStyle == 2) {
        // Covers y 28 to 110 and is painted first, so that the shoulders, neck and face leave only
        // its sides visible.
        roundedRect(cr, cx - 36, cy - 30, 72, 82, 30);
        setColour(cr, hair);
        cairo_fill(cr);
    }
    // Shoulders and collar.
    cairo_move_to(cr, 14, s);
    // The two curves mirror each other about cx = 64: they start at x = 14 and end at x = 114 on
    // the bottom edge, and meet at the neck.
    cairo_curve_to(cr, 18, 98, 40, 90, cx, 90);
    cairo_curve_to(cr, 88, 90, 110, 98, 114, s);
    cairo_close_path(cr);
    setColour(cr, shirt);
    cairo_fill(cr);
    // The collar is a triangle of skin painted over the shirt, with its tip at y = 104.
    cairo_move_to(cr, cx - 12, 90);
    cairo_line_to(cr, cx, 104);
    cairo_line_to(cr, cx + 12, 90);
    cairo_close_path(cr);
    setColour(cr, skin);
    cairo_fill(cr);
    // Neck, ears and face.
    cairo_rectangle(cr, cx - 9, cy + 20, 18, 16);
    setColour(cr, shade(skin, -0.12));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        // The ears are centred 29 from the middle, the half width of the face, so the face painted
        // next hides their inner halves.
        cairo_arc(cr, cx + side * 29, cy + 4, 7, 0, 2 * M_PI);
        setColour(cr, shade(skin, -0.06));
        cairo_fill(cr);
    }
    ellipseArc(cr, cx, cy, 29, 33, 0, 2 * M_PI);
    setColour(cr, skin);
    cairo_fill(cr);
    // Hair on top.
    setColour(cr, hair);
    // The hair colour set above serves all cases except the cap, which sets its own. Values 0 to 4
    // have a case of their own and 5 falls to default.
    switch (hairStyle) {
        case 0:  // short
        case 1:  // long
            // The arc goes from the left over the top of the head to the right, as y points down,
            // and the curve then comes back to the left as the fringe.
            ellipseArc(cr, cx, cy - 12, 31, 24, M_PI, 2 * M_PI);
            cairo_curve_to(cr, cx + 20, cy - 14, cx - 10, cy - 4, cx - 31, cy - 6);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 2:  // bun
            // The knot is filled on its own before the cap of hair overlaps its lower part. This
            // style also gets the long hair painted behind the shoulders.
            cairo_arc(cr, cx, cy - 40, 13, 0, 2 * M_PI);
            cairo_fill(cr);
            ellipseArc(cr, cx, cy - 10, 31, 25, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 3:  // cap
            // The cap takes its colours from the shirt, so the hair colour shows only in the brows
            // and a beard.
            ellipseArc(cr, cx, cy - 14, 31, 22, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            setColour(cr, shade(shirt, -0.1));
            cairo_fill(cr);
            roundedRect(cr, cx - 34, cy - 18, 68, 8, 4);
            setColour(cr, shade(shirt, -0.35));
            cairo_fill(cr);
            break;
        case 4:  // spiky
            cairo_move_to(cr, cx - 31, cy - 6);
            // Each step adds a notch and a tip. Even steps have their tip at cy - 44 and odd ones
            // at cy - 38, so tall and short spikes alternate: the first tip is (33, 14) and the
            // second about (43.3, 20).
            for (int i = 0; i <= 6; ++i) {
                const double x = cx - 31 + i * 62.0 / 6;
                cairo_line_to(cr, x - 5, cy - 30 - (i % 2) * 4);
                cairo_line_to(cr, x, cy - 44 + (i % 2) * 6);
            }
            cairo_line_to(cr, cx + 31, cy - 6);
            cairo_curve_to(cr, cx + 10, cy - 18, cx - 10, cy - 18, cx - 31, cy - 6);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        default:  // side part
            ellipseArc(cr, cx, cy - 12, 32, 25, M_PI, 2 * M_PI);
            cairo_curve_to(cr, cx + 30, cy - 4, cx + 12, cy - 18, cx - 4, cy - 16);
            cairo_curve_to(cr, cx - 20, cy - 14, cx - 28, cy - 4, cx - 32, cy - 2);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
    }
    // Eyes, brows, mouth.
    const Rgba dark = hex(0x2a1d18);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * 11, cy + 4, 3.6, 0, 2 * M_PI);
        setColour(cr, dark);
        cairo_fill(cr);
        // The glint is moved the same way in both eyes instead of being mirrored, as if one light
        // fell on both.
        cairo_arc(cr, cx + side * 11 + 1.2, cy + 2.8, 1.2, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
        cairo_move_to(cr, cx + side * 6, cy - 5);
        cairo_line_to(cr, cx + side * 16, cy - 6);
        setColour(cr, shade(hair, -0.1));
        cairo_set_line_width(cr, 2.5);
        // The round cap stays set in the context, so the strokes for the glasses' bridge and the
        // mouth get rounded ends too.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        if (blush) {
            cairo_arc(cr, cx + side * 18, cy + 14, 5, 0, 2 * M_PI);
            setColour(cr, hex(0xff7a7a, 0.35));
            cairo_fill(cr);
        }
    }
    if (glasses) {
        // Both lenses and the bridge go into one path with a single stroke. The lenses cover x 44
        // to 62 and 66 to 84, so the bridge from cx - 2 to cx + 2 just joins them.
        for (int side = -1; side <= 1; side += 2) {
            roundedRect(cr, cx + side * 11 - 9, cy - 3, 18, 14, 5);
        }
        cairo_move_to(cr, cx - 2, cy + 2);
        cairo_line_to(cr, cx + 2, cy + 2);
        setColour(cr, hex(0x202028));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    if (beard) {
        // The arc follows the face's lower outline from right to left. The curve returns to (cx +
        // 26, cy + 15), which is where the arc began: 29 * cos(0.15 pi) is about 25.8 and 33 *
        // sin(0.15 pi) about 15.
        ellipseArc(cr, cx, cy, 29, 33, 0.15 * M_PI, 0.85 * M_PI);
        cairo_curve_to(cr, cx - 16, cy + 12, cx + 16, cy + 12, cx + 26, cy + 15);
        cairo_close_path(cr);
        setColour(cr, hair);
        cairo_fill(cr);
    }
    // The mouth comes after the beard, which would otherwise cover part of it. 0 is a smiling
    // line, 1 an open mouth and 2, through default, a straight line.
    switch (mouth) {
        case 0:
            cairo_arc(cr, cx, cy + 14, 8, 0.15 * M_PI, 0.85 * M_PI);
            setColour(cr, dark);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
        case 1:
            cairo_move_to(cr, cx - 9, cy + 19);
            cairo_curve_to(cr, cx - 6, cy + 29, cx + 6, cy + 29, cx + 9, cy + 19);
            cairo_close_path(cr);
            setColour(cr, hex(0x9a2a2a));
            cairo_fill(cr);
            break;
        default:
            cairo_move_to(cr, cx - 6, cy + 21);
            cairo_line_to(cr, cx + 6, cy + 21);
            setColour(cr, dark);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
    }
    return canvas.image();
}

// The picture of an empty seat: a grey figure with a question mark.
eng::Image unknownAvatar() {
    const int s = 128;
    Canvas canvas(s, s);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, s, s);
    setRadial(cr, 64, 45, 100, hex(0x8a93a6), hex(0x4a5266));
    cairo_fill(cr);
    cairo_arc(cr, 64, 52, 28, 0, 2 * M_PI);
    setColour(cr, hex(0xc9ced8));
    cairo_fill(cr);
    cairo_move_to(cr, 16, s);
    cairo_curve_to(cr, 20, 96, 42, 88, 64, 88);
    cairo_curve_to(cr, 86, 88, 108, 96, 112, s);
    cairo_close_path(cr);
    // No colour is set for the shoulders: the head's grey is still the current source.
    cairo_fill(cr);
    TextStyle mark;
    mark.size = 40;
    mark.fill = hex(0x4a5266);
    centredText(cr, "?", mark, 64, 52);
    return canvas.image();
}

}  // namespace

eng::Image tablePicture(int table, int width, int height) {
    // Tables are numbered from 1, so 1 takes entry 0 and 9 takes entry 8; 10 would start again at
    // entry 0. A number below 1 must not be passed, as 0 would give index -1.
    const TableLook& look = kTables[(table - 1) % 9];
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    // Everything is laid out on an 840 x 470 table and scaled to the size asked for.
    cairo_scale(cr, width / 840.0, height / 470.0);
    const double w = 840, h = 470;
    const double shadow = 14;
    // A radius of half the height makes both ends half circles. The shapes below keep this by
    // reducing the radius by the same amount as their inset.
    roundedRect(cr, 6, shadow, w - 12, h - shadow, (h - shadow) / 2);
    setColour(cr, hex(0x000000, 0.35));
    cairo_fill(cr);
    // The body ends at y = 2 + 454 = 456, so the bottom 14 of the shadow stay visible beneath it.
    const double x0 = 4, y0 = 2, tw = w - 8, th = h - shadow - 2;
    roundedRect(cr, x0, y0, tw, th, th / 2);
    setVertical(cr, y0, y0 + th, hex(look.rimTop), hex(look.rimBottom));
    cairo_fill(cr);
    double rim = 30;
    if (look.doubleRim) {
        // The gold is filled as a whole area, not a ring. The cloth then starts 34 in and covers
        // its middle, leaving a band 34 - 18 = 16 wide.
        roundedRect(cr, x0 + 18, y0 + 18, tw - 36, th - 36, th / 2 - 18);
        setVertical(cr, y0, y0 + th, hex(0xffe27a), hex(0xb5861c));
        cairo_fill(cr);
        rim = 34;
    }
    // A soft highlight along the rim's top edge.
    roundedRect(cr, x0 + 6, y0 + 5, tw - 12, th - 10, th / 2 - 5);
    setColour(cr, hex(0xffffff, 0.18));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // With the plain rim of 30 the cloth is 772 x 394 at (34, 32). It is measured from the rim
    // chosen above, so the cloth and the lines on it follow a wider rim.
    const double fx = x0 + rim, fy = y0 + rim, fw = tw - 2 * rim, fh = th - 2 * rim;
    roundedRect(cr, fx, fy, fw, fh, fh / 2);
    setRadial(cr, w / 2, fy + fh * 0.45, fw * 0.55, hex(look.clothCentre), hex(look.clothEdge));
    cairo_fill(cr);
    // The cloth's inner shade below the rim.
    roundedRect(cr, fx + 2, fy + 2, fw - 4, fh - 4, fh / 2 - 2);
    setColour(cr, hex(0x000000, 0.25));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    const double lx = fx + 22, ly = fy + 22, lw = fw - 44, lh = fh - 44;
    roundedRect(cr, lx, ly, lw, lh, lh / 2);
    // Every table gets this line; goldLine only chooses between gold and a faint white.
    setColour(cr, look.goldLine ? hex(0xf5c542, 0.75) : hex(0xffffff, 0.22));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (look.sparkles) {
        static const double spots[6][2] = {{0.18, 0.02}, {0.47, 0.015}, {0.8, 0.03},
                                           {0.3, 0.985}, {0.66, 0.99},  {0.93, 0.5}};
        for (const auto& spot : spots) {
            const double sx = x0 + spot[0] * tw;
            // The fractions lie close to the table's edge, so 10 is added at the top and taken off
            // at the bottom to bring the star onto the rim. For 0.015 that is 2 + 6.8 + 10 = 18.8,
            // near the middle of a rim reaching from 2 to 32.
            const double sy = y0 + spot[1] * th + (spot[1] < 0.5 ? 10 : -10);
            starPath(cr, sx, sy, 9, 2.5);
            setColour(cr, hex(0xffffff, 0.85));
            cairo_fill(cr);
        }
    }
    // A faint mark in the middle of the cloth.
    suitPath(cr, Suit::SPADE, w / 2, fy + fh / 2, 110);
    setColour(cr, hex(0xffffff, 0.06));
    cairo_fill(cr);
    return canvas.image();
}

std::vector<PictureFile> sceneFiles() {
    std::vector<PictureFile> files;
    files.push_back({"ui/background/bg2.png", startBackground()});
    files.push_back({"background/logo.png", logo()});
    // The file number is the same 1-based number tablePicture takes, and 840 x 470 is its layout
    // size, so nothing is scaled here.
    for (int table = 1; table <= 9; ++table) {
        files.push_back({"background/table/table_" + std::to_string(table) + ".png",
                         tablePicture(table, 840, 470)});
    }
    files.push_back({"particle/spark.png", spark()});
    return files;
}

std::vector<PictureFile> avatarFiles() {
    std::vector<PictureFile> files;
    // The number is both the file name and the source of the seed, so raising the limit adds
    // avatars without changing the existing ones.
    for (int number = 1; number <= 58; ++number) {
        files.push_back({"BotAvatar/" + std::to_string(number) + ".png", avatar(number)});
    }
    files.push_back({"BotAvatar/unknown.png", unknownAvatar()});
    return files;
}

}  // namespace asset_maker
