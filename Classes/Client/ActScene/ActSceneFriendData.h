#pragma once

#include <string>

class TiXmlElement;

// One friend the event map offers as backup ("FriendBackupData"
// attributes; missing ones read 0 or empty).
class ActSceneFriendData {
public:
    static constexpr int kHeads = 4;

    ActSceneFriendData() = default;
    explicit ActSceneFriendData(const TiXmlElement* candidate);

    std::string uid;
    int friendhood = 0;
    // Backups left; below 1 the friend cannot be chosen.
    int backupNum = 0;
    int party = 0;
    int lv = 0;
    std::string name;
    // Creature ids of the friend's deck heads.
    int cardIndex[kHeads] = {};
};
