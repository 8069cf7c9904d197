#pragma once

#include <string>

class TiXmlDocument;

namespace engine {

// The one way text from outside (data files, web answers, layouts, settings,
// sheets and particle files) becomes a TinyXML document. TinyXML recurses
// once per nested element and steps over a multi-byte character by its lead
// byte without looking for the end of the text, so text is refused before
// parsing when it nests deeper than kMaxDepth elements or is not UTF-8, and
// what is let through is parsed as UTF-8.
class XmlText {
public:
    // Far above any real file; TinyXML's stack and time stay small below it.
    static constexpr int kMaxDepth = 256;

    // False, with the document empty and the reason in error, when the text
    // is refused, is not well-formed XML or holds no element. Like TinyXML,
    // the text ends at its first zero byte.
    static bool parse(const std::string& text, TiXmlDocument& document, std::string& error);

    // The deepest element nesting TinyXML could reach in the text: never
    // below what it reaches (comments, CDATA, declarations, quoted values,
    // character references and other markup are read as TinyXML reads them).
    static int nestingDepth(const char* text);
    // Offset of the first byte that is not part of well-formed UTF-8, or -1.
    static long firstBadUtf8(const char* text);
};

}  // namespace engine
