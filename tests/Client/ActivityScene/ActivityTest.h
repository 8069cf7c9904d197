#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Client/ActivityScene/ActivityScene.h"
#include "Client/MainScene/HubTest.h"

class ActivityItem;
class ActivityManager;

// The activity window as a player meets it: the hub of HubTest (user
// 10001, a hero of level 20) with the device in UTC and the clock at
// Wednesday 2015-06-10 20:30:00, the activities fed as a state document,
// the window opened by the hub's activity button, taps at the laid-out
// rows and buttons, frames at 1/60 s.
class ActivityTest : public HubTest {
protected:
    static constexpr std::time_t kWednesday2030 = 1433968200;

    void SetUp() override;
    void TearDown() override;

    // The clock at the day of the week (0 Sunday) and time of that week.
    static void setClock(int weekday, int hour, int minute = 0);
    ActivityManager& activities();
    // The state document of these child elements, fed to the manager.
    void feed(const std::string& children);
    // The hub's activity button tapped.
    ActivityScene* openWindow();
    ActivityScene* window() const;
    std::vector<ActivityItem*> rows() const;
    // A touch at the point (world coordinates) that moves to the end.
    void touch(const engine::Point& at, const engine::Point& end);

private:
    std::string m_oldZone;
    bool m_hadZone = false;
};
