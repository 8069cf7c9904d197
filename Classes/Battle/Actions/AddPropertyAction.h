#pragma once

#include <string>

#include "Battle/Actions/SkillAction.h"

// Adds an amount scaled from AP, attack, HP and a fixed value to a named
// property, and takes back everything it added when undone.
class AddPropertyAction : public SkillActionKind<AddPropertyAction> {
public:
    static constexpr const char* s_name = "AddProperty";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;
    std::string getTrigerKey() override { return m_property; }
    bool keepsState() const override { return true; }

    std::string m_property;
    std::string m_value;
    double m_apRate = 0;
    double m_adRate = 0;
    double m_targetAdRate = 0;
    double m_targetHpRate = 0;
    double m_targetApRate = 0;
    int m_lastAdded = 0;

protected:
    // The property m_property names, looked up when the action is read.
    int Creature::*m_field = nullptr;

    // The unit the property changes on; none when it is not in the battle.
    static Creature* findSubject(Creature* unit, const SkillActionContex& ctx, int targetId);
};
