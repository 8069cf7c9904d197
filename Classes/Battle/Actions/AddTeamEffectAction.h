#pragma once

#include <map>

#include "Battle/Actions/EffectDisplayAction.h"

// Gives a team effect to the own side, the enemy side or both.
class AddTeamEffectAction : public SkillActionKind<AddTeamEffectAction, EffectDisplayAction> {
public:
    static constexpr const char* s_name = "AddTeamEffect";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_creatureOnly = 0;
    int m_ragion = 1;
    int m_raceOnly = 0;
    int m_raceExcept = 0;
    // Creature id -> minimum star.
    std::map<int, int> m_creatureTypes;
};
