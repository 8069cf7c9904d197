#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "Client/ActivityScene/GameActivity.h"

// The player's timed activities by id, held by the client logic (a new
// manager at every player-data load, fed again by later answers'
// "activityData"). Activities of one group above 0 are alternatives: only
// the group's current member is shown.
class ActivityManager {
public:
    using Activities = std::map<int, std::shared_ptr<GameActivity>>;

    // Each child of the state document's root whose name is a kind and
    // whose id "activity.xml" knows replaces the activity of that id; the
    // others held stay. A text that is no document changes nothing.
    void loadActivitys(const std::string& text);
    // The id of the group's member whose hours hold now, else of the one
    // that opens next (the lower id on equal waits); 0 for no member.
    int getGroupDoingQuest(int group) const { return groupMember(group, GameActivity::localNow().tm_hour); }
    // Some shown activity is open now and not done; asked every frame.
    bool hasActiveActivity() const;
    // Shown in the window's list: ungrouped, or its group's member.
    bool isShown(const GameActivity& activity) const;
    // A won battle's map; nothing for map id 0.
    void winBattle(int mapId);

    const Activities& getActivitys() const { return m_activitys; }

private:
    int groupMember(int group, int hour) const;

    Activities m_activitys;
};
