/*
 * Turns the imported amounts into one heal for the own master and one for each living creature,
 * with a per-stack figure for the skill text.
 */
#include "Battle/Actions/TeamHealAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int TeamHealAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "value", m_value);
    xml::readDouble(element, "apRate", m_apRate);
    xml::readDouble(element, "targetHpRate", m_targetHpRate);
    return 1;
}

void TeamHealAction::exec(Creature* unit, SkillActionContex& ctx, int, int, bool) {
    auto team = ActionTargets::ownTeam(unit);
    if (!team) return;
    // The AP share is worked out once for everyone: value 50, rate 0.5 and 200 AP give 150.
    int base = truncated(ctx.getAp() * m_apRate);
    if (auto master = team->getRoleByIndex(0)) {
        master->heal(m_value + base, unit->m_objectId, ctx.kind, ctx.getSkillIndex());
    }
    for (auto& creature : team->getLivingCreatures()) {
        // Only creatures get the share of their own maximum: with rate 0.1 and 300 hp, 30 more on
        // top of that 150.
        int extra = m_targetHpRate > 0 ? truncated(creature->getMaxHp() * m_targetHpRate) : 0;
        creature->heal(m_value + base + extra, unit->m_objectId, ctx.kind, ctx.getSkillIndex());
    }
}

std::string TeamHealAction::getSkillEffDesc(int) {
    return DataTables::get().uiMessage("SkillEffHeal");
}

int TeamHealAction::getSkillEffValue(Creature*, SkillActionContex& ctx, int) {
    return ActionTargets::stacks(ctx) * (truncated(ctx.getAp() * m_apRate) + m_value);
}
