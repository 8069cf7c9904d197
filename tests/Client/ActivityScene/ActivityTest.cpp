/*
 * Puts the hub at a fixed time in UTC and drives the activity window through the hub's button and
 * touches. State goes from feed() into the manager the client holds, and openWindow() then shows
 * it as rows, so a test feeds first and opens afterwards. The zone and the clock belong to the
 * whole process, which is why TearDown puts both back.
 */
#include "ActivityTest.h"

#include <cstdlib>

#include "Battle/Role.h"
#include "Client/ActivityScene/ActivityItem.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ActivityScene/ActivityView.h"
#include "platform/base/Clock.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

void ActivityTest::SetUp() {
    const char* zone = std::getenv("TZ");
    // Remembers whether TZ was set at all, since an empty zone and a missing one must be restored
    // differently.
    m_hadZone = zone != nullptr;
    if (zone) m_oldZone = zone;
    setenv("TZ", "UTC", 1);
    tzset();
    HubTest::SetUp();
    Clock::set(kWednesday2030);
    showHub();
    answerPolls();
    // Drops the sounds and calls left by showing the hub, so that tests see only their own.
    takeEffects();
    takeCalls();
}

void ActivityTest::TearDown() {
    Clock::reset();
    HubTest::TearDown();
    if (m_hadZone) {
        setenv("TZ", m_oldZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

void ActivityTest::setClock(int weekday, int hour, int minute) {
    // 2015-06-07 was a Sunday.
    constexpr std::time_t kSunday = 1433635200;
    // Wednesday 12:30 is (3 * 24 + 12) * 60 + 30 = 5070 minutes, or 304200 seconds, after that
    // Sunday's midnight.
    Clock::set(kSunday + ((weekday * 24 + hour) * 60 + minute) * 60);
}

ActivityManager& ActivityTest::activities() {
    return *logic()->getActivityManager();
}

void ActivityTest::feed(const std::string& children) {
    activities().loadActivitys("<activitys>" + children + "</activitys>");
}

ActivityScene* ActivityTest::openWindow() {
    tapButton("btnActivity");
    takeEffects();
    return window();
}

ActivityScene* ActivityTest::window() const {
    std::vector<ActivityScene*> open = childrenOf<ActivityScene>(m_hub);
    return open.empty() ? nullptr : open.front();
}

std::vector<ActivityItem*> ActivityTest::rows() const {
    std::vector<ActivityItem*> found;
    // Gives an empty list when no window is open. The pointers are borrowed from the view, which
    // owns the rows.
    if (ActivityScene* shown = window())
        for (const auto& row : shown->getActivityView()->getRows()) found.push_back(row.get());
    return found;
}

void ActivityTest::touch(const Point& at, const Point& end) {
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(1, at);
    touches->touchMoved(1, end);
    touches->touchEnded(1, end);
}
