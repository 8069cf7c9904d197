#pragma once

#include <string>

#include "platform/store/KeyValueFile.h"

namespace engine {

// The settings store: values by key in "UserDefault.xml" in the writable
// folder. A missing key reads as the default ("", 0, false unless given);
// an integer or bool stored as text that is not one reads as the default.
// Values are kept in memory until flush(), which writes the file
// atomically.
class UserDefault {
public:
    static UserDefault* getInstance();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setDoubleForKey(const std::string& key, double value);
    void removeValueForKey(const std::string& key);
    // False when the file could not be written (logged).
    bool flush();
    std::string getFilePath() const { return m_file.path(); }

    // Tests: forgets unflushed values; the next read loads the file again.
    void reset();

private:
    UserDefault() : m_file("UserDefault.xml", 0644) {}
    KeyValueFile m_file;
};

}  // namespace engine
