#pragma once

#include <string>

class TiXmlElement;

// One entry of the entry service's server list: a game server the player
// can choose.
class ServerInfo {
public:
    // From a "GroupServer" element: each field from the child element of
    // its name; a missing element or one without text leaves it "" or 0.
    void fromXml(const TiXmlElement* element);

    int m_serverID = 0;
    std::string m_serverName;
    // The game host (host name, optionally with a port).
    std::string m_domain;
    std::string m_pvpServerIP;
    int m_rating = 0;
    std::string m_voteUrl;
    std::string m_costomUrl;
    std::string m_sysMsg;
    int appstoreCheck = 0;
    // Non-zero: the player may choose between the two payment channels.
    int MyCardGPMix = 0;
};
