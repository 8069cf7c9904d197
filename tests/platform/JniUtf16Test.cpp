// The string conversion under the JNI bridge: Java's UTF-16 and the game's
// UTF-8.
#include <gtest/gtest.h>

#include "platform/jni/Utf16.h"

namespace {

using engine::Utf16;

struct Row {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(JniUtf16, TextSurvivesTheRoundTrip) {
    // The character beyond the basic plane is one code point, but four bytes in UTF-8 and a pair
    // of surrogates in UTF-16, so both directions must treat the pair as a unit.
    const Row rows[] = {
        {"ascii", "uid=42&key=ab", u"uid=42&key=ab"},
        {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
        {"three bytes", "\xE9\xAD\x94\xE6\xB3\x95", u"\u9B54\u6CD5"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"empty", "", u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.utf16, Utf16::fromUtf8(row.utf8));
        EXPECT_EQ(row.utf8, Utf16::toUtf8(row.utf16));
    }
}

TEST(JniUtf16, MalformedInputBecomesReplacementCharacters) {
    // One replacement does not always mean one byte: the overlong form gives two for its two
    // bytes, while the cut-off sequence, the encoded surrogate and the too large value give one
    // each. Only one direction is tested, as the lost bytes can't come back.
    const Row rows[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"}, {"cut-off sequence", "a\xE9\xAD", u"a\uFFFD"},
        {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},     {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.utf16, Utf16::fromUtf8(row.utf8));
    }
    // The "a" after the surrogate must survive. It is a separate literal because "\xBDa" would be
    // read as one longer hex escape.
    EXPECT_EQ(
        "\xEF\xBF\xBD"
        "a",
        Utf16::toUtf8(std::u16string(1, char16_t(0xD800)) + u"a"))
        << "lone high surrogate";
    EXPECT_EQ("a\xEF\xBF\xBD", Utf16::toUtf8(std::u16string(u"a") + char16_t(0xDC00)))
        << "lone low surrogate";
}

}  // namespace
