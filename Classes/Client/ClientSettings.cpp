/*
 * Reads and writes single values by key; the string accessors ask isProtected which of two stores
 * holds the key, while integers and flags go straight to UserDefault.
 */
#include "Client/ClientSettings.h"

#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"

using engine::SecureStore;
using engine::UserDefault;

bool ClientSettings::isProtected(const std::string& key) {
    // The comparison is exact, case included, so a key that differs in one letter goes to the
    // settings store.
    return key == kBindGuid || key == kBindSid || key == kLastPassword;
}

std::string ClientSettings::getString(const std::string& key) {
    // Reading and writing must choose the store by the same test, or a value written to one store
    // would be looked up in the other.
    if (isProtected(key)) return SecureStore::getInstance()->getString(key);
    return UserDefault::getInstance()->getStringForKey(key);
}

void ClientSettings::setString(const std::string& key, const std::string& value) {
    if (isProtected(key)) {
        SecureStore* store = SecureStore::getInstance();
        store->setString(key, value);
        store->flush();
        return;
    }
    UserDefault* settings = UserDefault::getInstance();
    settings->setStringForKey(key, value);
    settings->flush();
}

int ClientSettings::getInteger(const std::string& key) {
    return UserDefault::getInstance()->getIntegerForKey(key);
}

void ClientSettings::setInteger(const std::string& key, int value) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setIntegerForKey(key, value);
    settings->flush();
}

bool ClientSettings::getBool(const std::string& key) {
    return UserDefault::getInstance()->getBoolForKey(key);
}

void ClientSettings::setBool(const std::string& key, bool value) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey(key, value);
    settings->flush();
}
