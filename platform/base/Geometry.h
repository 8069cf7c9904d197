/*
 * Defines plain value types for 2-D layout and transforms. Points and sizes build up a rectangle,
 * and an affine map carries points or rectangles from one space to another. Operations return new
 * values, except for the compound addition on points.
 */
#pragma once

namespace engine {

// Serves both as a position and as a displacement, which is why it can be added, negated and
// scaled.
struct Point {
    float x = 0;
    float y = 0;

    Point() = default;
    Point(float x_, float y_) : x(x_), y(y_) {}

    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator-() const { return {-x, -y}; }
    Point operator*(float f) const { return {x * f, y * f}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Exact float comparison, so results reached by different arithmetic may compare unequal.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    float distance(const Point& o) const;
};

struct Size {
    float width = 0;
    float height = 0;

    Size() = default;
    Size(float w, float h) : width(w), height(h) {}

    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// Stored as origin and size, with the edges derived on demand. A negative width puts the maximum
// below the minimum, and containsPoint then accepts nothing.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    // An origin of 10 and a width of 30 give a middle of 25 and a maximum of 40.
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges included.
    bool containsPoint(const Point& p) const;
    // Rectangles that merely touch count as intersecting.
    bool intersectsRect(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults form the identity map, which is what empty braces produce.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    Point apply(const Point& p) const;
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this after other: first this, then other.
    AffineTransform concat(const AffineTransform& other) const;
    // Gives the identity when the determinant is exactly zero, so callers cannot tell that case
    // from a true identity by the result.
    AffineTransform invert() const;
};

}  // namespace engine
