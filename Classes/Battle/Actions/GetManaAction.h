#pragma once

#include "Battle/Actions/SkillAction.h"

// Gives (or, with a negative value, takes) mana of one colour to the own master.
class GetManaAction : public SkillActionKind<GetManaAction> {
public:
    static constexpr const char* s_name = "GetMana";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_type = 0;
    int m_value = 0;
};
