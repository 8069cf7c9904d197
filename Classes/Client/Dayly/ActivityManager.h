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

    // Some activity is open now and not done. The stand-in knows no
    // opening hours: it answers what it was last told.
    bool hasActiveActivity() const { return m_active; }
    void setActiveActivity(bool active) { m_active = active; }

private:
    std::map<int, std::string> m_activities;
    bool m_active = false;
};
