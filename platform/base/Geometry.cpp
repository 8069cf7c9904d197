/*
 * Implements distance, rectangle tests and affine maps. Transforming a rectangle goes through the
 * point version for each corner, and concat and invert follow the same coefficient layout as
 * apply.
 */
#include "platform/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Point::distance(const Point& o) const {
    return std::hypot(x - o.x, y - o.y);
}

bool Rect::containsPoint(const Point& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    // Disjoint only if a strict gap exists on some axis, so spans 0 to 10 and 10 to 20 intersect.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

Point AffineTransform::apply(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, because rotation or skew can make any of them the extreme.
    Point corners[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    // Seeded from a real corner; starting at zero would stretch the bounds to the origin.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // This map's translation passes through o as well: a shift of 5 followed by a scale of 2
    // shifts by 10.
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::invert() const {
    float determinant = a * d - b * c;
    // A map that flattens the plane has no inverse, so the identity is returned.
    if (determinant == 0) return {};
    float k = 1 / determinant;
    // Scale 2 with tx = 10 inverts to scale 0.5 with tx = -5, which takes 10 back to 0.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

}  // namespace engine
