#pragma once

#include <string>

class TiXmlElement;

// One friend as the game server lists it (a "FriendData" element).
struct FriendData {
    int party = 0;
    int lv = 0;
    std::string name;
    // "2015-06-10 18:30:00", UTC.
    std::string lastLoginUTCTime;
    // Friendship points.
    int friendhood = 0;

    // Missing attributes read 0 or empty.
    static FriendData fromXml(const TiXmlElement& element);
};
