/*
 * Builds a creature for a hero, puts it into the battle and runs its summon steps. The display
 * value builds one too, without a battle, just to read its attack or maximum HP.
 */
#include "Battle/Actions/SommonAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int SommonAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "type", m_type);
    return 1;
}

void SommonAction::exec(Creature* unit, SkillActionContex&, int, int targetId, bool) {
    // The name check is what makes the static_cast to Role valid.
    if (!unit || unit->getName() != Role::s_objName || !unit->m_battle) return;
    auto* role = static_cast<Role*>(unit);
    auto creature = ActionTargets::buildSummon(m_type, *role, role->m_battle);
    // The steps run only after the battle has accepted the creature.
    if (!creature || !role->m_battle->sommon(creature, role, targetId)) return;
    ActionTargets::runSummonSteps(*creature, role);
}

std::string SommonAction::getSkillEffDesc(int row) {
    return DataTables::get().uiMessage(row == 1 ? "SkillEffSommon1" : "SkillEffSommon2");
}

int SommonAction::getSkillEffValue(Creature* unit, SkillActionContex&, int row) {
    auto* role = dynamic_cast<Role*>(unit);
    auto creature = role ? ActionTargets::buildSummon(m_type, *role, nullptr) : nullptr;
    if (!creature) return 0;
    // Row 1 is the attack; other rows give maximum HP.
    return row == 1 ? creature->getDamage(0, 1.0f) : creature->getMaxHp();
}
