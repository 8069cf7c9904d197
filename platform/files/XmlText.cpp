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

// TinyXML starts an element at '<' followed by a letter, '_' or any byte
// from 127 up; every other '<' it reads up to the next '>' as one leaf.
bool startsElement(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 127 && std::isalpha(byte)) || byte == '_' || byte >= 127;
}

// p is just after the '<' of a start tag; quoted values may hold '>'.
const char* skipTag(const char* p, bool& selfClosed) {
    char previous = 0;
    for (; *p; ++p) {
        if (*p == '"' || *p == '\'') {
            p = std::strchr(p + 1, *p);
            if (!p) return nullptr;
        } else if (*p == '>') {
            selfClosed = previous == '/';
            return p + 1;
        }
        previous = *p;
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
    while (p && (p = std::strchr(p, '<'))) {
        if (startsWith(p, "<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (p[1] == '/') {
            // Outside every element TinyXML takes an end tag as a leaf.
            if (depth > 0) --depth;
            p = skipPast(p + 2, ">");
        } else if (startsElement(p[1])) {
            bool selfClosed = false;
            p = skipTag(p + 1, selfClosed);
            // An empty element is parsed one level down too.
            int reached = selfClosed ? depth + 1 : ++depth;
            if (reached > deepest) deepest = reached;
        } else {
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
    document.Parse(text.c_str());
    if (!document.Error()) return true;
    error = "malformed XML at line " + std::to_string(document.ErrorRow()) + ": " + document.ErrorDesc();
    document.Clear();
    document.ClearError();
    return false;
}

}  // namespace engine
