/*
 * Converts whole strings between UTF-8 bytes and UTF-16 units by way of single code points. Going
 * one way, decodeUtf8 takes one code point at a time off the bytes and fromUtf8 writes it as one
 * unit or a surrogate pair; going back, toUtf8 joins pairs and encodeUtf8 writes one to four
 * bytes. Neither direction can fail: bad input costs a replacement character and the loop goes on.
 */
#include "platform/jni/Utf16.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at text[i]; advances i past it.
char32_t decodeUtf8(const std::string& text, size_t& i) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
    } else {
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded afresh as the next lead: E2 82 41
        // gives one replacement and then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    // The smallest code point that needs each length; E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
    return code;
}

void encodeUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::u16string Utf16::fromUtf8(const std::string& text) {
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        char32_t code = decodeUtf8(text, i);
        if (code < 0x10000) {
            units += static_cast<char16_t>(code);
            continue;
        }
        // U+1F600 leaves 0xF600 here; its upper bits 0x3D give D83D and its lower ten bits 0x200
        // give DE00.
        code -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (code >> 10));
        units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    return units;
}

std::string Utf16::toUtf8(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The increment consumes the low half, so the loop does not meet it again as a lone
            // surrogate.
            encodeUtf8(0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00), out);
        } else {
            encodeUtf8(high || low ? kReplacement : unit, out);
        }
    }
    return out;
}

}  // namespace engine
