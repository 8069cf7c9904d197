#include "Client/WebSettings.h"

#include "WebDefaults.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"

using engine::SecureStore;
using engine::UserDefault;

namespace {

std::string orDefault(const std::string& value, const char* fallback) {
    return value.empty() ? fallback : value;
}

void setSecret(const char* key, const std::string& value) {
    SecureStore* store = SecureStore::getInstance();
    if (value.empty()) {
        store->remove(key);
    } else {
        store->setString(key, value);
    }
    store->flush();
}

}  // namespace

std::string WebSettings::entryHost() {
    return orDefault(UserDefault::getInstance()->getStringForKey(kEntryHost), VELMORA_DEFAULT_ENTRY_HOST);
}

std::string WebSettings::accessKey() {
    return orDefault(SecureStore::getInstance()->getString(kAccessKey), VELMORA_DEFAULT_ENTRY_ACCESS_KEY);
}

std::string WebSettings::signingSalt() {
    return orDefault(SecureStore::getInstance()->getString(kSigningSalt), VELMORA_DEFAULT_SIGNING_SALT);
}

void WebSettings::setEntryHost(const std::string& host) {
    UserDefault* settings = UserDefault::getInstance();
    if (host.empty()) {
        settings->removeValueForKey(kEntryHost);
    } else {
        settings->setStringForKey(kEntryHost, host);
    }
    settings->flush();
}

void WebSettings::setAccessKey(const std::string& key) {
    setSecret(kAccessKey, key);
}

void WebSettings::setSigningSalt(const std::string& salt) {
    setSecret(kSigningSalt, salt);
}
