/*
 * Turns attribute text into typed values, resting on one parser for floats and one for whole
 * numbers. Points, sizes, rectangles and colours go through readNumbers, which cuts the text at
 * commas and hands each piece to the float read; alignments are looked up in a list of names. Each
 * read writes its output only once the whole text has passed, and no state is kept between calls.
 */
#include "platform/layout/LayoutValue.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

// Splits "a,b,c" into exactly `count` numbers.
bool readNumbers(const std::string& text, size_t count, std::vector<float>& numbers) {
    std::vector<float> found;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        float number = 0;
        // On the last piece comma is npos, and substr trims the overlong length to the end of the
        // text. An empty piece fails the float read, so "1,,2" and "1,2," are both refused.
        if (!LayoutValue::read(text.substr(start, comma - start), number)) return false;
        found.push_back(number);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (found.size() != count) return false;
    numbers = found;
    return true;
}

// The index of the matching name becomes the enum value, so "center" gives 1; each names list must
// stay in the order of its enum.
template <class Enum, size_t N>
bool readName(const std::string& text, const char* const (&names)[N], Enum& value) {
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            value = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool LayoutValue::read(const std::string& text, std::string& value) {
    value = text;
    return true;
}

bool LayoutValue::read(const std::string& text, float& value) {
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos) return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    if (*first == '+') ++first;
    float number = 0;
    auto result = std::from_chars(first, last, number);
    // Stopping short of last means trailing text, as in "12px", and fails the read.
    if (result.ec != std::errc() || result.ptr != last) return false;
    value = number;
    return true;
}

bool LayoutValue::read(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // A stop before the terminator refuses "12.5" and "7 ", though strtol itself skips leading
    // blanks.
    if (*end != '\0' || number < INT32_MIN || number > INT32_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

bool LayoutValue::read(const std::string& text, bool& value) {
    if (text != "true" && text != "false") return false;
    value = text == "true";
    return true;
}

bool LayoutValue::read(const std::string& text, Point& value) {
    std::vector<float> numbers;
    if (!readNumbers(text, 2, numbers)) return false;
    value = Point(numbers[0], numbers[1]);
    return true;
}

bool LayoutValue::read(const std::string& text, Size& value) {
    std::vector<float> numbers;
    // Zero is a valid width or height; only negatives are refused.
    if (!readNumbers(text, 2, numbers) || numbers[0] < 0 || numbers[1] < 0) return false;
    value = Size(numbers[0], numbers[1]);
    return true;
}

bool LayoutValue::read(const std::string& text, Rect& value) {
    std::vector<float> numbers;
    if (!readNumbers(text, 4, numbers)) return false;
    value = Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

bool LayoutValue::read(const std::string& text, Color3B& value) {
    std::vector<float> numbers;
    if (!readNumbers(text, 3, numbers)) return false;
    Color3B color;
    std::uint8_t* channels[] = {&color.r, &color.g, &color.b};
    for (size_t i = 0; i < 3; ++i) {
        float channel = numbers[i];
        // The range test comes first so that the cast to int is defined; the last test refuses
        // fractions such as 12.5.
        if (channel < 0 || channel > 255 || channel != static_cast<int>(channel)) return false;
        *channels[i] = static_cast<std::uint8_t>(channel);
    }
    value = color;
    return true;
}

bool LayoutValue::read(const std::string& text, TextAlignment& value) {
    static const char* const names[] = {"left", "center", "right"};
    return readName(text, names, value);
}

bool LayoutValue::read(const std::string& text, VerticalTextAlignment& value) {
    static const char* const names[] = {"top", "center", "bottom"};
    return readName(text, names, value);
}

bool LayoutValue::readByte(const std::string& text, int& value) {
    int number = 0;
    if (!read(text, number) || number < 0 || number > 255) return false;
    value = number;
    return true;
}

bool LayoutValue::readScale(const std::string& text, Point& value) {
    float uniform = 0;
    // "2" gives (2, 2); "2,3" fails as a single float because of the comma and is then read as a
    // point.
    if (read(text, uniform)) {
        value = Point(uniform, uniform);
        return true;
    }
    return read(text, value);
}

}  // namespace engine
