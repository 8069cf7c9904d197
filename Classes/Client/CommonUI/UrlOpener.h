#pragma once

#include <functional>
#include <string>

// Opens web links in the device's browser through the activity's static
// openUrl. Links come from server data (update address, vote and service
// links), so only http:// and https:// links are opened; anything else
// could start another app on the device.
class UrlOpener {
public:
    // Hands a link to the device; false when it could not (no openUrl).
    using Opener = std::function<bool(const std::string& url)>;

    static bool isWebLink(const std::string& url);
    // Hands a web link to the device (whether or not the device could open
    // it) and answers true; an empty link answers false, any other link is
    // refused with a log line and answers false.
    static bool openIfWebLink(const std::string& url);

    // Tests: see the links instead of the Java bridge.
    static void setOpener(Opener opener);
    // Back to the Java bridge.
    static void reset();
};
