// Arbitrary text as the settings file or the protected store (the first byte
// picks which). Whatever the file held, the store must then keep every value
// it is given: a flush and a fresh read give back exactly what was set, and a
// file that did not read is kept aside byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzFolder.h"
#include "SmallStack.h"
#include "platform/base/Log.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"

namespace {

std::string s_folder;

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

template <class Get, class Set>
void check(const std::string& path, const std::string& text, Get get, Set set, bool (*flush)(),
           void (*reset)()) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    reset();
    // The input's own bytes become a key and a value as well.
    std::string half = text.substr(0, text.size() / 2);
    if (half == "lastServer") half += "!";
    std::string before = get("lastServer");
    set(half, text);
    set("lastServer", before + "|" + half);
    std::string aside = path + ".corrupt";
    if (std::filesystem::exists(aside) && contents(aside) != text) std::abort();
    if (!flush()) std::abort();
    reset();
    if (get(half) != text || get("lastServer") != before + "|" + half) std::abort();
    std::filesystem::remove(aside);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    s_folder = makeFuzzFolder("store");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::LogCapture quiet;
    runOnSmallStack([&] {
        if (data[0] & 1) {
            engine::SecureStore* store = engine::SecureStore::getInstance();
            check(
                store->getFilePath(), text, [&](const std::string& k) { return store->getString(k); },
                [&](const std::string& k, const std::string& v) { store->setString(k, v); },
                [] { return engine::SecureStore::getInstance()->flush(); },
                [] { engine::SecureStore::getInstance()->reset(); });
        } else {
            engine::UserDefault* settings = engine::UserDefault::getInstance();
            check(
                settings->getFilePath(), text,
                [&](const std::string& k) { return settings->getStringForKey(k); },
                [&](const std::string& k, const std::string& v) { settings->setStringForKey(k, v); },
                [] { return engine::UserDefault::getInstance()->flush(); },
                [] { engine::UserDefault::getInstance()->reset(); });
        }
    });
    return 0;
}
