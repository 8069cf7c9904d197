/*
 * Turns a scaled part of the unit's attack into physical damage on its own side's master, with the
 * unit itself passed as the attacker.
 */
#include "Battle/Actions/DamageMasterAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/BattleCodes.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Model/XmlRead.h"

int DamageMasterAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readDouble(element, "ad", m_ad);
    return 1;
}

void DamageMasterAction::exec(Creature* unit, SkillActionContex& ctx, int, int, bool) {
    auto master = ActionTargets::ownMaster(unit);
    if (!master) return;
    int amount = unit->getDamage(0, static_cast<float>(m_ad));
    // The context's kind and index go along to name what caused the hit.
    master->beAttack(unit->m_objectId, amount, ctx.kind, ctx.getSkillIndex(), DT_PHYSICAL, false);
}
