#pragma once

#include <string>

class TiXmlElement;

// A request waiting for the player's answer: a friend invitation from the
// chat panel's answers, or a guild join request the guild screens build.
struct Invitation {
    enum Kind { kFriend = 1, kGuild = 2 };

    int party = 0;
    int lv = 0;
    std::string name;
    int kind = kFriend;
    // The guild join request's id; 0 for friend invitations.
    int requestId = 0;

    // A friend invitation from an "Invitation" element; missing attributes
    // read 0 or empty.
    static Invitation fromXml(const TiXmlElement& element);
};
