/*
 * Keeps typed settings as text in one shared key-value file. The setters turn a number or bool
 * into text, and the getters parse it back, giving the caller's default when the key is absent or
 * the text does not parse. Changes reach the disk only through flush().
 */
#include "platform/store/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Log.h"

namespace engine {

UserDefault* UserDefault::getInstance() {
    static UserDefault s_instance;
    return &s_instance;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return m_file.has(key) ? m_file.get(key) : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    if (!m_file.has(key)) return defaultValue;
    std::string text = m_file.get(key);
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number in int range: "12abc" leaves end at "a" and gives the
    // default. errno catches overflow where long is no wider than int, the INT limits where it is
    // wider.
    if (text.empty() || *end || errno || value < INT_MIN || value > INT_MAX) return defaultValue;
    return static_cast<int>(value);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    // No has() check is needed: an absent key reads as empty text, which matches neither word.
    std::string text = m_file.get(key);
    if (text == "true") return true;
    if (text == "false") return false;
    return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    if (!m_file.has(key)) return defaultValue;
    std::string text = m_file.get(key);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return text.empty() || *end ? defaultValue : value;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    m_file.set(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    m_file.set(key, std::to_string(value));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    m_file.set(key, value ? "true" : "false");
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    char text[32];
    // 17 significant digits bring the same double back: 0.1 is stored as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    m_file.set(key, text);
}

void UserDefault::removeValueForKey(const std::string& key) {
    m_file.remove(key);
}

bool UserDefault::flush() {
    if (m_file.flush()) return true;
    log("UserDefault flush failed: %s", m_file.path().c_str());
    return false;
}

void UserDefault::reset() {
    m_file.unload();
}

}  // namespace engine
