#pragma once

#include "engine/node.h"

namespace eng {

// Shows its children only where its stencil is drawn: where the stencil's pixels have an alpha
// above the threshold, or, inverted, everywhere else. The stencil is a node of its own (not a
// child) placed in the clipping node's space; it enters and leaves the running scene with the
// clipping node. Without a stencil (or with an invisible one) the stencil is empty: the children
// are not shown, or, inverted, shown whole. The node and its children draw as one clip region.
class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    // Retains the stencil (null for none).
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // 0..1; pixels with an alpha above it count as stencil. 1 uses the stencil's whole shape.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawList& list, const AffineTransform& parentToWorld) const override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;

  private:
    Node* stencil_ = nullptr;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

}  // namespace eng
