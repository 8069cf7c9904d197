/*
 * Empties the unit's skill list, equips the one configured skill and announces the result.
 */
#include "Battle/Actions/ChangeSkillAction.h"

#include "Battle/Creature.h"
#include "Model/Events/Events.h"
#include "Model/XmlRead.h"

int ChangeSkillAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "skillId", m_skillId);
    return 1;
}

void ChangeSkillAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    if (!unit) return;
    unit->uneuipAllSkill();
    unit->equipSkillById(m_skillId, 0);
    // Filled after the swap, so that listeners receive the new skill list and not the old one.
    auto event = EV_SkillChange::create();
    event->creatureId = unit->m_objectId;
    event->skills = unit->m_skills;
    unit->postEvent(event);
}
