/*
 * Forwards string reads, writes and removals to one shared key-value file. Changes stay in memory
 * until flush() writes them, and reset() drops the unflushed ones, so the next use reads the file
 * again.
 */
#include "platform/store/SecureStore.h"

#include "platform/base/Log.h"

namespace engine {

SecureStore* SecureStore::getInstance() {
    static SecureStore s_instance;
    return &s_instance;
}

std::string SecureStore::getString(const std::string& key) {
    return m_file.get(key);
}

void SecureStore::setString(const std::string& key, const std::string& value) {
    m_file.set(key, value);
}

void SecureStore::remove(const std::string& key) {
    m_file.remove(key);
}

// Like the settings store's, the line names only the file.
bool SecureStore::flush() {
    if (m_file.flush()) return true;
    log("SecureStore flush failed: %s", m_file.path().c_str());
    return false;
}

void SecureStore::reset() {
    m_file.unload();
}

}  // namespace engine
