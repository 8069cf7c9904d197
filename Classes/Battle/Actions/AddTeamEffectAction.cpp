/*
 * Hands one effect to whole teams, passing the race and creature filters on to
 * Team::addTeamEffect. The subject only has to exist and supply the battle for the own side; the
 * sides themselves are found from the acting unit.
 */
#include "Battle/Actions/AddTeamEffectAction.h"

#include <tinyxml.h>

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Team.h"
#include "Model/XmlRead.h"

int AddTeamEffectAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "effectId", m_effectId);
    xml::readInt(element, "creatureOnly", m_creatureOnly);
    xml::readInt(element, "ragion", m_ragion);
    xml::readInt(element, "raceOnly", m_raceOnly);
    xml::readInt(element, "raceExcept", m_raceExcept);
    // Cleared so that importing again does not mix old entries with new ones.
    m_creatureTypes.clear();
    const TiXmlElement* targets = element->FirstChildElement("TargetCreature");
    for (auto* type = targets ? targets->FirstChildElement("CreatureType") : nullptr; type;
         type = type->NextSiblingElement("CreatureType")) {
        int id = xml::intOr(type, "id", 0);
        // An entry without an id is skipped, a missing star counts as 1, and for a repeated id the
        // last star stands.
        if (id != 0) m_creatureTypes[id] = xml::intOr(type, "star", 1);
    }
    return 1;
}

void AddTeamEffectAction::exec(Creature* unit, SkillActionContex& ctx, int, int targetId, bool) {
    Creature* subject = ActionTargets::subject(unit, ctx, targetId, true);
    if (!subject || !unit) return;
    auto give = [&](const std::shared_ptr<Team>& team) {
        team->addTeamEffect(m_effectId, unit, m_creatureOnly > 0, m_raceOnly, m_raceExcept, &m_creatureTypes);
    };
    // The ragion is a set of bits: 1 is the own side, 2 the enemy side and 3 both. A missing own
    // team ends the action before the enemy side is reached.
    if (m_ragion & 1) {
        auto own = subject->m_battle ? subject->m_battle->getTeam(unit->m_side) : nullptr;
        if (!own) return;
        give(own);
    }
    if (m_ragion & 2) {
        if (auto enemy = ActionTargets::enemyTeam(unit)) give(enemy);
    }
}
