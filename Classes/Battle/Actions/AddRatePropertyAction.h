#pragma once

#include <string>

#include "Battle/Actions/AddPropertyAction.h"

// AddProperty, and the chance of the property (its "_rate" key) set to
// "activeRate" while the action holds.
class AddRatePropertyAction : public SkillActionKind<AddRatePropertyAction, AddPropertyAction> {
public:
    static constexpr const char* s_name = "AddRateProperty";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    std::string m_activeRate;

private:
    // This action's layers among the chances set over a unit's property.
    const long long m_owner = ++s_owners;
    static long long s_owners;
};
