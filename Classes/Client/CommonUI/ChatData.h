#pragma once

#include <string>

class TiXmlElement;

// One chat line as the game server lists it (a "ChatData" element).
struct ChatData {
    // The speaker's class, 1-5.
    int party = 0;
    int lv = 0;
    int channel = 0;
    std::string name;
    // The addressee of a private line.
    std::string toName;
    std::string chat;
    // The send time as the server writes it.
    std::string time;

    // Missing attributes read 0 or empty.
    static ChatData fromXml(const TiXmlElement& element);
};
