#pragma once

#include <string>

namespace engine {

// UTF-8 and UTF-16 (the form of Java strings) into each other. Malformed
// input (a bad byte sequence, a lone surrogate) becomes U+FFFD.
class Utf16 {
public:
    static std::u16string fromUtf8(const std::string& text);
    static std::string toUtf8(const std::u16string& units);
};

}  // namespace engine
