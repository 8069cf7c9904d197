#include "platform/files/XmlText.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>

namespace engine {
namespace {

bool startsWith(const char* p, const char* prefix) {
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// Past the end marker, or null when the text ends first.
const char* skipPast(const char* p, const char* end) {
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : nullptr;
}

bool startsWithNoCase(const char* p, const char* lowerPrefix) {
    for (; *lowerPrefix; ++p, ++lowerPrefix) {
        if (!*p || std::tolower(static_cast<unsigned char>(*p)) != *lowerPrefix) return false;
    }
    return true;
}

// The character classes of TinyXML: every byte from 127 up counts as a letter.
bool isLetter(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}

bool isNameChar(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// TinyXML's white space in UTF-8 text, byte order marks included.
const char* skipSpace(const char* p) {
    for (;;) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        if (u[0] == 0xEF &&
            ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
            p += 3;
        } else if (isSpace(*p)) {
            ++p;
        } else {
            return p;
        }
    }
}

// Past an entity as TinyXML reads it, null where it fails. A character
// reference is checked only back from the next ';' to the nearest '#' (or
// 'x'), so "&#" ... "#65;" takes in whatever lies between, markup and quotes
// included.
const char* skipEntity(const char* p) {
    if (p[1] != '#' || !p[2]) return p + 1;
    bool hex = p[2] == 'x';
    if (hex && !p[3]) return nullptr;
    const char* end = std::strchr(p + (hex ? 3 : 2), ';');
    if (!end) return nullptr;
    for (const char* d = end - 1; *d != (hex ? 'x' : '#'); --d) {
        auto byte = static_cast<unsigned char>(*d);
        if (!(hex ? std::isxdigit(byte) : std::isdigit(byte))) return nullptr;
    }
    return end + 1;
}

// Text up to the '<' that ends it, or to the end.
const char* skipText(const char* p) {
    while (p && *p && *p != '<') p = *p == '&' ? skipEntity(p) : p + 1;
    return p;
}

// p is at an attribute value's opening quote; past its closing one.
const char* skipQuoted(const char* p) {
    char quote = *p++;
    while (p && *p && *p != quote) p = *p == '&' ? skipEntity(p) : p + 1;
    return p && *p ? p + 1 : nullptr;
}

// p is just after the '<' of a start tag; quoted values may hold '>'.
const char* skipTag(const char* p, bool& selfClosed) {
    char previous = 0;
    while (*p) {
        if (*p == '"' || *p == '\'') {
            p = skipQuoted(p);
            if (!p) return nullptr;
            previous = '"';
            continue;
        }
        if (*p == '>') {
            selfClosed = previous == '/';
            return p + 1;
        }
        previous = *p++;
    }
    return nullptr;
}

// One name="value" pair as TinyXML reads it; null where TinyXML fails.
const char* skipAttribute(const char* p) {
    p = skipSpace(p);
    if (!isLetter(*p)) return nullptr;
    while (isNameChar(*p)) ++p;
    p = skipSpace(p);
    if (*p != '=') return nullptr;
    p = skipSpace(p + 1);
    if (*p == '"' || *p == '\'') return skipQuoted(p);
    for (; *p && !isSpace(*p) && *p != '/' && *p != '>'; ++p) {
        if (*p == '"' || *p == '\'') return nullptr;
    }
    return p;
}

// TinyXML reads a declaration's version, encoding and standalone values as
// quoted attributes (a '>' inside does not end it) and steps over anything
// else up to white space or '>'.
const char* skipDeclaration(const char* p) {
    for (p += 5; *p;) {
        if (*p == '>') return p + 1;
        p = skipSpace(p);
        if (startsWithNoCase(p, "version") || startsWithNoCase(p, "encoding") ||
            startsWithNoCase(p, "standalone")) {
            p = skipAttribute(p);
            if (!p) return nullptr;
        } else {
            while (*p && *p != '>' && !isSpace(*p)) ++p;
        }
    }
    return nullptr;
}

// Continuation bytes after a lead byte, and the smallest first continuation
// byte allowed, so that overlong forms, surrogates and code points above
// U+10FFFF are refused.
bool sequence(unsigned char lead, unsigned char second, int& length) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        return second >= 0x80 && second <= 0xBF;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return second >= low && second <= high;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return second >= low && second <= high;
    }
    return false;
}

}  // namespace

int XmlText::nestingDepth(const char* p) {
    int depth = 0;
    int deepest = 0;
    // The markup of TinyXML, told apart in the order TinyXML tries it; where
    // TinyXML would fail, it stops parsing, so what follows cannot matter.
    while (p && *p) {
        if (*p != '<') {
            // Outside every element TinyXML stops at anything but white space.
            if (depth == 0) {
                p = skipSpace(p);
                if (*p && *p != '<') break;
            } else {
                p = skipText(p);
            }
        } else if (startsWithNoCase(p, "<?xml")) {
            p = skipDeclaration(p);
        } else if (startsWith(p, "<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (p[1] == '/') {
            // Outside every element TinyXML takes an end tag as a leaf.
            if (depth > 0) --depth;
            p = skipPast(p + 2, ">");
        } else if (isLetter(p[1])) {
            bool selfClosed = false;
            p = skipTag(p + 1, selfClosed);
            // An empty element is parsed one level down too.
            int reached = selfClosed ? depth + 1 : ++depth;
            if (reached > deepest) deepest = reached;
        } else {
            // Processing instructions, DTDs, a stray '<': one leaf each.
            p = skipPast(p + 1, ">");
        }
    }
    return deepest;
}

long XmlText::firstBadUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (long i = 0; p[i];) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        if (!sequence(p[i], p[i + 1], length)) return i;
        for (int k = 2; k <= length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
        }
        i += length + 1;
    }
    return -1;
}

bool XmlText::parse(const std::string& text, TiXmlDocument& document, std::string& error) {
    document.Clear();
    document.ClearError();
    long bad = firstBadUtf8(text.c_str());
    if (bad >= 0) {
        error = "not UTF-8 text at byte " + std::to_string(bad);
        return false;
    }
    if (nestingDepth(text.c_str()) > kMaxDepth) {
        error = "elements nested deeper than " + std::to_string(kMaxDepth);
        return false;
    }
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (!document.Error() && document.RootElement()) return true;
    // Text around no element at all parses without an error.
    error = document.Error()
                ? "malformed XML at line " + std::to_string(document.ErrorRow()) + ": " + document.ErrorDesc()
                : "no root element";
    document.Clear();
    document.ClearError();
    return false;
}

}  // namespace engine
