#pragma once

#include <string>

// The values the web requests are addressed and signed with: the entry
// server's host, the entry service's access key and the salt shared with
// the game servers. Each is a setting whose default was fixed when the
// library was built; an installed value overrides it. The key and the salt
// are secrets: they are kept in the protected store and never logged.
class WebSettings {
public:
    static constexpr const char* kEntryHost = "entryHost";
    static constexpr const char* kAccessKey = "entryAccessKey";
    static constexpr const char* kSigningSalt = "signingSalt";

    // Host name, optionally with ":port".
    static std::string entryHost();
    static std::string accessKey();
    static std::string signingSalt();

    // Installed values (flushed); an empty value brings the default back.
    static void setEntryHost(const std::string& host);
    static void setAccessKey(const std::string& key);
    static void setSigningSalt(const std::string& salt);
};
