#pragma once

#include "engine/action.h"

namespace eng {

// Instant actions beyond the kernel's call-back: each acts once, in the frame it is reached.

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float progress) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float progress) override;
};

// Removes the target from its parent; with cleanup (the default) its actions stop, this one and
// the rest of the sequence it is in included.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float progress) override;

  private:
    bool cleanup_ = true;
};

}  // namespace eng
