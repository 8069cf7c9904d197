/*
 * Checks the guards XmlText puts in front of TinyXML: a bound on element nesting, a UTF-8 check,
 * and an error text in place of a partial tree. Rows of sample text go through XmlText::parse, or
 * through nestingDepth and firstBadUtf8 on their own, and the results are compared with fixed
 * values or with the tree TinyXML builds. The deep samples run on a small stack, so recursion that
 * follows the input would crash the test.
 */
#include "platform/files/XmlText.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>

#include "SmallStack.h"

using engine::XmlText;

namespace {

// Puts all opening tags before all closing ones, so the text is exactly depth levels deep:
// nested(2) gives "<e><e></e></e>". The caller keeps open and close matched.
std::string nested(int depth, const std::string& open = "<e>", const std::string& close = "</e>") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Counts element levels below node, which itself counts as none: a document holding "<a><b/></a>"
// gives 2. It recurses once per level, so it suits only trees of modest depth.
int treeDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement())
        deepest = std::max(deepest, 1 + treeDepth(e));
    return deepest;
}

TEST(XmlText, DeepTextIsRefusedBeforeTinyXmlRecursesIntoIt) {
    struct Row {
        const char* what;
        std::string text;
    };
    // Each row is far beyond what a small stack could recurse through. In the last one "<e>" is 3
    // characters, so cutting at 40000 * 3 keeps the opening tags and drops every closing one: the
    // depth has to be noticed without waiting for an end tag.
    const Row rows[] = {
        {"data file", "<?xml version=\"1.0\"?><skill>" + nested(40000, "<a id=\"1\">", "</a>") + "</skill>"},
        {"settings", "<store>" + nested(40000, "<entry key=\"k\">", "</entry>") + "</store>"},
        {"never closed", nested(40000).substr(0, 40000 * 3)},
    };
    for (const Row& row : rows) {
        runOnSmallStack([&] {
            TiXmlDocument document;
            std::string error;
            EXPECT_FALSE(XmlText::parse(row.text, document, error)) << row.what;
            // The bound is spelled out as a number here, while the next test takes it from
            // kMaxDepth; a change of the bound touches this text too.
            EXPECT_EQ(error, "elements nested deeper than 256") << row.what;
            EXPECT_EQ(document.RootElement(), nullptr) << row.what;
        });
    }
}

TEST(XmlText, NestingUpToTheBoundParses) {
    TiXmlDocument document;
    std::string error;
    ASSERT_TRUE(XmlText::parse(nested(XmlText::kMaxDepth), document, error)) << error;
    EXPECT_EQ(treeDepth(&document), XmlText::kMaxDepth);
    EXPECT_FALSE(XmlText::parse(nested(XmlText::kMaxDepth + 1), document, error));
    // The first root closes fully at the bound and the second goes one level past it, so a check
    // that stopped after one root would let this text through.
    EXPECT_FALSE(XmlText::parse(nested(XmlText::kMaxDepth) + nested(XmlText::kMaxDepth + 1), document, error))
        << "the deepest point counts, not the first root";
}

TEST(XmlText, DepthIsNeverBelowWhatTinyXmlReaches) {
    struct Row {
        const char* text;
        int depth;  // what the check counts
    };
    // Depths are counted by hand. In the first row a is 1, b and c are 2 and d is 3. In the
    // mismatched row "<a><b></a></b><c><d/></c>" any end tag closes one level, so the count
    // returns to 0 before c and d bring it to 2.
    const Row rows[] = {
        {"<a><b/><c><d/></c></a>", 3},
        {"<a><!-- <b><c><d> --></a>", 1},
        {"<a><![CDATA[<b><c><d>]]></a>", 1},
        {"<a x='<b>' y=\"<c>\"><d/></a>", 2},
        {"<a x='/>'><b x=\"/>\"><c/></b></a>", 3},
        // Outside every element TinyXML reads an end tag as a leaf.
        {"</x></x></x><a><b><c/></b></a>", 3},
        // A stray '<' is a leaf up to the next '>', quotes or not.
        {"< x=\"><a><b><c/></b></a>\">", 3},
        {"<!DOCTYPE r \"><a><b/></a>\"><r/>", 2},
        // A declaration's own values are quoted, and may hold '>' (found by
        // fuzzing); anything else in it ends at the first '>'.
        {"<?xml version=\"1.0\" encoding=\"a?><!-- \" ?><a><b><c/></b></a>-->", 3},
        {"<?XML standalone = 'x>' ?><a><b/></a>", 2},
        {"<?xml foo=\"><a><b/></a>\"?><r/>", 2},
        {"<?pi ><a><b/></a>?><r/>", 2},
        {"<\xc3\xa9><_u><v.w/></_u></\xc3\xa9>", 3},
        {"<a><b></a></b><c><d/></c>", 2},
        {"<a>text &amp; <b>more</b> text</a>", 2},
        // A character reference runs to the next ';' when the digits just
        // before it follow a '#' or 'x', markup and quotes included (found by
        // fuzzing).
        {"<a><b>&#x</b></a><c>x41;<d><e/></d>", 4},
        {"<a x=\"&#\" y=\"><b><c/></b>#1;\"><d/></a>", 2},
        // Outside every element TinyXML stops at the first text.
        {"<a/>text<b><c><d/></c></b>", 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(XmlText::nestingDepth(row.text), row.depth) << row.text;
        TiXmlDocument document;
        // Goes to TinyXML directly, past the checks of XmlText::parse, and ignores the outcome:
        // several rows are malformed, and what matters is how deep a tree TinyXML builds from
        // them.
        document.Parse(row.text, nullptr, TIXML_ENCODING_UTF8);
        // At least, not equal: counting too deep merely refuses a text, while counting too shallow
        // would let TinyXML recurse past the bound.
        EXPECT_GE(XmlText::nestingDepth(row.text), treeDepth(&document)) << row.text;
    }
}

TEST(XmlText, TextThatIsNotUtf8IsRefused) {
    struct Row {
        const char* what;
        std::string text;
        // Zero-based offset of the byte that starts the bad sequence, not of the place where it
        // breaks off: in "<e>&\xE2\x82" the cut sequence starts at 4.
        long badAt;
    };
    // The Latin-1 row declares its encoding and is refused all the same: 43 bytes of declaration,
    // 3 of "<e>" and 3 of "caf" put the bad byte at 49.
    const Row rows[] = {
        {"lead byte at the end", "<?xml><e>\xF3", 9},
        {"lead byte in a value", "<e a=\"\xF3", 6},
        {"cut sequence before an entity", "<e>&\xE2\x82", 4},
        {"lone continuation", "<e>\x80</e>", 3},
        {"overlong", "<\xC0\x80/>", 1},
        {"surrogate", "<e>\xED\xA0\x80</e>", 3},
        {"beyond U+10FFFF", "<e>\xF4\x90\x80\x80</e>", 3},
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e>caf\xE9</e>", 49},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(XmlText::firstBadUtf8(row.text.c_str()), row.badAt) << row.what;
        TiXmlDocument document;
        std::string error;
        EXPECT_FALSE(XmlText::parse(row.text, document, error)) << row.what;
        EXPECT_EQ(error, "not UTF-8 text at byte " + std::to_string(row.badAt)) << row.what;
    }
}

TEST(XmlText, Utf8TextParsesWhole) {
    // A byte order mark, then characters of two, three and four bytes, so each length of UTF-8
    // sequence has to pass the check and come back unchanged.
    const std::string text = "\xEF\xBB\xBF<e a=\"caf\xC3\xA9\">\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80</e>";
    TiXmlDocument document;
    std::string error;
    ASSERT_TRUE(XmlText::parse(text, document, error)) << error;
    EXPECT_STREQ(document.RootElement()->Attribute("a"), "caf\xC3\xA9");
    EXPECT_STREQ(document.RootElement()->GetText(), "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
}

TEST(XmlText, MalformedTextGivesItsLineAndNoDocument) {
    // One document serves every call below, so each parse also starts from what the one before
    // left behind.
    TiXmlDocument document;
    std::string error;
    EXPECT_FALSE(XmlText::parse("<a>\n<b></a>", document, error));
    // rfind from position 0 matches only at the start, so this is a prefix test; the wording after
    // the line number is left open.
    EXPECT_EQ(error.rfind("malformed XML at line 2: ", 0), 0u) << error;
    EXPECT_EQ(document.RootElement(), nullptr) << "no half-parsed tree is left";
    // The error state is cleared along with the tree, so callers learn of the failure from the
    // return value and the error text, not from the document.
    EXPECT_FALSE(document.Error());
    EXPECT_FALSE(XmlText::parse("", document, error)) << "empty text is no document";
    EXPECT_FALSE(XmlText::parse("<!-- a comment alone --><?pi?>", document, error));
    EXPECT_EQ(error, "no root element") << "TinyXML finds no error in text without an element";
}

}  // namespace
