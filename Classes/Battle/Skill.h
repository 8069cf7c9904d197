#pragma once

#include <boost/container/small_vector.hpp>

#include <map>
#include <memory>
#include <string>

#include "Battle/RecordText.h"
#include "Model/RegisteredObj.h"

class Creature;
class SkillAction;
class TiXmlElement;

// A castable skill from the skill table. It travels as its id; the receiver
// rebuilds the rest from its own table.
class Skill : public RegisteredObj<Skill> {
public:
    static constexpr const char* s_objName = "Skill";
    // "cast_type" outside the known names.
    static constexpr int s_unknownTargetKind = 0x11111111;
    // A skill holds one or two actions nearly always: held in place, a copy
    // of the skill makes no list of its own.
    using ActionList = boost::container::small_vector<std::shared_ptr<SkillAction>, 2>;

    int import(const TiXmlElement* element);
    bool canCast(const Creature* unit) const;
    bool canCast(const std::shared_ptr<Creature>& unit) const { return canCast(unit.get()); }
    void cast(const std::shared_ptr<Creature>& caster, int targetKind, int target);
    void onEquip(Creature* unit);
    void onUnequip(Creature* unit);
    // The sum of every colour cost.
    int getTotalCost() const;

    static int targetKindOf(const std::string& text);
    static int costColourOf(const std::string& text);

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    int m_id = 0;
    RecordText m_name;
    int m_targetKind = 0;
    int m_targetRegion = 0;
    RecordText m_pic;
    RecordText m_desc;
    int m_notedAp = 0;
    int m_notedAd = 0;
    int m_showDesc = 0;
    int m_beginAnimation = 0;
    int m_fireAnimation = 0;
    int m_hitAnimation = 0;
    RecordText m_beginsoundeff;
    RecordText m_firesoundeff;
    RecordText m_hitsoundeff;
    ActionList m_equipActions;
    ActionList m_actions;
    // Colour bit -> amount, ascending colour bit.
    std::map<int, int> m_costs;

private:
    void runEquipActions(Creature* unit, bool undo);
};
