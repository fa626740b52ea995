#include "engine/render/renderer.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/media/image.h"
#include "engine/media/media_log.h"

namespace eng {

namespace {

// Frames a picture stays uploaded (or made at its drawn size) after it was last drawn.
constexpr std::uint64_t kKeepFrames = 120;
// Frames a picture made at its drawn size is kept when it was drawn in one frame only (a pulse
// comes back to its sizes within them).
constexpr std::uint64_t kKeepOnce = 60;
// Pixels of pictures made at their drawn size kept at most beyond those of the current frame.
constexpr std::size_t kMostPreparedPixels = 4u << 20;
// After letting go of this much, the renderer hands the memory malloc keeps free back to the
// system: what it lets go (pictures made at a drawn size, a clip region's mask and layer) lies
// among what stays, where malloc would keep it resident.
constexpr std::size_t kReturnedBytes = 1u << 20;
// Pixels added around a shape's box: what SDL draws of it lies within.
constexpr int kBoxMargin = 3;
// Rectangles drawn again in one frame before they are merged into their bounding box.
constexpr std::size_t kMostChangedRects = 8;

using PixelRect = Renderer::PixelRect;

void logSdl(const std::string& what) {
    logMedia("renderer: " + what + " failed: " + SDL_GetError());
}

bool axisAligned(const AffineTransform& t) {
    return t.b == 0.0f && t.c == 0.0f;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) {
        out = SDL_Rect{a.x, a.y, 0, 0};
    }
    return out;
}

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (isEmpty(a)) {
        return b;
    }
    if (isEmpty(b)) {
        return a;
    }
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool isMarker(const DrawCommand& command) {
    return command.type == DrawCommand::Type::CLIP_BEGIN ||
           command.type == DrawCommand::Type::CLIP_CONTENT ||
           command.type == DrawCommand::Type::CLIP_END;
}

bool sameTransform(const AffineTransform& a, const AffineTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

// Whether two commands draw the same.
bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    if (a.type != b.type) {
        return false;
    }
    switch (a.type) {
        case DrawCommand::Type::CLIP_BEGIN:
            return a.inverted == b.inverted && a.alphaThreshold == b.alphaThreshold;
        case DrawCommand::Type::CLIP_CONTENT:
        case DrawCommand::Type::CLIP_END:
            return true;
        default:
            break;
    }
    return sameTransform(a.transform, b.transform) && sameRect(a.rect, b.rect) &&
           a.color == b.color && a.image == b.image && sameRect(a.source, b.source) &&
           a.rotated == b.rotated && a.flippedX == b.flippedX && a.flippedY == b.flippedY &&
           a.smooth == b.smooth;
}

// Whether the commands [begin, end) hold whole clip regions only.
bool balanced(const std::vector<DrawCommand>& list, std::size_t begin, std::size_t end) {
    // Per open region, whether its content has begun.
    std::vector<bool> open;
    for (std::size_t i = begin; i < end; ++i) {
        switch (list[i].type) {
            case DrawCommand::Type::CLIP_BEGIN:
                open.push_back(false);
                break;
            case DrawCommand::Type::CLIP_CONTENT:
                if (open.empty() || open.back()) {
                    return false;
                }
                open.back() = true;
                break;
            case DrawCommand::Type::CLIP_END:
                if (open.empty() || !open.back()) {
                    return false;
                }
                open.pop_back();
                break;
            default:
                break;
        }
    }
    return open.empty();
}

// Hands the heap's free pages back to the system (glibc's malloc keeps them otherwise).
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// ----- SDL's drawing, done here ---------------------------------------------------------------
//
// The pixels are 0xAARRGGBB, straight alpha, as SDL's ARGB8888 surfaces hold them. The formulas
// are those of SDL's own blits between such surfaces (its tests here check them against SDL).

// A picture blended over a pixel with no tint: SDL's per-pixel alpha blend, each channel
// (s * a >> 8) + (d * (255 - a) >> 8), the alpha's own s * 255; blue and red go together.
inline std::uint32_t blendPlain(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    const std::uint32_t keep = 255 - a;
    const std::uint32_t br =
        ((((s & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) + ((((d & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu);
    const std::uint32_t ga = ((((s >> 8) & 0xFFu) * a | a * 255 << 16) >> 8 & 0xFF00FFu) +
                             (((((d >> 8) & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu);
    return br | ga << 8;
}

// A tint: colour and opacity multiplying a picture's.
struct Tint {
    std::uint32_t r = 255;
    std::uint32_t g = 255;
    std::uint32_t b = 255;
    std::uint32_t a = 255;
    bool none() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// A tinted picture blended over a pixel: SDL's modulating blend.
inline std::uint32_t blendTinted(std::uint32_t s, std::uint32_t d, const Tint& tint) {
    const std::uint32_t a = (s >> 24) * tint.a / 255;
    if (a == 0) {
        return d;
    }
    std::uint32_t r = ((s >> 16) & 0xFF) * tint.r / 255;
    std::uint32_t g = ((s >> 8) & 0xFF) * tint.g / 255;
    std::uint32_t b = (s & 0xFF) * tint.b / 255;
    if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    const std::uint32_t keep = 255 - a;
    r += keep * ((d >> 16) & 0xFF) / 255;
    g += keep * ((d >> 8) & 0xFF) / 255;
    b += keep * (d & 0xFF) / 255;
    const std::uint32_t alpha = a + keep * (d >> 24) / 255;
    return alpha << 24 | r << 16 | g << 8 | b;
}

// Pixels of a picture, or a rectangle of one: `width` x `height`, rows `pitch` pixels apart.
// `rgba`: the pixels are a decoded picture's own, R, G, B, A bytes in memory (0xAABBGGRR read as
// one little-endian word) rather than 0xAARRGGBB.
struct PixelView {
    const std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool rgba = false;
};

static_assert(std::endian::native == std::endian::little,
              "a decoded picture's pixels are read as little-endian words");

// A decoded picture's pixel (R, G, B, A bytes) as 0xAARRGGBB: its red and blue swapped.
inline std::uint32_t argbOf(std::uint32_t rgba) {
    return (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
}

// The pixels of the view as 0xAARRGGBB, packed (pitch = width), into `out`.
void copyArgb(const PixelView& view, std::vector<std::uint32_t>& out) {
    out.resize(static_cast<std::size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* from = view.data + static_cast<std::size_t>(y) * view.pitch;
        std::uint32_t* to = out.data() + static_cast<std::size_t>(y) * view.width;
        for (int x = 0; x < view.width; ++x) {
            to[x] = view.rgba ? argbOf(from[x]) : from[x];
        }
    }
}

// Where SDL's turning copy puts a picture of `width` x `height` turned by `angle` degrees
// (clockwise on the screen) about `centre` (from its corner): the box of the turned picture
// from the copy's corner, and the sine and cosine it turns with.
struct TurnBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double sine = 0.0;
    double cosine = 1.0;
    // 0 to 3 quarter turns when the angle is a whole number of them, else -1.
    int quarters = -1;
};

TurnBox turnBox(int width, int height, double angle, double cx, double cy) {
    const double radians = angle * (std::numbers::pi / 180.0);
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    // The corners' pixel centres, turned.
    const double xs[4] = {0.5 - cx, width - 0.5 - cx, 0.5 - cx, width - 0.5 - cx};
    const double ys[4] = {0.5 - cy, 0.5 - cy, height - 0.5 - cy, height - 0.5 - cy};
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double x = xs[i] * cosine - ys[i] * sine;
        const double y = xs[i] * sine + ys[i] * cosine;
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    TurnBox box;
    box.x = static_cast<int>(std::floor(minX + cx));
    box.y = static_cast<int>(std::floor(minY + cy));
    box.width = static_cast<int>(std::ceil(maxX + cx)) - box.x;
    box.height = static_cast<int>(std::ceil(maxY + cy)) - box.y;
    // Turning the other way round: SDL's turns are clockwise.
    box.sine = -sine;
    box.cosine = cosine;
    int quarters = static_cast<int>(angle / 90);
    if (quarters == angle / 90) {
        quarters %= 4;
        if (quarters < 0) {
            quarters += 4;
        }
        box.quarters = quarters;
        if (quarters & 1) {
            box.width = height;
            box.height = width;
            box.cosine = 0.0;
            box.sine = quarters == 1 ? -1.0 : 1.0;
        } else {
            box.width = width;
            box.height = height;
            box.cosine = quarters == 0 ? 1.0 : -1.0;
            box.sine = 0.0;
        }
    }
    return box;
}

// The picture turned by whole quarters, mirrored first: `out` is box.width x box.height.
void turnQuarters(const PixelView& src, const TurnBox& box, bool mirrorX, bool mirrorY,
                  std::uint32_t* out) {
    const int w = src.width;
    const int h = src.height;
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            int sx = x;
            int sy = y;
            switch (box.quarters) {
                case 1:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 2:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 3:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            if (mirrorX) {
                sx = w - 1 - sx;
            }
            if (mirrorY) {
                sy = h - 1 - sy;
            }
            out[static_cast<std::size_t>(y) * box.width + x] =
                src.data[static_cast<std::size_t>(sy) * src.pitch + sx];
        }
    }
}

// A pixel's channels two to a word, 32 bits apart: blue and red, green and alpha.
inline std::uint64_t blueRed(std::uint32_t c) {
    return static_cast<std::uint64_t>(c & 0xFFu) | static_cast<std::uint64_t>(c & 0xFF0000u) << 16;
}
inline std::uint64_t greenAlpha(std::uint32_t c) {
    return static_cast<std::uint64_t>((c >> 8) & 0xFFu) | static_cast<std::uint64_t>(c >> 24) << 32;
}

// The picture turned by any angle and sampled between its pixels, mirrored first (SDL's smooth
// turn: each channel between the four nearest pixels, in 16-bit fixed point); `out` (box.width
// x box.height) keeps what lies outside the turned picture. `spread` holds each pixel's
// channels two to a word.
template <bool kMirrorX, bool kMirrorY>
void turnSmoothly(const std::vector<std::uint64_t>& spread, int width, int height,
                  const TurnBox& box, double centreX, double centreY, std::uint32_t* out) {
    const int isin = static_cast<int>(box.sine * 65536.0);
    const int icos = static_cast<int>(box.cosine * 65536.0);
    const int lastX = width - 1;
    const int lastY = height - 1;
    const int cx = static_cast<int>(centreX * 65536.0);
    const int cy = static_cast<int>(centreY * 65536.0);
    constexpr int kHalf = 1 << 15;
    constexpr std::uint64_t kLanes = 0x000000FF000000FFull;
    const std::size_t row = static_cast<std::size_t>(width) * 2;
    for (int y = 0; y < box.height; ++y) {
        const double fromX = box.x + 0.5 - centreX;
        const double fromY = box.y + y + 0.5 - centreY;
        int sdx = static_cast<int>((icos * fromX - isin * fromY) + cx - kHalf);
        int sdy = static_cast<int>((isin * fromX + icos * fromY) + cy - kHalf);
        std::uint32_t* pc = out + static_cast<std::size_t>(y) * box.width;
        for (int x = 0; x < box.width; ++x, ++pc, sdx += icos, sdy += isin) {
            int dx = sdx >> 16;
            int dy = sdy >> 16;
            if (kMirrorX) {
                dx = lastX - dx;
            }
            if (kMirrorY) {
                dy = lastY - dy;
            }
            if (dx <= -1 || dy <= -1 || dx >= lastX || dy >= lastY) {
                continue;
            }
            const std::uint64_t* p =
                spread.data() + (static_cast<std::size_t>(dy) * width + dx) * 2;
            const std::uint64_t* p00 = p;
            const std::uint64_t* p01 = p + 2;
            const std::uint64_t* p10 = p + row;
            const std::uint64_t* p11 = p + row + 2;
            if (kMirrorX) {
                std::swap(p00, p01);
                std::swap(p10, p11);
            }
            if (kMirrorY) {
                std::swap(p00, p10);
                std::swap(p01, p11);
            }
            // a + (b - a) * t >> 16 is (a * (1 - t) + b * t) >> 16: no lane goes below zero.
            const std::uint64_t wx = static_cast<std::uint64_t>(sdx & 0xFFFF);
            const std::uint64_t vx = 65536 - wx;
            const std::uint64_t wy = static_cast<std::uint64_t>(sdy & 0xFFFF);
            const std::uint64_t vy = 65536 - wy;
            std::uint64_t t1 = ((p00[0] * vx + p01[0] * wx) >> 16) & kLanes;
            std::uint64_t t2 = ((p10[0] * vx + p11[0] * wx) >> 16) & kLanes;
            const std::uint64_t br = ((t1 * vy + t2 * wy) >> 16) & kLanes;
            t1 = ((p00[1] * vx + p01[1] * wx) >> 16) & kLanes;
            t2 = ((p10[1] * vx + p11[1] * wx) >> 16) & kLanes;
            const std::uint64_t ga = ((t1 * vy + t2 * wy) >> 16) & kLanes;
            const std::uint64_t v = br | ga << 8;
            *pc = static_cast<std::uint32_t>(v | v >> 16);
        }
    }
}

// The picture turned by any angle, mirrored first, sampled at the nearest pixel (SDL's turn
// without smoothing); `out` (box.width x box.height) keeps what lies outside.
void turnNearest(const PixelView& src, const TurnBox& box, bool mirrorX, bool mirrorY,
                 double centreX, double centreY, std::uint32_t* out) {
    const int isin = static_cast<int>(box.sine * 65536.0);
    const int icos = static_cast<int>(box.cosine * 65536.0);
    const int cx = static_cast<int>(centreX * 65536.0);
    const int cy = static_cast<int>(centreY * 65536.0);
    constexpr int kHalf = 1 << 15;
    for (int y = 0; y < box.height; ++y) {
        const double fromX = box.x + 0.5 - centreX;
        const double fromY = box.y + y + 0.5 - centreY;
        int sdx = static_cast<int>((icos * fromX - isin * fromY) + cx - kHalf);
        int sdy = static_cast<int>((isin * fromX + icos * fromY) + cy - kHalf);
        std::uint32_t* pc = out + static_cast<std::size_t>(y) * box.width;
        for (int x = 0; x < box.width; ++x, ++pc, sdx += icos, sdy += isin) {
            int dx = sdx >> 16;
            int dy = sdy >> 16;
            if (static_cast<unsigned>(dx) < static_cast<unsigned>(src.width) &&
                static_cast<unsigned>(dy) < static_cast<unsigned>(src.height)) {
                if (mirrorX) {
                    dx = src.width - 1 - dx;
                }
                if (mirrorY) {
                    dy = src.height - 1 - dy;
                }
                *pc = src.data[static_cast<std::size_t>(dy) * src.pitch + dx];
            }
        }
    }
}

// ----- Kept pictures --------------------------------------------------------------------------

// A picture made from a rectangle `from` of an image: scaled to `width` x `height` (whole
// pixels), or also turned by `angle` and mirrored by `flip` (a box of `width` x `height` pixels,
// fractions included: they move the turn's centre).
struct PreparedKey {
    const Image* image = nullptr;
    SDL_Rect from{0, 0, 0, 0};
    float width = 0.0f;
    float height = 0.0f;
    double angle = 0.0;
    int flip = 0;
    bool smooth = true;
    bool turned = false;

    bool operator==(const PreparedKey& o) const {
        return image == o.image && from.x == o.from.x && from.y == o.from.y && from.w == o.from.w &&
               from.h == o.from.h && width == o.width && height == o.height && angle == o.angle &&
               flip == o.flip && smooth == o.smooth && turned == o.turned;
    }
};

struct PreparedKeyHash {
    std::size_t operator()(const PreparedKey& k) const {
        std::size_t h = std::hash<const void*>()(k.image);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(static_cast<std::size_t>(k.from.x) | static_cast<std::size_t>(k.from.y) << 32);
        mix(static_cast<std::size_t>(k.from.w) | static_cast<std::size_t>(k.from.h) << 32);
        mix(std::hash<float>()(k.width));
        mix(std::hash<float>()(k.height));
        mix(std::hash<double>()(k.angle));
        mix(static_cast<std::size_t>(k.flip) << 2 | (k.smooth ? 2u : 0u) | (k.turned ? 1u : 0u));
        return h;
    }
};

struct Prepared {
    std::weak_ptr<const Image> image;
    // Cut to what is not wholly transparent (blending such a pixel changes nothing), at
    // (dx, dy) from where the copy lands.
    std::vector<std::uint32_t> pixels;
    int dx = 0;
    int dy = 0;
    int width = 0;
    int height = 0;
    bool made = false;
    std::uint64_t firstUsed = 0;
    std::uint64_t lastUsed = 0;

    PixelView view() const { return PixelView{pixels.data(), width, height, width}; }
};

// A picture drawn from its decoded pixels, read where they lie (no copy is made of them).
struct Source {
    std::weak_ptr<const Image> image;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
};

// One picture being drawn into: a surface and the software renderer drawing on it, with the
// pictures uploaded to that renderer (for what SDL draws from them itself).
struct Target {
    struct Upload {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<const Image*, Upload> uploads;
    // The frame that last drew into it (the masks and layers of clip regions).
    std::uint64_t lastUsed = 0;

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() { destroy(); }

    void destroy() {
        for (auto& [key, upload] : uploads) {
            SDL_DestroyTexture(upload.texture);
        }
        uploads.clear();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (surface) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }

    bool make(int width, int height) {
        if (surface && surface->w == width && surface->h == height) {
            return true;
        }
        destroy();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            logSdl("making a picture of " + std::to_string(width) + " x " + std::to_string(height));
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            logSdl("making the software renderer");
            destroy();
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return true;
    }

    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
    }

    // The picture's texture on this renderer, uploaded on first use; null when it cannot be.
    SDL_Texture* textureFor(const std::shared_ptr<const Image>& image, std::uint64_t frame) {
        auto found = uploads.find(image.get());
        if (found != uploads.end()) {
            if (found->second.image.lock() == image) {
                found->second.lastUsed = frame;
                return found->second.texture;
            }
            // A picture gone, and a new one made where it lay.
            SDL_DestroyTexture(found->second.texture);
            uploads.erase(found);
        }
        const int width = image->getWidth();
        const int height = image->getHeight();
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) {
            logSdl("uploading a picture of " + std::to_string(width) + " x " +
                   std::to_string(height));
            return nullptr;
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, image->getData(), width * 4,
                          SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        uploads.emplace(image.get(), Upload{image, texture, frame});
        return texture;
    }

    // Lets go of the pictures that are gone or were not drawn for a while.
    void sweep(std::uint64_t frame) {
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (it->second.image.expired() || frame - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A rectangle of colour blended within the clip rectangle, as SDL's renderer fills one
    // (its corner and size cut to whole pixels, at least one pixel wide and high).
    void fill(const SDL_FRect& box, const SDL_Color& color, const SDL_Rect& clip) {
        const SDL_Rect rect{static_cast<int>(box.x), static_cast<int>(box.y),
                            std::max(static_cast<int>(box.w), 1),
                            std::max(static_cast<int>(box.h), 1)};
        const SDL_Rect area =
            intersect(intersect(clip, SDL_Rect{0, 0, surface->w, surface->h}), rect);
        if (isEmpty(area)) {
            return;
        }
        SDL_RenderFlush(renderer);
        const std::uint32_t a = color.a;
        const std::uint32_t keep = 255 - a;
        // Each channel becomes keep * d / 255 plus the colour times its alpha: by table.
        std::uint32_t channel[4][256];
        const std::uint32_t add[4] = {color.b * a / 255, color.g * a / 255u, color.r * a / 255u, a};
        for (int c = 0; c < 4; ++c) {
            for (std::uint32_t d = 0; d < 256; ++d) {
                channel[c][d] = (keep * d / 255 + add[c]) << (8 * c);
            }
        }
        for (int y = area.y; y < area.y + area.h; ++y) {
            std::uint32_t* to = row(y) + area.x;
            for (int i = 0; i < area.w; ++i) {
                const std::uint32_t d = to[i];
                to[i] = channel[0][d & 0xFF] | channel[1][(d >> 8) & 0xFF] |
                        channel[2][(d >> 16) & 0xFF] | channel[3][d >> 24];
            }
        }
    }

    // Blends the pixels at (x, y), tinted, within the clip rectangle. SDL's queued drawing
    // lands first.
    void blend(const PixelView& src, int x, int y, const Tint& tint, const SDL_Rect& clip) {
        const SDL_Rect bounds = intersect(clip, SDL_Rect{0, 0, surface->w, surface->h});
        const SDL_Rect area = intersect(bounds, SDL_Rect{x, y, src.width, src.height});
        if (isEmpty(area)) {
            return;
        }
        SDL_RenderFlush(renderer);
        if (src.rgba) {
            blendRows<true>(src, x, y, area, tint);
        } else {
            blendRows<false>(src, x, y, area, tint);
        }
    }

    template <bool Rgba>
    void blendRows(const PixelView& src, int x, int y, const SDL_Rect& area, const Tint& tint) {
        const auto pixel = [](std::uint32_t p) { return Rgba ? argbOf(p) : p; };
        const bool plain = tint.none();
        for (int row = area.y; row < area.y + area.h; ++row) {
            const std::uint32_t* from =
                src.data + static_cast<std::size_t>(row - y) * src.pitch + (area.x - x);
            std::uint32_t* to = this->row(row) + area.x;
            if (plain) {
                // Runs of eight wholly opaque or wholly transparent pixels go at once (the alpha
                // is the top byte in both orders).
                int i = 0;
                for (; i + 8 <= area.w; i += 8) {
                    std::uint32_t all = from[i];
                    std::uint32_t any = from[i];
                    for (int k = 1; k < 8; ++k) {
                        all &= from[i + k];
                        any |= from[i + k];
                    }
                    if ((all >> 24) == 255) {
                        for (int k = i; k < i + 8; ++k) {
                            to[k] = pixel(from[k]);
                        }
                    } else if ((any >> 24) != 0) {
                        for (int k = i; k < i + 8; ++k) {
                            to[k] = blendPlain(pixel(from[k]), to[k]);
                        }
                    }
                }
                for (; i < area.w; ++i) {
                    to[i] = blendPlain(pixel(from[i]), to[i]);
                }
            } else {
                for (int i = 0; i < area.w; ++i) {
                    to[i] = blendTinted(pixel(from[i]), to[i], tint);
                }
            }
        }
    }
};

// How a picture is copied: a rectangle of it over a box of the picture, turned about the box's
// centre and mirrored.
struct Copy {
    SDL_Rect from{0, 0, 0, 0};
    SDL_FRect box{0.0f, 0.0f, 0.0f, 0.0f};
    double angle = 0.0;
    int flip = 0;

    // Drawn turned or mirrored (SDL's turning copy); otherwise a plain, maybe scaled, copy.
    bool turning() const { return flip != 0 || angle != 0.0; }
};

}  // namespace

struct Renderer::Impl {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
    bool sized = false;
    bool fast = true;
    Color4B clearColor{0, 0, 0, 255};
    Target main;
    // The masks and layers of clip regions, by nesting depth.
    std::vector<std::unique_ptr<Target>> masks;
    std::vector<std::unique_ptr<Target>> layers;
    std::uint64_t frame = 0;
    bool drawn = false;
    DrawList frameList;

    // The pictures drawn, and those made from them at a drawn size or turn, for all targets.
    std::unordered_map<const Image*, Source> sources;
    std::unordered_map<PreparedKey, Prepared, PreparedKeyHash> prepared;
    std::size_t preparedPixels = 0;
    // Bytes let go since freed memory was last handed back to the system.
    std::size_t released = 0;
    // A picture turned for one frame only, and the picture it is turned from, its channels two
    // to a word.
    std::vector<std::uint32_t> scratch;
    std::vector<std::uint64_t> spread;
    // A picture at its size in 0xAARRGGBB, to be turned.
    std::vector<std::uint32_t> unturned;

    // The picture of the list's first commands while they stay the same (the table, the
    // lobby's backdrop): a frame starts from it and draws the rest.
    Target under;
    std::vector<DrawCommand> underList;
    bool underValid = false;

    // The list of the last picture and what it was drawn with, for renderChanges.
    std::vector<DrawCommand> last;
    bool lastValid = false;
    int lastWidth = 0;
    int lastHeight = 0;
    float lastScale = 0.0f;
    Color4B lastClear{0, 0, 0, 0};
    std::vector<PixelRect> changed;

    // For each CLIP_BEGIN, the index of its CLIP_CONTENT and of its CLIP_END.
    std::vector<std::size_t> contentOf;
    std::vector<std::size_t> endOf;
    const std::vector<DrawCommand>* commands = nullptr;

    Target* targetAt(std::vector<std::unique_ptr<Target>>& pool, std::size_t depth) {
        while (pool.size() <= depth) {
            pool.push_back(std::make_unique<Target>());
        }
        Target* target = pool[depth].get();
        target->lastUsed = frame;
        return target->make(width, height) ? target : nullptr;
    }

    bool matchClips() {
        const std::vector<DrawCommand>& list = *commands;
        contentOf.assign(list.size(), 0);
        endOf.assign(list.size(), 0);
        // Open regions: the CLIP_BEGIN index and whether its content has begun.
        std::vector<std::pair<std::size_t, bool>> open;
        for (std::size_t i = 0; i < list.size(); ++i) {
            switch (list[i].type) {
                case DrawCommand::Type::CLIP_BEGIN:
                    open.emplace_back(i, false);
                    break;
                case DrawCommand::Type::CLIP_CONTENT:
                    if (open.empty() || open.back().second) {
                        return false;
                    }
                    open.back().second = true;
                    contentOf[open.back().first] = i;
                    break;
                case DrawCommand::Type::CLIP_END:
                    if (open.empty() || !open.back().second) {
                        return false;
                    }
                    endOf[open.back().first] = i;
                    open.pop_back();
                    break;
                default:
                    break;
            }
        }
        return open.empty();
    }

    SDL_FPoint toPixels(const AffineTransform& t, float x, float y) const {
        const Vec2 world = t.apply(Vec2(x, y));
        return SDL_FPoint{world.x * scale, static_cast<float>(height) - world.y * scale};
    }

    // The pixels a shape may touch: its transformed rectangle's box with a margin (empty for a
    // clip marker).
    SDL_Rect boxOf(const DrawCommand& command) const {
        if (isMarker(command)) {
            return SDL_Rect{0, 0, 0, 0};
        }
        const Rect& r = command.rect;
        const float xs[4] = {r.getMinX(), r.getMaxX(), r.getMaxX(), r.getMinX()};
        const float ys[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
        float x0 = 0.0f;
        float x1 = 0.0f;
        float y0 = 0.0f;
        float y1 = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const SDL_FPoint p = toPixels(command.transform, xs[i], ys[i]);
            x0 = i == 0 ? p.x : std::min(x0, p.x);
            x1 = i == 0 ? p.x : std::max(x1, p.x);
            y0 = i == 0 ? p.y : std::min(y0, p.y);
            y1 = i == 0 ? p.y : std::max(y1, p.y);
        }
        // Far outside the picture, or not finite: the whole picture, which is always safe.
        const float limit = 4.0f * static_cast<float>(Image::kMaxSide);
        if (!(x0 > -limit && x1 < limit && y0 > -limit && y1 < limit)) {
            return SDL_Rect{-kBoxMargin, -kBoxMargin, width + 2 * kBoxMargin,
                            height + 2 * kBoxMargin};
        }
        const int left = static_cast<int>(std::floor(x0)) - kBoxMargin;
        const int top = static_cast<int>(std::floor(y0)) - kBoxMargin;
        const int right = static_cast<int>(std::ceil(x1)) + kBoxMargin;
        const int bottom = static_cast<int>(std::ceil(y1)) + kBoxMargin;
        return SDL_Rect{left, top, right - left, bottom - top};
    }

    // The box of every shape in [begin, end).
    SDL_Rect boxOf(std::size_t begin, std::size_t end) const {
        SDL_Rect box{0, 0, 0, 0};
        for (std::size_t i = begin; i < end; ++i) {
            box = unite(box, boxOf((*commands)[i]));
        }
        return box;
    }

    // ----- Pictures -----

    const Source* sourceFor(const std::shared_ptr<const Image>& image) {
        auto [it, added] = sources.try_emplace(image.get());
        Source& source = it->second;
        if (!added && source.image.lock() != image) {
            added = true;  // a picture gone, and a new one made where it lay
        }
        if (added) {
            source.image = image;
        }
        // Read each time: the pixels are read where the picture holds them, at its size now.
        source.width = image->getWidth();
        source.height = image->getHeight();
        source.lastUsed = frame;
        return &source;
    }

    // The rectangle `from` (w x h) of the picture, read in its decoded pixels.
    static PixelView viewOf(const Image& image, const Source& source, const SDL_Rect& from, int w,
                            int h) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.getData());
        return PixelView{pixels + static_cast<std::size_t>(from.y) * source.width + from.x, w, h,
                         source.width, true};
    }

    void forget(Prepared& entry) {
        preparedPixels -= entry.pixels.size();
        released += entry.pixels.capacity() * sizeof(std::uint32_t);
        entry.pixels = std::vector<std::uint32_t>();
        entry.width = 0;
        entry.height = 0;
        entry.made = false;
    }

    // The entry of a kept picture, new or found (a found one for a picture gone is made anew).
    Prepared& entryFor(const PreparedKey& key, const std::shared_ptr<const Image>& image) {
        auto [it, added] = prepared.try_emplace(key);
        Prepared& entry = it->second;
        if (!added && entry.image.lock() != image) {
            forget(entry);
            added = true;
        }
        if (added) {
            entry.image = image;
            entry.firstUsed = frame;
        }
        entry.lastUsed = frame;
        return entry;
    }

    // The rectangle `from` of the picture scaled to `w` x `h` as SDL's stretchers scale it
    // (SDL's renderer scales with them before it blends or turns); null when it cannot be.
    const Prepared* scaled(const std::shared_ptr<const Image>& image, const Source& source,
                           const SDL_Rect& from, int w, int h, bool smooth) {
        PreparedKey key;
        key.image = image.get();
        key.from = from;
        key.width = static_cast<float>(w);
        key.height = static_cast<float>(h);
        key.smooth = smooth;
        Prepared& entry = entryFor(key, image);
        if (entry.made) {
            return &entry;
        }
        // SDL's stretchers work on each byte of a pixel alike, so the decoded pixels are scaled
        // as they lie and the result turned into 0xAARRGGBB after.
        entry.pixels.assign(static_cast<std::size_t>(w) * h, 0);
        SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<unsigned char*>(image->getData()), source.width, source.height, 32,
            source.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(entry.pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
        bool done = false;
        if (in && out) {
            SDL_Rect to{0, 0, w, h};
            done = (smooth ? SDL_SoftStretchLinear(in, &from, out, &to)
                           : SDL_SoftStretch(in, &from, out, &to)) == 0;
        }
        SDL_FreeSurface(in);
        SDL_FreeSurface(out);
        if (!done) {
            logSdl("scaling a picture to " + std::to_string(w) + " x " + std::to_string(h));
            entry.pixels = std::vector<std::uint32_t>();
            return nullptr;
        }
        for (std::uint32_t& pixel : entry.pixels) {
            pixel = argbOf(pixel);
        }
        entry.width = w;
        entry.height = h;
        entry.made = true;
        preparedPixels += entry.pixels.size();
        return &entry;
    }

    // Cuts the turned picture to what is not wholly transparent into the entry.
    void keepTurned(const std::vector<std::uint32_t>& pixels, const TurnBox& box, Prepared& entry) {
        int x0 = box.width;
        int x1 = -1;
        int y0 = box.height;
        int y1 = -1;
        for (int y = 0; y < box.height; ++y) {
            const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * box.width;
            int first = 0;
            while (first < box.width && (row[first] >> 24) == 0) {
                ++first;
            }
            if (first == box.width) {
                continue;
            }
            int lastX = box.width - 1;
            while ((row[lastX] >> 24) == 0) {
                --lastX;
            }
            x0 = std::min(x0, first);
            x1 = std::max(x1, lastX);
            y0 = std::min(y0, y);
            y1 = y;
        }
        entry.made = true;
        if (x1 < x0) {
            return;  // nothing shows
        }
        entry.width = x1 - x0 + 1;
        entry.height = y1 - y0 + 1;
        entry.dx = box.x + x0;
        entry.dy = box.y + y0;
        entry.pixels.resize(static_cast<std::size_t>(entry.width) * entry.height);
        for (int y = 0; y < entry.height; ++y) {
            std::copy_n(pixels.data() + static_cast<std::size_t>(y0 + y) * box.width + x0,
                        entry.width,
                        entry.pixels.data() + static_cast<std::size_t>(y) * entry.width);
        }
        preparedPixels += entry.pixels.size();
    }

    // A picture copied as SDL's renderer copies it, from pictures made and kept here. False
    // when SDL draws it itself (a plain copy scaled to the nearest pixel, which SDL samples
    // its own way, or a picture that cannot be made).
    bool copyKept(Target& target, const DrawCommand& command, const Copy& copy, const Tint& tint,
                  const SDL_Rect& clip, const SDL_Rect& footprint) {
        const auto w = static_cast<int>(copy.box.w);
        const auto h = static_cast<int>(copy.box.h);
        const auto x = static_cast<int>(copy.box.x);
        const auto y = static_cast<int>(copy.box.y);
        const bool scaling = w != copy.from.w || h != copy.from.h;
        if (!copy.turning() && scaling && !command.smooth) {
            return false;
        }
        if (!copy.turning()) {
            const Source* source = sourceFor(command.image);
            PixelView view = viewOf(*command.image, *source, copy.from, w, h);
            if (scaling) {
                const Prepared* made =
                    scaled(command.image, *source, copy.from, w, h, command.smooth);
                if (!made) {
                    return false;
                }
                view = made->view();
            }
            target.blend(view, x, y, tint, clip);
            return true;
        }
        PreparedKey key;
        key.image = command.image.get();
        key.from = copy.from;
        key.width = copy.box.w;
        key.height = copy.box.h;
        key.angle = copy.angle;
        key.flip = copy.flip;
        key.smooth = command.smooth;
        key.turned = true;
        const auto found = prepared.find(key);
        if (found != prepared.end() && found->second.made &&
            found->second.image.lock() == command.image) {
            Prepared& entry = found->second;
            entry.lastUsed = frame;
            if (!entry.pixels.empty()) {
                target.blend(entry.view(), x + entry.dx, y + entry.dy, tint, clip);
            }
            return true;
        }
        // Turned from the picture scaled to the box (or from the picture itself at its size).
        const Source* source = sourceFor(command.image);
        PixelView view = viewOf(*command.image, *source, copy.from, w, h);
        if (scaling) {
            const Prepared* made = scaled(command.image, *source, copy.from, w, h, command.smooth);
            if (!made) {
                return false;
            }
            view = made->view();
        } else {
            // The turns read 0xAARRGGBB pixels.
            copyArgb(view, unturned);
            view = PixelView{unturned.data(), w, h, w};
        }
        const double centreX = copy.box.w / 2.0f;
        const double centreY = copy.box.h / 2.0f;
        const TurnBox box = turnBox(w, h, copy.angle, centreX, centreY);
        if (box.width < 1 || box.height < 1) {
            return true;
        }
        scratch.assign(static_cast<std::size_t>(box.width) * box.height, 0);
        const bool mirrorX = (copy.flip & SDL_FLIP_HORIZONTAL) != 0;
        const bool mirrorY = (copy.flip & SDL_FLIP_VERTICAL) != 0;
        if (box.quarters >= 0) {
            turnQuarters(view, box, mirrorX, mirrorY, scratch.data());
        } else if (!command.smooth) {
            turnNearest(view, box, mirrorX, mirrorY, centreX, centreY, scratch.data());
        } else {
            spread.resize(static_cast<std::size_t>(w) * h * 2);
            for (int row = 0; row < h; ++row) {
                const std::uint32_t* from = view.data + static_cast<std::size_t>(row) * view.pitch;
                std::uint64_t* to = spread.data() + static_cast<std::size_t>(row) * w * 2;
                for (int i = 0; i < w; ++i) {
                    to[2 * i] = blueRed(from[i]);
                    to[2 * i + 1] = greenAlpha(from[i]);
                }
            }
            auto turn = mirrorX
                            ? (mirrorY ? &turnSmoothly<true, true> : &turnSmoothly<true, false>)
                            : (mirrorY ? &turnSmoothly<false, true> : &turnSmoothly<false, false>);
            turn(spread, w, h, box, centreX, centreY, scratch.data());
        }
        // Kept from its second frame on, or at once when it is clipped (it is then likely to
        // stay partly hidden a while).
        Prepared& entry = entryFor(key, command.image);
        if (entry.firstUsed != frame || !contains(clip, footprint)) {
            keepTurned(scratch, box, entry);
            if (!entry.pixels.empty()) {
                target.blend(entry.view(), x + entry.dx, y + entry.dy, tint, clip);
            }
            return true;
        }
        target.blend(PixelView{scratch.data(), box.width, box.height, box.width}, x + box.x,
                     y + box.y, tint, clip);
        return true;
    }

    // A copy straight from the picture's upload by SDL's renderer.
    void copyUpload(Target& target, const DrawCommand& command, const Copy& copy,
                    const SDL_Color& color) {
        SDL_Texture* texture = target.textureFor(command.image, frame);
        if (!texture) {
            return;
        }
        SDL_SetTextureScaleMode(texture,
                                command.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyExF(target.renderer, texture, &copy.from, &copy.box, copy.angle, nullptr,
                          static_cast<SDL_RendererFlip>(copy.flip));
    }

    void drawCopy(Target& target, const DrawCommand& command, Copy copy, const SDL_Color& color,
                  const SDL_Rect& clip) {
        if (!fast) {
            copyUpload(target, command, copy, color);
            return;
        }
        // SDL's renderer takes only the part of the rectangle inside the picture.
        const SDL_Rect image{0, 0, command.image->getWidth(), command.image->getHeight()};
        if (!SDL_IntersectRect(&copy.from, &image, &copy.from)) {
            return;
        }
        if (static_cast<int>(copy.box.w) < 1 || static_cast<int>(copy.box.h) < 1) {
            return;  // less than a pixel: SDL draws nothing
        }
        const SDL_Rect footprint = boxOf(command);
        if (!SDL_HasIntersection(&footprint, &clip)) {
            return;
        }
        const Tint tint{color.r, color.g, color.b, color.a};
        if (!copyKept(target, command, copy, tint, clip, footprint)) {
            copyUpload(target, command, copy, color);
        }
    }

    // Lets go of the pictures gone, of those made for one frame only, and of those made at a
    // drawn size or turn that were not drawn for a while (a frame drawn in part draws only what
    // changed: one still shown is made again when it is drawn again); over the budget, of all
    // but this frame's. What is kept of the pictures themselves goes after a frame drawn whole
    // (which draws every picture shown) that did not draw them for a while.
    void sweepPictures(bool whole) {
        for (auto it = sources.begin(); it != sources.end();) {
            if (it->second.image.expired() ||
                (whole && frame - it->second.lastUsed > kKeepFrames)) {
                it = sources.erase(it);
            } else {
                ++it;
            }
        }
        // Over the budget, those made for one frame go first, then the others not drawn now.
        for (int pass = 0; pass < 3; ++pass) {
            if (pass > 0 && preparedPixels <= kMostPreparedPixels) {
                break;
            }
            for (auto it = prepared.begin(); it != prepared.end();) {
                Prepared& entry = it->second;
                const bool once = entry.lastUsed == entry.firstUsed;
                const std::uint64_t unused = frame - entry.lastUsed;
                const bool drop = pass == 0 ? entry.image.expired() ||
                                                  (once && unused > (entry.made ? kKeepOnce : 1)) ||
                                                  unused > kKeepFrames
                                            : unused > 0 && (once || pass == 2);
                if (drop) {
                    forget(entry);
                    it = prepared.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    // One picture, text or rectangle. In a stencil taken whole (`solid`) every shape is drawn
    // opaque, its picture ignored.
    //
    // A picture whose transform keeps right angles (moved, scaled, turned, mirrored, but not
    // skewed) is copied as a rectangle, turned about its centre where it is turned, which SDL
    // samples exactly; a skewed one is drawn as two triangles, which SDL's software renderer
    // samples up to a texel off. The triangles go one at a time: a pair forming an upright
    // rectangle would be taken for a plain copy, losing a picture's quarter turn.
    void drawShape(Target& target, const DrawCommand& command, bool solid, const SDL_Rect& clip) {
        const Rect& r = command.rect;
        if (!(r.size.width > 0.0f) || !(r.size.height > 0.0f)) {
            return;
        }
        if (!solid && command.color.a == 0) {
            return;
        }
        const SDL_Color color =
            solid ? SDL_Color{255, 255, 255, 255}
                  : SDL_Color{command.color.r, command.color.g, command.color.b, command.color.a};
        const bool textured = !solid && command.type != DrawCommand::Type::RECT;
        if (textured && (!command.image || command.image->isEmpty())) {
            return;
        }
        const bool quad = command.type == DrawCommand::Type::QUAD;
        const bool turned = textured && quad && command.rotated;
        const auto imageWidth = textured ? static_cast<float>(command.image->getWidth()) : 1.0f;
        const auto imageHeight = textured ? static_cast<float>(command.image->getHeight()) : 1.0f;
        const Rect source = quad ? command.source : Rect(0.0f, 0.0f, imageWidth, imageHeight);
        const AffineTransform& t = command.transform;
        Copy copy;
        copy.from = SDL_Rect{static_cast<int>(std::lround(source.getMinX())),
                             static_cast<int>(std::lround(source.getMinY())),
                             static_cast<int>(std::lround(source.size.width)),
                             static_cast<int>(std::lround(source.size.height))};

        if (axisAligned(t) && !turned) {
            const SDL_FPoint a = toPixels(t, r.getMinX(), r.getMinY());
            const SDL_FPoint b = toPixels(t, r.getMaxX(), r.getMaxY());
            copy.box = SDL_FRect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                 std::abs(b.y - a.y)};
            if (!textured) {
                if (fast) {
                    target.fill(copy.box, color, clip);
                    return;
                }
                SDL_SetRenderDrawColor(target.renderer, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(target.renderer, &copy.box);
                return;
            }
            // Mirrored by the transform (a negative scale) or by the frame.
            const bool mirrorX = (t.a < 0.0f) != (quad && command.flippedX);
            const bool mirrorY = (t.d < 0.0f) != (quad && command.flippedY);
            copy.flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
            drawCopy(target, command, copy, color, clip);
            return;
        }

        const float scaleX = std::hypot(t.a, t.b);
        const float scaleY = std::hypot(t.c, t.d);
        if (!(scaleX > 0.0f) || !(scaleY > 0.0f)) {
            return;  // collapsed to a line or a point
        }
        if (textured && std::abs(t.a * t.c + t.b * t.d) <= 1e-4f * scaleX * scaleY) {
            // The node's x axis turned by `angle` (counter-clockwise in the world, so clockwise
            // as SDL counts on the screen); a reflection mirrors the picture's y axis.
            double angle = -std::atan2(t.b, t.a) * 180.0 / std::numbers::pi;
            const double quarters = std::round(angle / 90.0);
            if (std::abs(angle - quarters * 90.0) < 1e-3) {
                angle = quarters * 90.0;
            }
            const bool mirrorX = quad && command.flippedX;
            const bool mirrorY = (quad && command.flippedY) != (t.a * t.d - t.b * t.c < 0.0f);
            const SDL_FPoint centre = toPixels(t, r.getMidX(), r.getMidY());
            const float width = r.size.width * scaleX * scale;
            const float height = r.size.height * scaleY * scale;
            if (turned) {
                // Stored turned a quarter clockwise: copied as stored, then turned back; the
                // picture's x axis is the stored rectangle's y axis.
                copy.box =
                    SDL_FRect{centre.x - height * 0.5f, centre.y - width * 0.5f, height, width};
                angle -= 90.0;
                copy.flip = (mirrorX ? SDL_FLIP_VERTICAL : 0) | (mirrorY ? SDL_FLIP_HORIZONTAL : 0);
            } else {
                copy.box =
                    SDL_FRect{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
                copy.flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
            }
            // SDL copies a picture turned by whole turns and not mirrored as a plain copy.
            copy.angle =
                copy.flip == 0 && static_cast<int>(angle / 360) == angle / 360 ? 0.0 : angle;
            drawCopy(target, command, copy, color, clip);
            return;
        }

        SDL_Texture* texture = nullptr;
        if (textured) {
            texture = target.textureFor(command.image, frame);
            if (!texture) {
                return;
            }
            SDL_SetTextureScaleMode(texture,
                                    command.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
        }
        // Corners: lower left, lower right, upper right, upper left of the node-space rectangle;
        // (u, v) the same corners of the picture as shown, x right and y down from its top left.
        const float xs[4] = {r.getMinX(), r.getMaxX(), r.getMaxX(), r.getMinX()};
        const float ys[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
        const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float vs[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i].position = toPixels(t, xs[i], ys[i]);
            vertices[i].color = color;
            vertices[i].tex_coord = SDL_FPoint{0.0f, 0.0f};
            if (!textured) {
                continue;
            }
            const float u = quad && command.flippedX ? 1.0f - us[i] : us[i];
            const float v = quad && command.flippedY ? 1.0f - vs[i] : vs[i];
            float tx;
            float ty;
            if (quad && command.rotated) {
                // Stored turned a quarter clockwise: the picture's top edge runs down the
                // stored rectangle's right edge.
                tx = source.getMinX() + (1.0f - v) * source.size.width;
                ty = source.getMinY() + u * source.size.height;
            } else {
                tx = source.getMinX() + u * source.size.width;
                ty = source.getMinY() + v * source.size.height;
            }
            vertices[i].tex_coord = SDL_FPoint{tx / imageWidth, ty / imageHeight};
        }
        const SDL_Vertex first[3] = {vertices[0], vertices[1], vertices[2]};
        const SDL_Vertex second[3] = {vertices[0], vertices[2], vertices[3]};
        SDL_RenderGeometry(target.renderer, texture, first, 3, nullptr, 0);
        SDL_RenderGeometry(target.renderer, texture, second, 3, nullptr, 0);
    }

    // A stencil of one opaque rectangle not turned, not inverted: a plain clip rectangle.
    bool isClipRectangle(std::size_t begin) const {
        const std::vector<DrawCommand>& list = *commands;
        const DrawCommand& clip = list[begin];
        if (clip.inverted || contentOf[begin] != begin + 2) {
            return false;
        }
        const DrawCommand& stencil = list[begin + 1];
        return stencil.type == DrawCommand::Type::RECT && axisAligned(stencil.transform) &&
               (clip.alphaThreshold >= 1.0f ||
                static_cast<float>(stencil.color.a) > clip.alphaThreshold * 255.0f);
    }

    SDL_Rect pixelRect(const DrawCommand& command) const {
        const SDL_FPoint a =
            toPixels(command.transform, command.rect.getMinX(), command.rect.getMinY());
        const SDL_FPoint b =
            toPixels(command.transform, command.rect.getMaxX(), command.rect.getMaxY());
        const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
        const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
        const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
        const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
        return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }

    void clearRegion(Target& target, const SDL_Rect& region, const Color4B& color) {
        SDL_RenderSetClipRect(target.renderer, nullptr);
        SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target.renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(target.renderer, &region);
        SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(target.renderer, &region);
    }

    // Draws the commands [begin, end) into the target, within the clip rectangle.
    void drawRange(Target& target, std::size_t begin, std::size_t end, std::size_t depth,
                   const SDL_Rect& clip, bool solid) {
        const std::vector<DrawCommand>& list = *commands;
        for (std::size_t i = begin; i < end; ++i) {
            const DrawCommand& command = list[i];
            if (command.type != DrawCommand::Type::CLIP_BEGIN) {
                drawShape(target, command, solid, clip);
                continue;
            }
            const std::size_t content = contentOf[i];
            const std::size_t last = endOf[i];
            if (isClipRectangle(i)) {
                const SDL_Rect inner = intersect(clip, pixelRect(list[i + 1]));
                if (inner.w > 0 && inner.h > 0) {
                    SDL_RenderSetClipRect(target.renderer, &inner);
                    drawRange(target, content + 1, last, depth, inner, solid);
                    SDL_RenderSetClipRect(target.renderer, &clip);
                }
            } else {
                drawClipped(target, i, depth, clip, solid);
            }
            i = last;
        }
    }

    void drawClipped(Target& target, std::size_t begin, std::size_t depth, const SDL_Rect& within,
                     bool solid) {
        const DrawCommand& command = (*commands)[begin];
        const std::size_t content = contentOf[begin];
        const std::size_t end = endOf[begin];
        SDL_Rect clip = within;
        if (fast) {
            // Only where the content is drawn (and, not inverted, where the stencil is) can the
            // region show anything.
            clip = intersect(clip, boxOf(content + 1, end));
            if (!command.inverted) {
                clip = intersect(clip, boxOf(begin + 1, content));
            }
        }
        if (clip.w <= 0 || clip.h <= 0) {
            return;
        }
        Target* mask = targetAt(masks, depth);
        Target* layer = targetAt(layers, depth);
        if (!mask || !layer) {
            return;
        }
        const bool whole = command.alphaThreshold >= 1.0f;
        clearRegion(*mask, clip, Color4B(0, 0, 0, 0));
        drawRange(*mask, begin + 1, content, depth + 1, clip, solid || whole);
        clearRegion(*layer, clip, Color4B(0, 0, 0, 0));
        drawRange(*layer, content + 1, end, depth + 1, clip, solid);
        SDL_RenderFlush(mask->renderer);
        SDL_RenderFlush(layer->renderer);
        SDL_RenderFlush(target.renderer);
        // The layer holds its colours multiplied by their alpha (drawn over transparent black),
        // so it is laid over the target as such. Nothing else in SDL tests the stencil's alpha.
        const float threshold = whole ? 0.0f : std::max(0.0f, command.alphaThreshold) * 255.0f;
        for (int y = clip.y; y < clip.y + clip.h; ++y) {
            const std::uint32_t* maskRow = mask->row(y);
            const std::uint32_t* layerRow = layer->row(y);
            std::uint32_t* out = target.row(y);
            for (int x = clip.x; x < clip.x + clip.w; ++x) {
                const bool inside = static_cast<float>(maskRow[x] >> 24) > threshold;
                if (inside == command.inverted) {
                    continue;
                }
                const std::uint32_t src = layerRow[x];
                const std::uint32_t alpha = src >> 24;
                if (alpha == 0) {
                    continue;
                }
                if (alpha == 255) {
                    out[x] = src;
                    continue;
                }
                const std::uint32_t dst = out[x];
                const std::uint32_t keep = 255 - alpha;
                std::uint32_t result = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const std::uint32_t s = (src >> shift) & 0xFF;
                    const std::uint32_t d = (dst >> shift) & 0xFF;
                    const std::uint32_t c =
                        std::min<std::uint32_t>(255, s + (d * keep + 127) / 255);
                    result |= c << shift;
                }
                out[x] = result;
            }
        }
    }

    // Whether the last picture was drawn as a picture now would be (its size, scale and clear
    // colour), from a list whose clip regions nest.
    bool lastFits() const {
        return drawn && lastValid && lastWidth == width && lastHeight == height &&
               lastScale == scale && lastClear == clearColor;
    }

    // Keeps the picture of the first commands the list shares with the last one (up to a
    // point where no clip region is open), drawing what it lacks.
    void keepUnder() {
        const std::vector<DrawCommand>& now = *commands;
        std::size_t shared = 0;
        if (lastFits()) {
            const std::size_t most = std::min(now.size(), last.size());
            while (shared < most && sameCommand(now[shared], last[shared])) {
                ++shared;
            }
        }
        std::size_t upTo = 0;
        int depth = 0;
        for (std::size_t i = 0; i < shared; ++i) {
            if (now[i].type == DrawCommand::Type::CLIP_BEGIN) {
                ++depth;
            } else if (now[i].type == DrawCommand::Type::CLIP_END) {
                --depth;
            }
            if (depth == 0) {
                upTo = i + 1;
            }
        }
        if (underValid) {
            underValid = lastFits() && underList.size() <= now.size() &&
                         std::equal(underList.begin(), underList.end(), now.begin(), sameCommand);
        }
        if (!underValid) {
            underList.clear();  // and the pictures it held
        }
        const SDL_Rect whole{0, 0, width, height};
        if (!underValid) {
            if (upTo == 0 || !under.make(width, height)) {
                return;
            }
            clearRegion(under, whole, clearColor);
        } else if (upTo <= underList.size()) {
            return;
        }
        SDL_RenderSetClipRect(under.renderer, &whole);
        drawRange(under, underList.size(), upTo, 0, whole, false);
        SDL_RenderFlush(under.renderer);
        underList.assign(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(upTo));
        underValid = true;
    }

    // Starts a rectangle of the main picture from the kept first commands' picture.
    void copyUnder(const SDL_Rect& region) {
        SDL_RenderFlush(main.renderer);
        const SDL_Rect area = intersect(region, SDL_Rect{0, 0, width, height});
        for (int y = area.y; y < area.y + area.h; ++y) {
            std::copy_n(under.row(y) + area.x, area.w, main.row(y) + area.x);
        }
        SDL_RenderSetClipRect(main.renderer, &region);
    }

    // Draws the list within the rectangles of the main picture (cleared first).
    bool draw(const DrawList& list, const std::vector<PixelRect>& rects) {
        ++frame;
        drawn = true;
        commands = &list.getCommands();
        const bool nested = matchClips();
        if (!nested) {
            logMedia("renderer: the draw list's clip regions do not nest; the frame is left empty");
            underValid = false;
            underList.clear();
        } else if (fast) {
            keepUnder();
        }
        for (const PixelRect& rect : rects) {
            const SDL_Rect region{rect.x, rect.y, rect.width, rect.height};
            if (nested && underValid) {
                copyUnder(region);
                drawRange(main, underList.size(), list.size(), 0, region, false);
                continue;
            }
            clearRegion(main, region, clearColor);
            if (nested) {
                drawRange(main, 0, list.size(), 0, region, false);
            }
        }
        SDL_RenderFlush(main.renderer);
        commands = nullptr;
        // The list kept (its pictures with it) before the sweep lets go of those no longer drawn.
        last = list.getCommands();
        const bool whole = rects.size() == 1 && rects[0] == PixelRect{0, 0, width, height};
        if (whole) {
            main.sweep(frame);
            under.sweep(frame);
            for (auto* pool : {&masks, &layers}) {
                for (auto& target : *pool) {
                    target->sweep(frame);
                }
            }
        }
        // A clip region's mask and layer (each a whole picture) go when no region was drawn
        // for a while (an idle lobby draws again only around its glowing button); the next
        // region makes them anew.
        for (auto* pool : {&masks, &layers}) {
            for (auto& target : *pool) {
                if (target->surface && frame - target->lastUsed > kKeepFrames) {
                    released += static_cast<std::size_t>(target->surface->pitch) *
                                static_cast<std::size_t>(target->surface->h);
                    target->destroy();
                }
            }
        }

        sweepPictures(whole);
        if (released >= kReturnedBytes) {
            returnFreedMemory();
            released = 0;
        }
        lastValid = nested;
        lastWidth = width;
        lastHeight = height;
        lastScale = scale;
        lastClear = clearColor;
        return nested;
    }

    // The rectangles where `now` may draw differently from the last list; false when all of
    // the picture may.
    bool findChanges(const std::vector<DrawCommand>& now) {
        changed.clear();
        const std::vector<DrawCommand>& old = last;
        const SDL_Rect whole{0, 0, width, height};
        auto mark = [&](const DrawCommand& command) {
            const SDL_Rect box = intersect(whole, boxOf(command));
            if (!isEmpty(box)) {
                changed.push_back(PixelRect{box.x, box.y, box.w, box.h});
            }
        };
        if (old.size() == now.size()) {
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (sameCommand(old[i], now[i])) {
                    continue;
                }
                if (isMarker(old[i]) || isMarker(now[i])) {
                    return false;
                }
                mark(old[i]);
                mark(now[i]);
            }
        } else {
            // What lies between the same first and the same last commands changed.
            const std::size_t shorter = std::min(old.size(), now.size());
            std::size_t head = 0;
            while (head < shorter && sameCommand(old[head], now[head])) {
                ++head;
            }
            std::size_t tail = 0;
            while (tail < shorter - head &&
                   sameCommand(old[old.size() - 1 - tail], now[now.size() - 1 - tail])) {
                ++tail;
            }
            if (!balanced(old, head, old.size() - tail) ||
                !balanced(now, head, now.size() - tail)) {
                return false;
            }
            for (std::size_t i = head; i < old.size() - tail; ++i) {
                mark(old[i]);
            }
            for (std::size_t i = head; i < now.size() - tail; ++i) {
                mark(now[i]);
            }
        }
        mergeChanges();
        return true;
    }

    // Merges overlapping rectangles, and all of them into one when there are many.
    void mergeChanges() {
        std::vector<SDL_Rect> rects;
        rects.reserve(changed.size());
        for (const PixelRect& r : changed) {
            rects.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        }
        bool merged = true;
        while (merged) {
            merged = false;
            for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    if (SDL_HasIntersection(&rects[i], &rects[j])) {
                        rects[i] = unite(rects[i], rects[j]);
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                        break;
                    }
                }
            }
        }
        if (rects.size() > kMostChangedRects) {
            SDL_Rect all{0, 0, 0, 0};
            for (const SDL_Rect& r : rects) {
                all = unite(all, r);
            }
            rects.assign(1, all);
        }
        changed.clear();
        for (const SDL_Rect& r : rects) {
            changed.push_back(PixelRect{r.x, r.y, r.w, r.h});
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

bool Renderer::setOutputSize(int width, int height, float scale) {
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide ||
        !(scale > 0.0f) || !std::isfinite(scale)) {
        return false;
    }
    impl_->width = width;
    impl_->height = height;
    impl_->scale = scale;
    impl_->sized = true;
    return true;
}

int Renderer::getWidth() const {
    return impl_->width;
}

int Renderer::getHeight() const {
    return impl_->height;
}

float Renderer::getScale() const {
    return impl_->scale;
}

void Renderer::setClearColor(const Color4B& color) {
    impl_->clearColor = color;
}

void Renderer::setFastPaths(bool enabled) {
    Impl& d = *impl_;
    d.fast = enabled;
    d.lastValid = false;
    d.underValid = false;
    d.underList.clear();
    if (!enabled) {
        d.sources.clear();
        d.prepared.clear();
        d.preparedPixels = 0;
    }
}

bool Renderer::render(const DrawList& list) {
    Impl& d = *impl_;
    if (!d.sized || !d.main.make(d.width, d.height)) {
        return false;
    }
    return d.draw(list, {PixelRect{0, 0, d.width, d.height}});
}

const std::vector<Renderer::PixelRect>& Renderer::renderChanges(const DrawList& list) {
    Impl& d = *impl_;
    if (!d.sized || !d.main.make(d.width, d.height)) {
        d.changed.clear();
        return d.changed;
    }
    // Without the fast paths a clipped picture may be sampled differently: all is drawn.
    if (!d.fast || !d.lastFits() || !d.findChanges(list.getCommands())) {
        d.changed.assign(1, PixelRect{0, 0, d.width, d.height});
    }
    if (!d.changed.empty()) {
        // A copy: drawing replaces the last list the rectangles were found against.
        const std::vector<PixelRect> rects = d.changed;
        d.draw(list, rects);
    }
    return d.changed;
}

bool Renderer::renderFrame() {
    Director* director = Director::getInstance();
    if (!impl_->sized) {
        const Size window = director->getWinSize();
        if (!setOutputSize(static_cast<int>(std::lround(window.width)),
                           static_cast<int>(std::lround(window.height)))) {
            return false;
        }
    }
    director->drawScene(impl_->frameList);
    return render(impl_->frameList);
}

const std::vector<Renderer::PixelRect>& Renderer::renderFrameChanges() {
    Director* director = Director::getInstance();
    if (!impl_->sized) {
        const Size window = director->getWinSize();
        setOutputSize(static_cast<int>(std::lround(window.width)),
                      static_cast<int>(std::lround(window.height)));
    }
    director->drawScene(impl_->frameList);
    return renderChanges(impl_->frameList);
}

Image Renderer::captureFrame() {
    renderFrame();
    return toImage();
}

const std::uint32_t* Renderer::getPixels() const {
    if (!impl_->drawn || !impl_->main.surface) {
        return nullptr;
    }
    return static_cast<const std::uint32_t*>(impl_->main.surface->pixels);
}

int Renderer::getPitch() const {
    return impl_->main.surface ? impl_->main.surface->pitch : 0;
}

Image Renderer::toImage() const {
    Image image;
    const std::uint32_t* pixels = getPixels();
    if (!pixels) {
        return image;
    }
    const int width = impl_->main.surface->w;
    const int height = impl_->main.surface->h;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels, getPitch(),
                      SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    image.initWithRawData(rgba.data(), rgba.size(), width, height);
    return image;
}

std::size_t Renderer::getTextureCount() const {
    // A picture counts once, whether SDL's renderer or this one draws it.
    std::vector<const Image*> pictures;
    for (const auto& [image, upload] : impl_->main.uploads) {
        pictures.push_back(image);
    }
    for (const auto& [image, source] : impl_->sources) {
        pictures.push_back(image);
    }
    std::sort(pictures.begin(), pictures.end());
    return static_cast<std::size_t>(std::unique(pictures.begin(), pictures.end()) -
                                    pictures.begin());
}

std::size_t Renderer::getPreparedBytes() const {
    return impl_->preparedPixels * sizeof(std::uint32_t);
}

std::size_t Renderer::getPreparedCount() const {
    std::size_t count = 0;
    for (const auto& [key, entry] : impl_->prepared) {
        count += entry.made ? 1 : 0;
    }
    return count;
}

}  // namespace eng
