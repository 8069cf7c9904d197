/*
 * Measures, wraps and cuts UTF-8 text by simple width rules, without a font. Text is split into
 * paragraphs, then into glyphs and tokens, which LineBuilder packs into lines. measure() takes its
 * size from the lines of wrap(), so the two agree for the same arguments.
 */
#include "platform/text/TextMetric.h"

#include <algorithm>

namespace engine {
namespace {
// One character's bytes with a code point that is exact only for ASCII; others carry 0x100, enough
// to mark them as full width.
struct Glyph {
    std::string bytes;
    unsigned codePoint;
};

// Length in bytes told by the lead byte. A stray continuation or invalid byte counts as 1, so the
// scan always moves forward.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

std::vector<Glyph> glyphsOf(const std::string& text) {
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // A sequence cut off by the end of the text takes only the bytes that are left.
        size_t length = std::min(sequenceLength(lead), text.size() - i);
        glyphs.push_back(Glyph{text.substr(i, length), lead < 0x80 ? static_cast<unsigned>(lead) : 0x100u});
        i += length;
    }
    return glyphs;
}

// Words: runs of ASCII non-space characters; every space and every
// non-ASCII character stands alone.
std::vector<std::vector<Glyph>> tokensOf(const std::string& line) {
    std::vector<std::vector<Glyph>> tokens;
    bool inWord = false;
    for (Glyph& glyph : glyphsOf(line)) {
        bool wordPart = glyph.codePoint < 0x80 && glyph.codePoint != ' ';
        // A glyph joins the last token only when both belong to a word: "ab c" gives "ab", " " and
        // "c".
        if (!(wordPart && inWord)) tokens.emplace_back();
        tokens.back().push_back(std::move(glyph));
        inWord = wordPart;
    }
    return tokens;
}

float widthOf(const std::vector<Glyph>& glyphs, float fontSize) {
    float width = 0;
    for (const Glyph& glyph : glyphs) width += TextMetric::characterWidth(glyph.codePoint, fontSize);
    return width;
}

std::string textOf(const std::vector<Glyph>& glyphs) {
    std::string text;
    for (const Glyph& glyph : glyphs) text += glyph.bytes;
    return text;
}

// Packs the tokens of one paragraph into lines and appends them to the caller's vector, which must
// outlive it. Between calls m_width is the summed width of m_line. The caller ends with flush(),
// or the last line is lost.
class LineBuilder {
public:
    LineBuilder(float fontSize, float maxWidth, std::vector<std::string>& lines)
        : m_fontSize(fontSize), m_maxWidth(maxWidth), m_lines(lines) {}

    void add(const std::vector<Glyph>& token) {
        bool space = token.size() == 1 && token[0].codePoint == ' ';
        float width = widthOf(token, m_fontSize);
        // The small tolerance lets a line that fills the width exactly survive float rounding. At
        // size 20 and width 60, "Hello" and a space reach 60 and fit; "you" would make 90, so it
        // starts a new line.
        if (m_width + width <= m_maxWidth + 1e-3f || m_line.empty()) {
            if (width > m_maxWidth + 1e-3f && !space) {
                splitLongWord(token);
                return;
            }
            append(token, width);
            return;
        }
        flush();
        // A space that does not fit only causes the break; it is not carried to the next line.
        if (space) return;
        // Recurses once at most: the line is now empty, so the token is appended or split.
        add(token);
    }

    void flush() {
        while (!m_line.empty() && m_line.back().codePoint == ' ') m_line.pop_back();
        m_lines.push_back(textOf(m_line));
        m_line.clear();
        m_width = 0;
    }

private:
    void append(const std::vector<Glyph>& token, float width) {
        m_line.insert(m_line.end(), token.begin(), token.end());
        m_width += width;
    }

    // Fills lines glyph by glyph and leaves the last one open for the next token. At size 20 and
    // width 60, "abcdefgh" gives "abcdef" and an open "gh".
    void splitLongWord(const std::vector<Glyph>& token) {
        for (const Glyph& glyph : token) {
            float width = TextMetric::characterWidth(glyph.codePoint, m_fontSize);
            // A glyph wider than the whole line still gets placed on an empty line, which avoids
            // blank lines before it.
            if (m_width + width > m_maxWidth + 1e-3f && !m_line.empty()) flush();
            append({glyph}, width);
        }
    }

    float m_fontSize;
    float m_maxWidth;
    std::vector<std::string>& m_lines;
    std::vector<Glyph> m_line;
    float m_width = 0;
};

std::vector<std::string> paragraphsOf(const std::string& text) {
    std::vector<std::string> paragraphs;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        paragraphs.push_back(text.substr(start, end - start));
    }
    // The rest after the last "\n", even when empty, so there is always at least one paragraph and
    // empty text measures one line high.
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}
}  // namespace

float TextMetric::characterWidth(unsigned codePoint, float fontSize) {
    return codePoint < 0x80 ? fontSize * 0.5f : fontSize;
}

float TextMetric::lineWidth(const std::string& text, float fontSize) {
    return widthOf(glyphsOf(text), fontSize);
}

std::vector<std::string> TextMetric::wrap(const std::string& text, float fontSize, float maxWidth) {
    std::vector<std::string> paragraphs = paragraphsOf(text);
    if (maxWidth <= 0) return paragraphs;
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        LineBuilder builder(fontSize, maxWidth, lines);
        for (const auto& token : tokensOf(paragraph)) builder.add(token);
        // Closes the paragraph's last line. An empty paragraph gets its blank line here, so
        // "a\n\nb" makes three lines.
        builder.flush();
    }
    return lines;
}

Size TextMetric::measure(const std::string& text, float fontSize, float maxWidth) {
    std::vector<std::string> lines = wrap(text, fontSize, maxWidth);
    float width = 0;
    for (const std::string& line : lines) width = std::max(width, lineWidth(line, fontSize));
    return Size(width, lineHeight(fontSize) * static_cast<float>(lines.size()));
}

size_t TextMetric::codePointCount(const std::string& text) {
    return glyphsOf(text).size();
}

std::string TextMetric::truncate(const std::string& text, size_t count) {
    std::vector<Glyph> glyphs = glyphsOf(text);
    // Cuts between glyphs, so a well-formed multi-byte character is never split.
    if (glyphs.size() > count) glyphs.resize(count);
    return textOf(glyphs);
}

}  // namespace engine
