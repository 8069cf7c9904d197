#pragma once

#include <map>
#include <string>

// The player's timed activities; it stands in for the activity screens'
// manager until they are built. It keeps each activity's kind by id.
class ActivityManager {
public:
    // Every child of the document's root whose "id" the activity table
    // knows, by its element name ("PVPActivity").
    void loadActivitys(const std::string& text);
    // A battle on the map was won; nothing for map id 0.
    void winBattle(int mapId);

    const std::map<int, std::string>& getActivities() const { return m_activities; }

private:
    std::map<int, std::string> m_activities;
};
