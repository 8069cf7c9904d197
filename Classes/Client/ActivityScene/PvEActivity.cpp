/*
 * Counts down to the start hour outside the window and to the end hour inside it.
 */
#include "Client/ActivityScene/PvEActivity.h"

std::string PvEActivity::getContext() const {
    const std::tm now = localNow();
    if (!inHours(now.tm_hour)) return hoursText("ActtivityTimeLeft", m_startTime, now);
    return hoursText("DoingTimeLeft", m_endTime, now);
}
