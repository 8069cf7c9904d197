#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace engine {

// The headless engine's text measure, the same on every machine: an ASCII
// character is half the font size wide, any other character (counted by
// UTF-8 code point) a full font size; a line is 1.2 font sizes high.
//
// Wrapping to a width breaks at spaces where it can, before and after
// non-ASCII characters (which have no spaces between them), and inside a
// word only when the word alone is wider than the line; explicit "\n"
// always breaks. Spaces at a break are dropped.
class TextMetric {
public:
    static float characterWidth(unsigned codePoint, float fontSize);
    static float lineWidth(const std::string& text, float fontSize);
    static float lineHeight(float fontSize) { return fontSize * 1.2f; }
    // maxWidth <= 0: no wrapping.
    static std::vector<std::string> wrap(const std::string& text, float fontSize, float maxWidth);
    // The size of the wrapped text: the widest line by the lines' height.
    static Size measure(const std::string& text, float fontSize, float maxWidth);
    static size_t codePointCount(const std::string& text);
    // The first `count` code points.
    static std::string truncate(const std::string& text, size_t count);
};

}  // namespace engine
