/*
 * Fires EF_CLEAN_TEAM_DEBUFF on the unit, then removes the first debuff found on each creature.
 */
#include "Battle/Actions/RemoveTeamOneDebuffAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/BattleCodes.h"
#include "Battle/Creature.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"

int RemoveTeamOneDebuffAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void RemoveTeamOneDebuffAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    if (!unit) return;
    unit->trigerEffect(EF_CLEAN_TEAM_DEBUFF);
    auto team = ActionTargets::ownTeam(unit);
    if (!team) return;
    // Iterates a copy, so a removal that alters the team's map cannot upset the loop.
    auto creatures = team->m_creatures;
    for (auto& [slot, creature] : creatures) {
        if (!creature) continue;
        for (auto& [id, effect] : creature->m_effects) {
            if (!effect || effect->m_isBuff != 2) continue;
            creature->removeEffect(id, true);
            // Also leaves the loop before an iterator that the removal may have invalidated is
            // used again.
            break;
        }
    }
}
