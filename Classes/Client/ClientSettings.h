#pragma once

#include <string>

// The values the client keeps between runs, by their stored keys. The
// device GUID, the bound account and the last password are credentials:
// they live in the protected store (a file only its owner can read);
// every other key lives in the settings store. Every write is flushed at
// once, so nothing is lost when the process is killed.
class ClientSettings {
public:
    static constexpr const char* kBindGuid = "strBindGuid";
    static constexpr const char* kBindSid = "currentBinSid";
    static constexpr const char* kLastPassword = "lastPsw";

    // Missing keys read as "", 0 or false.
    static std::string getString(const std::string& key);
    static void setString(const std::string& key, const std::string& value);
    static int getInteger(const std::string& key);
    static void setInteger(const std::string& key, int value);
    static bool getBool(const std::string& key);
    static void setBool(const std::string& key, bool value);

    static bool isProtected(const std::string& key);
};
