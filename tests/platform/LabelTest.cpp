/*
 * Checks the sizes labels report, which follow from character counts and the font size and not
 * from real glyphs. The first two tests fix the rules for width, line height and wrapping; the
 * TrueType and bitmap font tests then expect sizes that agree with them. The atlas label goes by
 * its cell size instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/base/Log.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/text/TextMetric.h"

using namespace engine;

class LabelTest : public EngineTest {};

TEST_F(LabelTest, MetricCountsHalfASizePerAsciiCharacterAndOneSizeOtherwise) {
    struct Case {
        const char* name;
        std::string text;
        float width;
    };
    // At size 20 an ASCII character is 10 wide and any other 20, however many bytes it takes: "Lv"
    // and one wide character give 10 + 10 + 20 = 40.
    const Case cases[] = {
        {"ascii", "abcd", 40},
        {"spaces count", "a b", 30},
        {"two-byte character", "\xC3\xA9", 20},
        {"three-byte characters", "\xE4\xBD\xA0\xE5\xA5\xBD", 40},
        {"mixed", "Lv\xE4\xBD\xA0", 40},
        {"empty", "", 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TextMetric::lineWidth(c.text, 20), c.width) << c.name;
    EXPECT_FLOAT_EQ(TextMetric::lineHeight(20), 24);
}

TEST_F(LabelTest, WrapBreaksAtSpacesThenBetweenCharacters) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // All at size 20. "hello world" is 110 wide, so at 60 it breaks and the space is dropped. Of
    // the wide characters two take 40 of the 45, and a third would need 60.
    const Case cases[] = {
        {"fits", "hello world", 200, {"hello world"}},
        {"breaks at the space", "hello world", 60, {"hello", "world"}},
        {"explicit newline", "a\nb", 200, {"a", "b"}},
        {"long word split", "abcdefgh", 40, {"abcd", "efgh"}},
        {"wide characters break anywhere",
         "\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97",
         45,
         {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE5\x90\x97"}},
        {"no width, no wrap", "a very long line", 0, {"a very long line"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextMetric::wrap(c.text, 20, c.width), c.lines) << c.name;
}

TEST_F(LabelTest, TrueTypeContentSizeIsTheTextOrTheDimensions) {
    LabelTTF* plain = LabelTTF::create("Hello", "SimHei", 20);
    EXPECT_EQ(plain->getContentSize(), Size(50, 24));
    plain->setString("Hi\nthere");
    // The longer line sets the width, 5 x 10 = 50, and two lines of 24 give the height.
    EXPECT_EQ(plain->getContentSize(), Size(50, 48));

    LabelTTF* boxed = LabelTTF::create("one two three", "SimHei", 20, Size(700, 50), TextAlignment::Center,
                                       VerticalTextAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(700, 50));
    // "one two" would need 70, so each word gets its own line, and 3 x 24 = 72.
    boxed->setDimensions(Size(60, 0));
    EXPECT_EQ(boxed->getLines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(boxed->getContentSize(), Size(60, 72)) << "zero height takes the wrapped height";
}

TEST_F(LabelTest, AtlasContentSizeIsCharactersTimesCell) {
    LabelAtlas* label = LabelAtlas::create("+120", "font/number.png", 22, 35, '0');
    ASSERT_NE(label, nullptr) << "characters below the first one and a missing picture are accepted";
    // Four characters of 22 make 88; the plus sign counts although it lies before '0'.
    EXPECT_EQ(label->getContentSize(), Size(88, 35));
    label->setString("-7/9");
    EXPECT_EQ(label->getContentSize(), Size(88, 35));
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 35));
    // A cell without width is refused, unlike the missing picture above.
    EXPECT_EQ(LabelAtlas::create("1", "font/number.png", 0, 35, '0'), nullptr);
}

TEST_F(LabelTest, BitmapFontMeasuresAtTheFontFilesSize) {
    writeFile("font/gameFont.fnt", "info face=\"game\" size=-32 bold=0\ncommon lineHeight=40\n");
    LabelBMFont* label = LabelBMFont::create("12", "font/gameFont.fnt");
    EXPECT_EQ(label->getFontSize(), 32);
    // The minus sign of the size is dropped. Two digits at half of 32 make 32, and the height is
    // 1.2 x 32 = 38.4, not the file's lineHeight of 40.
    EXPECT_EQ(label->getContentSize(), Size(32, 38.4f));

    LogCapture log;
    // A missing font file still gives a usable label, with the default size and a line in the log.
    LabelBMFont* fallback = LabelBMFont::create("12", "font/missing.fnt");
    EXPECT_TRUE(log.contains("font/missing.fnt not found"));
    EXPECT_EQ(fallback->getFontSize(), LabelBMFont::kDefaultFontSize);
}
