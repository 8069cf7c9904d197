/*
 * Takes m_value from each colour in s_manaColours of the enemy master.
 */
#include "Battle/Actions/ManaBurnAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Role.h"
#include "Model/XmlRead.h"

int ManaBurnAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "value", m_value);
    return 1;
}

void ManaBurnAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    auto master = ActionTargets::enemyMaster(unit);
    if (!master) return;
    for (int colour : Role::s_manaColours) master->useMana(colour, m_value);
    // Sent once after the loop, so one broadcast covers all the colours.
    master->broadcastMana();
}
