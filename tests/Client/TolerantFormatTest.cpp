/*
 * Runs tolerantFormat over a table of formats and arguments and compares the results with the
 * expected texts. Each text is computed while the table is being built, so a call that throws ends
 * the test before the loop compares a single row. The rows cover placeholders that are filled,
 * even with a value of another kind or with none left, and directives that come through unchanged.
 */
#include <gtest/gtest.h>

#include "Client/TolerantFormat.h"

namespace {

TEST(TolerantFormat, FillsMatchingPlaceholdersAndSurvivesMismatchedOnes) {
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"an integer", tolerantFormat("Level %d", 7), "Level 7"},
        {"a text", tolerantFormat("Hello %s!", std::string("Ann")), "Hello Ann!"},
        {"a number for a text", tolerantFormat("%s gold", 30), "30 gold"},
        {"a text for a number", tolerantFormat("%d gold", std::string("x")), "x gold"},
        {"two values", tolerantFormat("%d/%d", 250, 500), "250/500"},
        {"a missing value", tolerantFormat("%d and %d", 1), "1 and "},
        {"a surplus value", tolerantFormat("only %d", 1, 2), "only 1"},
        {"no placeholder", tolerantFormat("plain", 5), "plain"},
        {"a money format", tolerantFormat("%.2f", 4.99), "4.99"},
        {"a percent sign", tolerantFormat("%d%%", 50), "50%"},
        {"a lone percent sign at the end", tolerantFormat("100%"), "100%"},
        {"%n prints as text", tolerantFormat("a %n b %d", 3), "a %n b 3"},
        {"a positional placeholder prints as text", tolerantFormat("%1$d", 3), "%1$d"},
        {"an over-wide placeholder prints as text", tolerantFormat("%99999999999d", 3), "%99999999999d"},
        {"an over-long precision prints as text", tolerantFormat("%.999f", 1.0), "%.999f"},
        {"a star width prints as text", tolerantFormat("%*d", 3), "%*d"},
        {"a two-digit width is kept", tolerantFormat("[%5d]", 42), "[   42]"},
        {"boost's own directives print as text", tolerantFormat("%|5|", 1), "%|5|"},
    };
    // A mismatch does not stop the loop; the row's name tells which one differed.
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

}  // namespace
