/*
 * Makes a hero attack at once, and estimates the damage for the skill description from the same
 * two numbers. Units that are not a Role do not attack.
 */
#include "Battle/Actions/AttackAction.h"

#include "Battle/Role.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int AttackAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "addPower", m_addPower);
    xml::readInt(element, "fAD", m_fAD);
    return 1;
}

void AttackAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    if (auto* role = dynamic_cast<Role*>(unit)) role->attack(m_addPower, false, m_fAD);
}

std::string AttackAction::getSkillEffDesc(int) {
    return DataTables::get().uiMessage("SkillEffDesc1");
}

int AttackAction::getSkillEffValue(Creature* unit, SkillActionContex&, int) {
    // Dividing by 100.0 keeps the fraction: 50 becomes 0.5, where integer division would give 0.
    return unit ? unit->getDamage(m_addPower, static_cast<float>(m_fAD / 100.0)) : 0;
}
