/*
 * Holds the default display answers and the reading of the show flag.
 */
#include "Battle/Actions/SkillAction.h"

#include <tinyxml.h>

#include "Battle/Creature.h"
#include "Model/XmlRead.h"

std::string SkillAction::getSkillEffDesc(int) {
    return std::string();
}

int SkillAction::getSkillEffValue(Creature*, SkillActionContex&, int) {
    return 0;
}

int SkillAction::checkNeedShow(const TiXmlElement* element, Creature* unit) {
    m_show = false;
    int shown = xml::intOr(element, "bShow", 0);
    // Zero or a negative value is returned as read, and the unit's awake key stays as it was.
    if (shown <= 0) return shown;
    m_show = true;
    if (unit) unit->m_awakeKey = getTrigerKey();
    return shown;
}
