/*
 * Parses the event of a map step, together with its rewards, from a server answer.
 */
#include "Model/StepEvent.h"

#include <tinyxml.h>

#include "Model/XmlRead.h"

void StepEvent::fromXml(const TiXmlElement* element) {
    // The reset comes before the null test, so a missing element also clears the previous event
    // and its rewards.
    m_type = 0;
    m_id = 0;
    m_rewards.clear();
    if (!element) return;
    xml::readChildInt(element, "EventType", m_type);
    xml::readChildInt(element, "EventID", m_id);
    xml::readChildInt(element, "CurrentStep", m_currentStep);
    xml::readChildInt(element, "Level", m_level);
    xml::readChildInt(element, "Power", m_power);
    const TiXmlElement* rewards = element->FirstChildElement("Rewards");
    // Without a "Rewards" element the loop does not run and the list stays empty.
    for (const TiXmlElement* e = rewards ? rewards->FirstChildElement("Reward") : nullptr; e;
         e = e->NextSiblingElement("Reward")) {
        auto reward = std::make_shared<Reward>();
        reward->fromXml(e);
        m_rewards.push_back(reward);
    }
}
