#pragma once

#include "engine/node.h"

namespace eng {

// The root of a screen's tree: as large as the window, positioned by its lower left corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Node* createCloneInstance() const override;
};

}  // namespace eng
