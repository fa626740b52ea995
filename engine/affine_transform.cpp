/*
 * Maps rectangles through affine maps, composes maps and inverts them, each result a new value.
 */
#include "engine/affine_transform.h"

#include <algorithm>
#include <cmath>

namespace eng {

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation, skew or a negative scale can make any corner the extreme: a = -1 turns x 0..10
    // into -10..0.
    const Vec2 corners[4] = {
        apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    // The other's offset passes through this linear part: scale 2 times translation (3, 0) gives
    // tx 6.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // The finite test also catches an overflowed or NaN determinant.
    if (det == 0.0f || !std::isfinite(det)) {
        return AffineTransform();
    }
    const float inv = 1.0f / det;
    // Scale 2 with tx 6 inverts to tx -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace eng
