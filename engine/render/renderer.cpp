#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/media/image.h"
#include "engine/media/media_log.h"

namespace eng {

namespace {

// Frames a picture stays uploaded after it was last drawn.
constexpr std::uint64_t kKeepFrames = 120;

void logSdl(const std::string& what) {
    logMedia("renderer: " + what + " failed: " + SDL_GetError());
}

// One picture being drawn into: a surface and the software renderer drawing on it, with the
// pictures uploaded to that renderer.
struct Target {
    struct Upload {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<const Image*, Upload> uploads;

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
};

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

}  // namespace

struct Renderer::Impl {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
    bool sized = false;
    Color4B clearColor{0, 0, 0, 255};
    Target main;
    // The masks and layers of clip regions, by nesting depth.
    std::vector<std::unique_ptr<Target>> masks;
    std::vector<std::unique_ptr<Target>> layers;
    std::uint64_t frame = 0;
    bool drawn = false;
    DrawList frameList;

    // For each CLIP_BEGIN, the index of its CLIP_CONTENT and of its CLIP_END.
    std::vector<std::size_t> contentOf;
    std::vector<std::size_t> endOf;
    const std::vector<DrawCommand>* commands = nullptr;

    Target* targetAt(std::vector<std::unique_ptr<Target>>& pool, std::size_t depth) {
        while (pool.size() <= depth) {
            pool.push_back(std::make_unique<Target>());
        }
        Target* target = pool[depth].get();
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

    // One picture, text or rectangle. In a stencil taken whole (`solid`) every shape is drawn
    // opaque, its picture ignored.
    //
    // A picture whose transform keeps right angles (moved, scaled, turned, mirrored, but not
    // skewed) is copied as a rectangle, turned about its centre where it is turned, which SDL
    // samples exactly; a skewed one is drawn as two triangles, which SDL's software renderer
    // samples up to a texel off. The triangles go one at a time: a pair forming an upright
    // rectangle would be taken for a plain copy, losing a picture's quarter turn.
    void drawShape(Target& target, const DrawCommand& command, bool solid) {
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
        SDL_Texture* texture = nullptr;
        if (textured) {
            if (!command.image || command.image->isEmpty()) {
                return;
            }
            texture = target.textureFor(command.image, frame);
            if (!texture) {
                return;
            }
            SDL_SetTextureScaleMode(texture,
                                    command.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
        }
        const bool quad = command.type == DrawCommand::Type::QUAD;
        const bool turned = textured && quad && command.rotated;
        const auto imageWidth = textured ? static_cast<float>(command.image->getWidth()) : 1.0f;
        const auto imageHeight = textured ? static_cast<float>(command.image->getHeight()) : 1.0f;
        const Rect source = quad ? command.source : Rect(0.0f, 0.0f, imageWidth, imageHeight);
        const AffineTransform& t = command.transform;
        const SDL_Rect from{static_cast<int>(std::lround(source.getMinX())),
                            static_cast<int>(std::lround(source.getMinY())),
                            static_cast<int>(std::lround(source.size.width)),
                            static_cast<int>(std::lround(source.size.height))};

        if (axisAligned(t) && !turned) {
            const SDL_FPoint a = toPixels(t, r.getMinX(), r.getMinY());
            const SDL_FPoint b = toPixels(t, r.getMaxX(), r.getMaxY());
            const SDL_FRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                std::abs(b.y - a.y)};
            if (!textured) {
                SDL_SetRenderDrawColor(target.renderer, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(target.renderer, &box);
                return;
            }
            // Mirrored by the transform (a negative scale) or by the frame.
            const bool mirrorX = (t.a < 0.0f) != (quad && command.flippedX);
            const bool mirrorY = (t.d < 0.0f) != (quad && command.flippedY);
            const auto flip = static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                                            (mirrorY ? SDL_FLIP_VERTICAL : 0));
            SDL_RenderCopyExF(target.renderer, texture, &from, &box, 0.0, nullptr, flip);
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
            double angle = -std::atan2(t.b, t.a) * 180.0 / 3.14159265358979323846;
            const double quarters = std::round(angle / 90.0);
            if (std::abs(angle - quarters * 90.0) < 1e-3) {
                angle = quarters * 90.0;
            }
            const bool mirrorX = quad && command.flippedX;
            const bool mirrorY = (quad && command.flippedY) != (t.a * t.d - t.b * t.c < 0.0f);
            const SDL_FPoint centre = toPixels(t, r.getMidX(), r.getMidY());
            const float width = r.size.width * scaleX * scale;
            const float height = r.size.height * scaleY * scale;
            int flip = 0;
            SDL_FRect box;
            if (turned) {
                // Stored turned a quarter clockwise: copied as stored, then turned back; the
                // picture's x axis is the stored rectangle's y axis.
                box = SDL_FRect{centre.x - height * 0.5f, centre.y - width * 0.5f, height, width};
                angle -= 90.0;
                flip = (mirrorX ? SDL_FLIP_VERTICAL : 0) | (mirrorY ? SDL_FLIP_HORIZONTAL : 0);
            } else {
                box = SDL_FRect{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
                flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
            }
            SDL_RenderCopyExF(target.renderer, texture, &from, &box, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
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
                drawShape(target, command, solid);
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

    void drawClipped(Target& target, std::size_t begin, std::size_t depth, const SDL_Rect& clip,
                     bool solid) {
        if (clip.w <= 0 || clip.h <= 0) {
            return;
        }
        const DrawCommand& command = (*commands)[begin];
        Target* mask = targetAt(masks, depth);
        Target* layer = targetAt(layers, depth);
        if (!mask || !layer) {
            return;
        }
        const bool whole = command.alphaThreshold >= 1.0f;
        clearRegion(*mask, clip, Color4B(0, 0, 0, 0));
        drawRange(*mask, begin + 1, contentOf[begin], depth + 1, clip, solid || whole);
        clearRegion(*layer, clip, Color4B(0, 0, 0, 0));
        drawRange(*layer, contentOf[begin] + 1, endOf[begin], depth + 1, clip, solid);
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

bool Renderer::render(const DrawList& list) {
    Impl& d = *impl_;
    if (!d.sized || !d.main.make(d.width, d.height)) {
        return false;
    }
    ++d.frame;
    const SDL_Rect whole{0, 0, d.width, d.height};
    d.clearRegion(d.main, whole, d.clearColor);
    d.drawn = true;
    d.commands = &list.getCommands();
    const bool nested = d.matchClips();
    if (!nested) {
        logMedia("renderer: the draw list's clip regions do not nest; the frame is left empty");
    } else {
        d.drawRange(d.main, 0, list.size(), 0, whole, false);
    }
    SDL_RenderFlush(d.main.renderer);
    d.commands = nullptr;
    d.main.sweep(d.frame);
    for (auto* pool : {&d.masks, &d.layers}) {
        for (auto& target : *pool) {
            target->sweep(d.frame);
        }
    }
    return nested;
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
    return impl_->main.uploads.size();
}

}  // namespace eng
