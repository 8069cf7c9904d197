#pragma once

#include <memory>
#include <vector>

#include "Model/Reward.h"

class TiXmlElement;

// The event the server attaches to a step of a PvE map: for a battle step
// (type 1) the opponent's NPC id, its level and power, and the rewards.
class StepEvent {
public:
    // A new parse: type, id and rewards start again; level, power and the
    // current step keep their values when their elements are missing. The
    // values are the child elements' texts.
    void fromXml(const TiXmlElement* element);

    int m_type = 0;
    int m_id = 0;
    int m_level = 1;
    int m_power = 1;
    int m_currentStep = 0;
    std::vector<std::shared_ptr<Reward>> m_rewards;
};
