#pragma once

#include <string>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/text/TextAlignment.h"

namespace engine {

// The value syntax of layout files (see Resources/README, "Layout files"):
// numbers in C locale, booleans "true"/"false", points and sizes "x,y",
// rectangles "x,y,w,h", colours "r,g,b" (0-255), alignments by name. Each
// read gives false, leaving the output as it was, when the text is not a
// whole value of that kind.
class LayoutValue {
public:
    static bool read(const std::string& text, std::string& value);
    static bool read(const std::string& text, float& value);
    static bool read(const std::string& text, int& value);
    static bool read(const std::string& text, bool& value);
    static bool read(const std::string& text, Point& value);
    static bool read(const std::string& text, Size& value);
    static bool read(const std::string& text, Rect& value);
    static bool read(const std::string& text, Color3B& value);
    static bool read(const std::string& text, TextAlignment& value);
    static bool read(const std::string& text, VerticalTextAlignment& value);
    // An opacity: an integer 0-255.
    static bool readByte(const std::string& text, int& value);
    // A scale: "s" for both axes or "x,y".
    static bool readScale(const std::string& text, Point& value);
};

}  // namespace engine
