/*
 * Sends a separate hit to each chosen unit of one or both teams. exec finds both teams and works
 * out the AP part once, then hitSide walks a team: its first role, then the living creatures that
 * pass the race filters. The amount is worked out per target because a part of it scales with that
 * target's maximum HP.
 */
#include "Battle/Actions/DamageAllAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int DamageAllAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "value", m_value);
    xml::readInt(element, "type", m_type);
    xml::readDouble(element, "apRate", m_apRate);
    xml::readDouble(element, "targetMaxhpRate", m_targetMaxhpRate);
    xml::readInt(element, "ragion", m_ragion);
    xml::readInt(element, "creatureOnly", m_creatureOnly);
    xml::readInt(element, "raceOnly", m_raceOnly);
    xml::readInt(element, "raceExcept", m_raceExcept);
    return 1;
}

void DamageAllAction::exec(Creature* unit, SkillActionContex& ctx, int, int, bool) {
    auto ownTeam = ActionTargets::ownTeam(unit);
    auto ownMaster = ActionTargets::ownMaster(unit);
    auto enemyTeam =
        ownMaster && unit->m_battle ? unit->m_battle->getEnemyTeam(ownMaster->m_objectId) : nullptr;
    if (!ownTeam || !enemyTeam) return;
    // The effect rate is a percentage: 100 changes nothing, and 150 turns a base of 41 into 61.
    float rate = static_cast<float>(ctx.getSkillEffectRate() / 100.0);
    int apPart = truncated(ctx.getAp() * m_apRate);
    auto hit = [&](Creature& target) {
        int base = m_value + apPart + truncated(target.getMaxHp() * m_targetMaxhpRate);
        int amount = truncated(static_cast<float>(base) * rate);
        target.beAttack(unit->m_objectId, amount, ctx.kind, ctx.getSkillIndex(), m_type, false);
    };
    auto hitSide = [&](const std::shared_ptr<Team>& team) {
        auto master = team->getRoleByIndex(0);
        // A non-zero m_creatureOnly spares the master; the race filters do not apply to it.
        if (master && m_creatureOnly == 0) hit(*master);
        for (auto& creature : team->getLivingCreatures()) {
            if (ActionTargets::passesRace(creature->m_type, m_raceOnly, m_raceExcept)) hit(*creature);
        }
    };
    // Bit 1 is the own side and bit 2 the enemy side, so the default 3 hits both, own side first.
    if (m_ragion & 1) hitSide(ownTeam);
    if (m_ragion & 2) hitSide(enemyTeam);
}

std::string DamageAllAction::getSkillEffDesc(int) {
    return m_ragion == 1 ? std::string() : DataTables::get().uiMessage("SkillEffDesc1");
}

// The maximum HP part depends on the target and is left out here.
int DamageAllAction::getSkillEffValue(Creature*, SkillActionContex& ctx, int) {
    return ActionTargets::stacks(ctx) * (truncated(ctx.getAp() * m_apRate) + m_value);
}
