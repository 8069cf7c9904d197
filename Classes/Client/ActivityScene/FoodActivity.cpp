/*
 * Claims a meal through the shared "doActivity" request and words its row as finished, waiting or
 * running.
 */
#include "Client/ActivityScene/FoodActivity.h"

#include <tinyxml.h>

#include "Client/ActivityScene/ActivityScene.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"

void FoodActivity::fillData(const TiXmlElement* element) {
    GameActivity::fillData(element);
    if (element) m_isDone = xml::intOr(element, "isDone", 0);
}

std::string FoodActivity::getContext() const {
    const std::tm now = localNow();
    // Done is tested before the hours, so a used-up meal reads as finished even outside its
    // window.
    if (isDone()) return GameRes::resGetUIMessage("PVPACtivityStateEnd", true);
    if (!inHours(now.tm_hour)) return hoursText("ActtivityTimeLeft", m_startTime, now);
    return hoursText("DoingTimeLeft", m_endTime, now);
}

void FoodActivity::doActive(engine::Node* node) {
    ActivityScene::doActivity(m_id, node);
}
