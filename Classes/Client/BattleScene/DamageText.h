#pragma once

#include <string>

// A damage number waiting to float up: the character-map picture of its
// font and its text.
struct DamageText {
    std::string font;
    std::string text;
};
