/*
 * Builds the flat command sequence of a frame. The root's visit calls back into the add and clip
 * methods here, which append one command per call, so the order of calls is the drawing order that
 * a renderer must follow.
 */
#include "engine/draw_list.h"

#include <utility>

#include "engine/node.h"

namespace eng {

void DrawList::addTree(const Node* root) {
    if (root) {
        root->visit(*this, AffineTransform());
    }
}

// The returned reference holds only until the next append, since growing the vector may move its
// commands; callers fill it in at once.
DrawCommand& DrawList::append(DrawCommand::Type type) {
    DrawCommand& command = commands_.emplace_back();
    command.type = type;
    return command;
}

void DrawList::addQuad(const AffineTransform& transform, const Rect& rect, const Color4B& color,
                       std::shared_ptr<const Image> image, const Rect& source, bool rotated,
                       bool flippedX, bool flippedY, bool smooth) {
    DrawCommand& command = append(DrawCommand::Type::QUAD);
    command.transform = transform;
    command.rect = rect;
    command.color = color;
    command.image = std::move(image);
    command.source = source;
    command.rotated = rotated;
    command.flippedX = flippedX;
    command.flippedY = flippedY;
    command.smooth = smooth;
}

void DrawList::addText(const AffineTransform& transform, const Rect& rect, const Color4B& color,
                       std::shared_ptr<const Image> image) {
    DrawCommand& command = append(DrawCommand::Type::TEXT);
    command.transform = transform;
    command.rect = rect;
    command.color = color;
    command.image = std::move(image);
}

void DrawList::addRect(const AffineTransform& transform, const Rect& rect, const Color4B& color) {
    DrawCommand& command = append(DrawCommand::Type::RECT);
    command.transform = transform;
    command.rect = rect;
    command.color = color;
}

// The caller keeps the three clip markers paired and in order. One stencil quad and one content
// quad make five commands: CLIP_BEGIN, QUAD, CLIP_CONTENT, QUAD, CLIP_END.
void DrawList::beginClip(bool inverted, float alphaThreshold) {
    DrawCommand& command = append(DrawCommand::Type::CLIP_BEGIN);
    command.inverted = inverted;
    command.alphaThreshold = alphaThreshold;
}

void DrawList::beginClipContent() {
    append(DrawCommand::Type::CLIP_CONTENT);
}

void DrawList::endClip() {
    append(DrawCommand::Type::CLIP_END);
}

}  // namespace eng
