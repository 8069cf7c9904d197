#pragma once

#include <string>

#include "platform/store/KeyValueFile.h"

namespace engine {

// The protected store for secrets (the last password): a separate file,
// "SecureStore.xml" in the writable folder, readable and writable only by
// its owner (mode 0600, set when the file is created, never wider). Values
// are never logged; nothing here logs a key or a value.
class SecureStore {
public:
    static constexpr int kFileMode = 0600;

    static SecureStore* getInstance();

    std::string getString(const std::string& key);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    // False when the file could not be written; the log line names the file
    // only.
    bool flush();
    std::string getFilePath() const { return m_file.path(); }

    // Tests: forgets unflushed values.
    void reset();

private:
    SecureStore() : m_file("SecureStore.xml", kFileMode) {}
    KeyValueFile m_file;
};

}  // namespace engine
