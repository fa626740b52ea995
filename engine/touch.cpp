/*
 * Creates touches with all three locations at the starting point, so the first delta is zero.
 */
#include "engine/touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = location;
    touch->previousLocation_ = location;
    touch->startLocation_ = location;
    touch->autorelease();
    return touch;
}

}  // namespace eng
