#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace engine {
class Node;
}

// One timed activity the game server switched on for the player, of one of
// five kinds (PvPActivity, FoodActivity, BattleActivity, PvEActivity,
// PVPAttendActivity), made by the name of its element in the activity-state
// document and completed by its template in "activity.xml". Times are the
// server-corrected local time, weekdays from 0 = Sunday.
class GameActivity : public std::enable_shared_from_this<GameActivity> {
public:
    virtual ~GameActivity() = default;

    // The activity of the kind an element names; null for another name.
    static std::shared_ptr<GameActivity> create(const std::string& name);
    // Now by the server's clock, as the client logic gives it.
    static std::tm localNow();

    virtual std::string getName() const = 0;
    // Id and progress from the state element; null changes nothing.
    virtual void fillData(const TiXmlElement* element);
    // The row's status text.
    virtual std::string getContext() const = 0;
    // What a tap on the row does; the node is the window's list.
    virtual void doActive(engine::Node* node) = 0;
    virtual void loadTemplate(const TiXmlElement* element);
    virtual bool isDone() const = 0;
    virtual void winBattle(int mapId);

    bool isOnTime() const { return isOnTime(localNow()); }
    // By the open days when it has any, else by the hour window.
    bool isOnTime(const std::tm& now) const;
    // start <= hour < end.
    bool inHours(int hour) const { return m_startTime <= hour && hour < m_endTime; }
    // (hour - now + 23) mod 24, kept in 0..23 for any hour.
    static int hoursUntil(int hour, int now);

    int m_id = 0;
    int m_startTime = 0;
    int m_endTime = 0;
    int m_group = 0;
    std::string m_pic;
    int m_times = 0;
    std::vector<int> m_openDays;
    std::vector<int> m_openLevels;

protected:
    // "ActtivityTimeLeft" / "DoingTimeLeft" filled with the hours until the
    // hour and the minutes left in this one.
    static std::string hoursText(const char* key, int hour, const std::tm& now);
};
