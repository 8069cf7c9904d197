/*
 * Finds a picture's pixel size in its header bytes, trying PNG first and then JPEG. Both readers
 * check lengths before reading, because byteAt() does no bounds check. When read() returns false,
 * info may already have been changed.
 */
#include "platform/textures/ImageInfo.h"

#include <cstdint>

namespace engine {
namespace {
unsigned byteAt(const std::string& bytes, size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

// The first byte is the most significant: 01 02 gives 258.
unsigned bigEndian(const std::string& bytes, size_t index, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | byteAt(bytes, index + i);
    return value;
}

bool readPng(const std::string& bytes, ImageInfo& info) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 8-byte signature and a 4-byte length precede "IHDR"; width and height follow at 16 and
    // 20, so 24 bytes suffice.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    info.width = static_cast<int>(bigEndian(bytes, 16, 4));
    info.height = static_cast<int>(bigEndian(bytes, 20, 4));
    // Also rejects sizes too large for int, which turn negative in the cast.
    return info.width > 0 && info.height > 0;
}

bool isStartOfFrame(unsigned marker) {
    // C4, C8 and CC lie in the range but are not frame headers, so they hold no size.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool readJpeg(const std::string& bytes, ImageInfo& info) {
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8) return false;
    size_t index = 2;
    while (index + 4 <= bytes.size()) {
        if (byteAt(bytes, index) != 0xFF) return false;
        unsigned marker = byteAt(bytes, index + 1);
        unsigned length = bigEndian(bytes, index + 2, 2);
        if (isStartOfFrame(marker)) {
            if (index + 9 > bytes.size()) return false;
            // The frame header stores height before width, after the length and a precision byte.
            info.height = static_cast<int>(bigEndian(bytes, index + 5, 2));
            info.width = static_cast<int>(bigEndian(bytes, index + 7, 2));
            return info.width > 0 && info.height > 0;
        }
        if (length < 2) return false;
        // The length counts its own two bytes but not the marker: a length of 16 moves 18 bytes
        // on.
        index += 2 + length;
    }
    return false;
}
}  // namespace

bool ImageInfo::read(const std::string& bytes, ImageInfo& info) {
    return readPng(bytes, info) || readJpeg(bytes, info);
}

}  // namespace engine
