#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

// A text of a data record (a name, a description, a picture or sound file),
// shared by every copy of the record instead of copied into each: battles
// copy skills and effects many times and never change their texts. It reads
// as a std::string; assigning a value gives this copy a text of its own and
// leaves the others as they were.
class RecordText {
public:
    RecordText() = default;
    RecordText(std::string text)
        : m_text(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    RecordText(const char* text) : RecordText(std::string(text)) {}

    const std::string& str() const { return m_text ? *m_text : none(); }
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return !m_text; }
    std::size_t size() const { return m_text ? m_text->size() : 0; }

private:
    static const std::string& none() {
        static const std::string s_empty;
        return s_empty;
    }

    // Never an empty string: an empty text holds nothing.
    std::shared_ptr<const std::string> m_text;
};

inline bool operator==(const RecordText& a, const RecordText& b) {
    return a.str() == b.str();
}
inline bool operator==(const RecordText& a, const std::string& b) {
    return a.str() == b;
}
inline bool operator==(const std::string& a, const RecordText& b) {
    return a == b.str();
}
inline bool operator==(const RecordText& a, const char* b) {
    return a.str() == b;
}
inline bool operator==(const char* a, const RecordText& b) {
    return a == b.str();
}
template <class Other>
bool operator!=(const RecordText& a, const Other& b) {
    return !(a == b);
}
template <class Other, class = std::enable_if_t<!std::is_same_v<Other, RecordText>>>
bool operator!=(const Other& a, const RecordText& b) {
    return !(a == b);
}

inline std::string operator+(const RecordText& a, const std::string& b) {
    return a.str() + b;
}
inline std::string operator+(const RecordText& a, const char* b) {
    return a.str() + b;
}
inline std::string operator+(const std::string& a, const RecordText& b) {
    return a + b.str();
}
inline std::string operator+(const char* a, const RecordText& b) {
    return a + b.str();
}

inline std::ostream& operator<<(std::ostream& out, const RecordText& text) {
    return out << text.str();
}
