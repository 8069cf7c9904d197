/*
 * Adds the hero's scaled attack, a fixed value and each creature's scaled attack into one strike.
 * Both exec and the display value come from total(); exec counts every creature in the team's map,
 * the display only the living.
 */
#include "Battle/Actions/GroupAttackAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int GroupAttackAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "damage", m_damage);
    xml::readDouble(element, "creatureAD", m_creatureAD);
    xml::readDouble(element, "heroAttack", m_heroAttack);
    return 1;
}

int GroupAttackAction::total(const Role& role, bool livingOnly) const {
    // Each part is truncated alone: hero attack 21 at 0.5, damage 5 and two creatures of 7 at 0.5
    // give 10 + 5 + 3 + 3 = 21.
    int sum = truncated(role.getDamage(0, 1.0f) * m_heroAttack) + m_damage;
    auto team = role.getOwnTeam();
    if (!team) return sum;
    for (const auto& [slot, creature] : team->m_creatures) {
        if (!creature || (livingOnly && creature->isDie())) continue;
        sum += truncated(creature->getDamage(0, 1.0f) * m_creatureAD);
    }
    return sum;
}

void GroupAttackAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    // The cast gives null for a unit that is not a Role, so nothing happens then.
    auto* role = dynamic_cast<Role*>(unit);
    if (!role || !role->getOwnTeam()) return;
    role->attack(total(*role, false), false, 0);
}

std::string GroupAttackAction::getSkillEffDesc(int) {
    return DataTables::get().uiMessage("SkillEffDesc1");
}

int GroupAttackAction::getSkillEffValue(Creature* unit, SkillActionContex&, int) {
    auto* role = dynamic_cast<Role*>(unit);
    return role ? total(*role, true) : 0;
}
