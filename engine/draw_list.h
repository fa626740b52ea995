#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/affine_transform.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace eng {

class Image;
class Node;

// One step of drawing a frame. Geometry is a rectangle of the node's space (`rect`) with the
// node's world transform (`transform`, node space to world space: design units, y up, the
// origin at the lower left of the window).
struct DrawCommand {
    enum class Type {
        // A rectangle of a picture: `source` in its pixels (from its top left corner), as it
        // lies in the picture; `rotated` when it lies there turned a quarter clockwise; the
        // flips mirror what is shown.
        QUAD,
        // A text run: `image` holds white glyphs whose alpha is their coverage, drawn whole over
        // `rect` and tinted by `color`.
        TEXT,
        // A rectangle filled with `color`.
        RECT,
        // A clip region: the commands after it up to the matching CLIP_CONTENT draw the stencil;
        // those after that up to the matching CLIP_END are shown only where the stencil was drawn
        // (with an alpha above `alphaThreshold`; a threshold of 1 or more takes the stencil's
        // whole shape), or with `inverted` only where it was not.
        CLIP_BEGIN,
        CLIP_CONTENT,
        CLIP_END,
    };

    Type type = Type::RECT;
    AffineTransform transform;
    Rect rect;
    // The colour and opacity the node shows (its displayed values), straight alpha.
    Color4B color{255, 255, 255, 255};
    // QUAD and TEXT: the picture, shared so that it outlives the node and its texture.
    std::shared_ptr<const Image> image;
    Rect source;
    bool rotated = false;
    bool flippedX = false;
    bool flippedY = false;
    // Smooth or nearest-pixel sampling when the picture is drawn scaled.
    bool smooth = true;
    // CLIP_BEGIN.
    bool inverted = false;
    float alphaThreshold = 1.0f;
};

// The draw list of a frame: what a node tree shows, in drawing order, for a renderer to draw.
// Nodes add their own commands (Node::draw) while the tree is visited (Node::visit); a node that
// is not visible adds nothing, nor does its subtree.
class DrawList {
  public:
    // Forgets the commands (keeping the room they took, so that building every frame allocates
    // nothing once the list has grown).
    void clear() { commands_.clear(); }
    // Adds the tree below `root` (the root included) in drawing order, the root's parent space
    // being the world.
    void addTree(const Node* root);

    void addQuad(const AffineTransform& transform, const Rect& rect, const Color4B& color,
                 std::shared_ptr<const Image> image, const Rect& source, bool rotated = false,
                 bool flippedX = false, bool flippedY = false, bool smooth = true);
    void addText(const AffineTransform& transform, const Rect& rect, const Color4B& color,
                 std::shared_ptr<const Image> image);
    void addRect(const AffineTransform& transform, const Rect& rect, const Color4B& color);
    void beginClip(bool inverted, float alphaThreshold);
    void beginClipContent();
    void endClip();

    const std::vector<DrawCommand>& getCommands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    const DrawCommand& operator[](std::size_t index) const { return commands_[index]; }

  private:
    DrawCommand& append(DrawCommand::Type type);

    std::vector<DrawCommand> commands_;
};

}  // namespace eng
