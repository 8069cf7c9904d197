#include "platform/store/SecureStore.h"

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

bool SecureStore::flush() {
    return m_file.flush();
}

void SecureStore::reset() {
    m_file.unload();
}

}  // namespace engine
