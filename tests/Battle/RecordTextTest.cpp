/*
 * Checks that RecordText can be read wherever a std::string is expected, and that its copies are
 * independent values.
 */
#include <gtest/gtest.h>

#include <string>

#include "Battle/RecordText.h"

// Screens use a record's texts as strings: the same reads, whatever was given.
TEST(RecordTextTest, ReadsAsTheStringItWasGiven) {
    const std::string cases[] = {"", "x", "soundeff/skill_fire_holy.mp3"};
    for (const auto& given : cases) {
        RecordText text(given);
        EXPECT_EQ(text.str(), given) << given;
        EXPECT_STREQ(text.c_str(), given.c_str()) << given;
        EXPECT_EQ(text.size(), given.size()) << given;
        EXPECT_EQ(text.empty(), given.empty()) << given;
        // Comparison has to work with the RecordText on either side, and with a plain C string.
        EXPECT_TRUE(text == given && given == text && text == given.c_str()) << given;
        EXPECT_FALSE(text != given) << given;
        EXPECT_EQ(text + ".png", given + ".png") << given;
        EXPECT_EQ("pic/" + text, "pic/" + given) << given;
        // Binding a reference needs the implicit conversion to std::string, which the comparisons
        // above could manage without.
        const std::string& asString = text;
        EXPECT_EQ(asString, given) << given;
    }
    EXPECT_TRUE(RecordText().empty());
    EXPECT_NE(RecordText("a"), RecordText("b"));
}

// Independence is checked both ways: first the copy is changed, then, after copying again, the
// original.
TEST(RecordTextTest, AssigningACopyLeavesTheOriginal) {
    RecordText original("Holy Light");
    RecordText copy = original;
    copy = "Smite";
    EXPECT_EQ(original, "Holy Light");
    EXPECT_EQ(copy, "Smite");
    copy = original;
    original = "";
    EXPECT_EQ(copy, "Holy Light");
    EXPECT_TRUE(original.empty());
}
