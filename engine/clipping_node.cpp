/*
 * Draws a subtree through a stencil node that is kept outside the child list, so enter, exit,
 * cleanup and cloning have to be passed on to it by hand. Visiting puts the stencil's commands and
 * then the subtree's between clip markers in the draw list.
 */
#include "engine/clipping_node.h"

#include "engine/draw_list.h"

namespace eng {

ClippingNode* ClippingNode::create() {
    return createNode<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) {
        node->setStencil(stencil);
    }
    return node;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        stencil_->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) {
        return;
    }
    // The new stencil is retained before the old one is released, so it survives if the old one
    // held the last reference to it.
    if (stencil) {
        stencil->retain();
        if (isRunning() && !stencil->isRunning()) {
            stencil->onEnter();
        }
    }
    if (stencil_) {
        if (stencil_->isRunning()) {
            stencil_->onExit();
        }
        stencil_->release();
    }
    stencil_ = stencil;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) {
        stencil_->onEnter();
    }
}

// The stencil leaves before the node itself, the reverse of onEnter; the running checks keep it
// from entering or leaving twice.
void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visit(DrawList& list, const AffineTransform& parentToWorld) const {
    if (!isVisible()) {
        return;
    }
    const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) {
            visitSubtree(list, nodeToWorld);
        }
        return;
    }
    list.beginClip(inverted_, alphaThreshold_);
    stencil_->visit(list, nodeToWorld);
    list.beginClipContent();
    visitSubtree(list, nodeToWorld);
    list.endClip();
}

Node* ClippingNode::createCloneInstance() const {
    return ClippingNode::create();
}

void ClippingNode::copyProperties(const Node& source) {
    Node::copyProperties(source);
    const auto& other = static_cast<const ClippingNode&>(source);
    inverted_ = other.inverted_;
    alphaThreshold_ = other.alphaThreshold_;
    // Without a stencil in the source, the null also drops one this node already had.
    setStencil(other.stencil_ ? other.stencil_->clone() : nullptr);
}

}  // namespace eng
