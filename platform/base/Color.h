#pragma once

#include <cstdint>

namespace engine {

// A colour or opacity channel from a computed value; eased actions can
// overshoot below 0 or above 255.
inline std::uint8_t clampByte(float value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;

    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static Color3B white() { return {255, 255, 255}; }
    static Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;

    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Blend factors as the GL constants they stand for; headless nodes only
// record them.
struct BlendFunc {
    static constexpr unsigned ZERO = 0;
    static constexpr unsigned ONE = 1;
    static constexpr unsigned SRC_ALPHA = 0x0302;
    static constexpr unsigned ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr unsigned DST_ALPHA = 0x0304;
    static constexpr unsigned ONE_MINUS_DST_ALPHA = 0x0305;

    unsigned src = ONE;
    unsigned dst = ONE_MINUS_SRC_ALPHA;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

}  // namespace engine
