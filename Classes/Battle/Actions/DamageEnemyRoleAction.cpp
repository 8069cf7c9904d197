/*
 * Makes the unit strike role 0 of the enemy side with physical damage drawn from its own attack.
 */
#include "Battle/Actions/DamageEnemyRoleAction.h"

#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Model/XmlRead.h"

int DamageEnemyRoleAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readDouble(element, "ad", m_ad);
    return 1;
}

void DamageEnemyRoleAction::exec(Creature* unit, SkillActionContex& ctx, int, int, bool) {
    if (!unit || !unit->m_battle) return;
    auto master = unit->m_battle->getEnemyRole(unit->m_objectId, 0);
    if (!master) return;
    // The second argument scales the attack: 1.0f stands for all of it, so an m_ad of 0.5 asks for
    // half.
    int amount = unit->getDamage(0, static_cast<float>(m_ad));
    master->beAttack(unit->m_objectId, amount, ctx.kind, ctx.getSkillIndex(), DT_PHYSICAL, false);
}
