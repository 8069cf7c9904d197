#pragma once

#include <string>

class TiXmlElement;

// One PvP battle record of the records tab. Player 1 started the battle,
// player 2 was attacked.
struct AvengeData {
    std::string uid1;
    std::string uid2;
    int party1 = 0;
    int party2 = 0;
    int lv1 = 0;
    int lv2 = 0;
    // "Y-M-D h:m:s", UTC.
    std::string battleTime;
    // 2 a stored team (a challenge, or a loot with lootRatio); 1 and 3 live
    // duels and their fallback.
    int mode = 0;
    std::string uidWin;
    // May be negative.
    int scoreApart = 0;
    int isAvenge = 0;
    std::string name1;
    std::string name2;
    int score1 = 0;
    int score2 = 0;
    int lootRatio = 0;
    int culNum = 0;

    // From the attributes of a "PvPRecord" element; missing ones read 0 or
    // empty.
    static AvengeData fromXml(const TiXmlElement& record);
};
