/*
 * Kills a creature with enough upgrade points and summons another one into its slot under the same
 * master. The checks come before the kill, since it is not reversed afterwards.
 */
#include "Battle/Actions/CheckUpgradeAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Role.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int CheckUpgradeAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "creatureId", m_creatureId);
    return 1;
}

void CheckUpgradeAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    // A count of 99 is not enough; 100 is.
    if (!unit || unit->isDie() || unit->m_upgradeCount <= 99 || !unit->m_battle) return;
    Battle* battle = unit->m_battle;
    // This shared pointer keeps the old creature alive until it has served as the caster below.
    auto old = battle->findCreature(unit->m_objectId, false);
    if (!old) return;
    int slot = unit->m_slot;
    auto summoner = ActionTargets::ownMaster(unit);
    // The old form goes only when the new one has data and a master to
    // summon it into the freed slot.
    if (slot < 0 || !summoner || !DataTables::get().creature(m_creatureId)) return;
    old->beAttack(old->m_objectId, 99999999, HS_ATTACK, 0, DT_PHYSICAL, false);
    // Set directly, so the old form counts as dead whatever the blow did.
    old->m_dead = true;
    auto upgraded = ActionTargets::buildSummon(m_creatureId, *summoner, battle);
    if (!upgraded || !battle->sommon(upgraded, summoner.get(), slot)) return;
    ActionTargets::runSummonSteps(*upgraded, old.get());
}
