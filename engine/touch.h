#pragma once

#include "engine/base/geometry.h"
#include "engine/ref.h"

namespace eng {

// One finger on the screen, in world (design) coordinates. The dispatcher keeps one touch per id
// from its beginning to its end and updates it as the finger moves.
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    // Movement since the previous location.
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // Moves the finger: the current location becomes the previous one.
    void moveTo(const Vec2& location) {
        previousLocation_ = location_;
        location_ = location;
    }

  private:
    Touch() = default;

    int id_ = 0;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

}  // namespace eng
