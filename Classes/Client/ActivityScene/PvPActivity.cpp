/*
 * Tracks live-duel wins against a row of milestones and opens the matchmaking on a tap. The hours
 * decide first what the row says, so a finished activity still shows the countdown outside its
 * window.
 */
#include "Client/ActivityScene/PvPActivity.h"

#include <tinyxml.h>

#include "Client/CommonUI/PvP.h"
#include "Client/TolerantFormat.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

void PvPActivity::fillData(const TiXmlElement* element) {
    GameActivity::fillData(element);
    if (element) m_win = xml::intOr(element, "win", 0);
}

int PvPActivity::nextMilestone(int wins) {
    if (wins < 1) return 1;
    if (wins < 3) return 3;
    if (wins < 10) return 10;
    // Ten wins or more aim at the last milestone, so 12 wins show 12 and 20.
    return kLastMilestone;
}

std::string PvPActivity::getContext() const {
    const std::tm now = localNow();
    if (!inHours(now.tm_hour)) return hoursText("ActtivityTimeLeft", m_startTime, now);
    if (isDone()) return GameRes::resGetUIMessage("PVPACtivityStateEnd", true);
    return tolerantFormat(GameRes::resGetUIMessage("PVPACtivityState", true), m_win, nextMilestone(m_win));
}

void PvPActivity::doActive(engine::Node*) {
    PvP::onSetPvP(engine::Director::getInstance()->getRunningScene(), true);
}
