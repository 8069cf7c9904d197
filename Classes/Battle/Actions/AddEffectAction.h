#pragma once

#include "Battle/Actions/SkillAction.h"

// Gives a status effect to the subject or a master, the unit being the caster.
class AddEffectAction : public SkillActionKind<AddEffectAction> {
public:
    static constexpr const char* s_name = "AddEffect";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;
    int getRowCount() override;

    int m_effectId = 0;
    int m_ragion = 0;
};
