#pragma once

#include "engine/base/geometry.h"

namespace eng {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Node transforms, bounding boxes and
// the conversions between node and world space are built on it.
struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned bounding rectangle of the mapped corners of `r`.
    Rect apply(const Rect& r) const;
    // (this * other)(p) == this(other(p)): `other` is applied first.
    AffineTransform operator*(const AffineTransform& other) const;
    // The inverse map; the identity when the map is singular (a zero scale), so that a point
    // converted into a collapsed node lands at its origin instead of at infinity.
    AffineTransform inverse() const;
    bool isIdentity() const {
        return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f && tx == 0.0f && ty == 0.0f;
    }

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
};

}  // namespace eng
