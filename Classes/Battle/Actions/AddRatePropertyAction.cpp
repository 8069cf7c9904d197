#include "Battle/Actions/AddRatePropertyAction.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Model/XmlRead.h"

long long AddRatePropertyAction::s_owners = 0;

int AddRatePropertyAction::import(const TiXmlElement* element) {
    if (!AddPropertyAction::import(element)) return 0;
    xml::readString(element, "activeRate", m_activeRate);
    return 1;
}

void AddRatePropertyAction::exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId,
                                 bool undo) {
    AddPropertyAction::exec(unit, ctx, targetType, targetId, undo);
    Creature* subject = findSubject(unit, ctx, targetId);
    if (!subject) return;
    std::string key = m_property + "_rate";
    if (undo) {
        // Effects holding the same chance may end in any order: the chance
        // goes back to the newest one still held, or to the original.
        if (auto restored = subject->m_rateOverrides.pop(key, m_owner)) subject->setProperty(key, *restored);
    } else {
        std::string rate = std::to_string(std::atoi(m_activeRate.c_str()));
        subject->m_rateOverrides.push(key, m_owner, subject->getProperty(key), rate);
        subject->setProperty(key, rate);
    }
    ActionTargets::postPropertyChange(subject, key);
}
