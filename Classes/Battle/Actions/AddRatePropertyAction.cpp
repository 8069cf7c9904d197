#include "Battle/Actions/AddRatePropertyAction.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Model/XmlRead.h"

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
        subject->setProperty(key, m_replaced ? m_replacedRate : "0");
        m_replaced = false;
    } else {
        if (!m_replaced) {
            m_replacedRate = subject->getProperty(key);
            m_replaced = true;
        }
        subject->setProperty(key, std::to_string(std::atoi(m_activeRate.c_str())));
    }
    ActionTargets::postPropertyChange(subject, key);
}
