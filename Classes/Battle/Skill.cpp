/*
 * Loads castable skills from XML, checks whether a unit can pay for them and runs their actions. A
 * cast notes the attack values for the actions to read, checks the cost, announces the skill,
 * executes the actions and only then takes the mana from the caster's master. Creatures cast
 * without paying, while roles pay each colour. Equip actions take a separate path that can also be
 * undone. On the wire a skill is just its id, and the receiver fills in the rest from its own
 * table.
 */
#include "Battle/Skill.h"

#include <tinyxml.h>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Actions/SkillAction.h"
#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/ImportedRecords.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/Events/Events.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "Model/XmlRead.h"

// Names must match exactly, including the spelling "sommon", since the table data is looked up as
// written.
int Skill::targetKindOf(const std::string& text) {
    static const std::map<std::string, int> s_kinds = {
        {"none", TK_NONE},   {"monster", TK_MONSTER}, {"role", TK_ROLE},   {"creature", TK_CREATURE},
        {"skill", TK_SKILL}, {"item", TK_ITEM},       {"stone", TK_STONE}, {"sommon", TK_SOMMON}};
    auto it = s_kinds.find(text);
    return it == s_kinds.end() ? s_unknownTargetKind : it->second;
}

// The result is the key under which import files the cost and canCast asks for mana, so these bits
// must agree with the colours of the mana store. Unlisted names give 0.
int Skill::costColourOf(const std::string& text) {
    static const std::map<std::string, int> s_colours = {
        {"red", 0x1}, {"blue", 0x100}, {"green", 0x1000}, {"white", 0x1000000}, {"black", 0x10000000}};
    auto it = s_colours.find(text);
    return it == s_colours.end() ? 0 : it->second;
}

int Skill::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "id", m_id);
    m_name = xml::textOr(element, "m_name", m_name);
    m_pic = xml::textOr(element, "m_pic", m_pic);
    m_desc = xml::textOr(element, "desc", m_desc);
    m_notedAp = 0;
    m_notedAd = 0;
    m_targetKind = targetKindOf(xml::textOr(element, "cast_type"));
    m_targetRegion = xml::intOr(element, "ragion_type", 0);
    if (const TiXmlElement* costs = element->FirstChildElement("Costs")) {
        for (auto* cost = costs->FirstChildElement("Cost"); cost; cost = cost->NextSiblingElement("Cost")) {
            // Costs are assigned, not added: of two entries with the same colour the later one
            // counts.
            m_costs[costColourOf(xml::textOr(cost, "type"))] = xml::intOr(cost, "value", 0);
        }
    }
    m_beginAnimation = xml::intOr(element, "beginAnimation", 0);
    m_fireAnimation = xml::intOr(element, "fireAnimation", 0);
    m_hitAnimation = xml::intOr(element, "hitAnimation", 0);
    if (const TiXmlElement* active = element->FirstChildElement("Active")) {
        for (auto* entry = active->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            auto action = ActionFactory::createIns(entry->ValueStr());
            // An unknown action is left out and the skill still loads, unlike SkillEffect::import,
            // which gives up there.
            if (!action) continue;
            action->import(entry);
            // Actions are appended, so importing twice into one skill would hold them twice.
            m_actions.push_back(action);
        }
    }
    m_beginsoundeff = xml::textOr(element, "beginsoundeff");
    m_firesoundeff = xml::textOr(element, "firesoundeff");
    m_hitsoundeff = xml::textOr(element, "hitsoundeff");
    m_showDesc = xml::intOr(element, "showDesc", 1);
    return 1;
}

int Skill::getTotalCost() const {
    int total = 0;
    for (const auto& [colour, amount] : m_costs) total += amount;
    return total;
}

// A creature needs only a master, whatever the skill costs. A role needs enough of every colour,
// each checked alone, so a surplus of one cannot cover another.
bool Skill::canCast(const Creature* unit) const {
    if (!unit) return false;
    const auto& master = unit->ownMaster();
    if (!master) return false;
    if (!unit->isRole()) return true;
    for (const auto& [colour, amount] : m_costs) {
        if (master->getCurrentMana(colour) < amount) return false;
    }
    return true;
}

void Skill::cast(const std::shared_ptr<Creature>& caster, int targetKind, int target) {
    if (!caster) return;
    auto master = caster->getOwnMaster();
    if (!master || !caster->m_battle) return;
    float factor = 1.0f;
    if (!caster->isRole()) {
        // Creatures borrow their master's AP, scaled by their own worth. With a pentacle value of
        // 8, level 1 and a rare rate of 2 this is 10 / 10 * 2 * 0.25 + 0.5 = 1.0, so an AP of 100
        // is noted as 100. Roles keep a factor of 1.
        factor = ((caster->getPenTacleValue() + 2.0f) + (static_cast<float>(caster->getLevel()) - 1) * 0.1f) /
                     10.0f * caster->getRareRate() * 0.5f * 0.5f +
                 0.5f;
    }
    m_notedAp = truncated(static_cast<float>(master->getAp()) * factor);
    m_notedAd = caster->getDamage(0, 1.0f);
    // The notes above are already taken when a cast is refused here, but nothing has been
    // broadcast, executed or spent.
    if (!canCast(caster.get())) return;

    Battle* battle = caster->m_battle;
    auto notice = NTF_UseSkill::create();
    notice->casterId = caster->m_objectId;
    notice->skillId = m_id;
    battle->broadcast(notice);

    SkillActionContex context;
    context.kind = CK_SKILL;
    context.skill = this;
    // The copy keeps the walk valid if an action changes the skill's own list.
    ActionSnapshot actions(m_actions.begin(), m_actions.end());
    for (auto& action : actions) action->exec(caster.get(), context, targetKind, target, false);

    auto mana = EV_ManaChange::create();
    mana->roleId = master->m_objectId;
    if (caster->isRole()) {
        for (const auto& [colour, amount] : m_costs) {
            // Payment follows the actions, so they still see the unspent mana. useMana sends no
            // mana event itself; the new amounts are collected for the one broadcast below.
            master->useMana(colour, amount);
            mana->mana[colour] = master->getCurrentMana(colour);
        }
    }
    battle->broadcast(mana);
}

// The unit is dereferenced unchecked and must not be null. It is both the caster and the target,
// and its AP and damage are noted afresh for the undo as well. The list is walked directly, so an
// equip action must not alter it.
void Skill::runEquipActions(Creature* unit, bool undo) {
    m_notedAp = unit->getAp();
    m_notedAd = unit->getDamage(0, 1.0f);
    SkillActionContex context;
    context.kind = CK_SKILL;
    context.skill = this;
    for (auto& action : m_equipActions) action->exec(unit, context, 0, unit->m_objectId, undo);
}

void Skill::onEquip(Creature* unit) {
    runEquipActions(unit, false);
}

void Skill::onUnequip(Creature* unit) {
    runEquipActions(unit, true);
}

void Skill::writeTo(OutputStream& out) const {
    out << m_id;
}

void Skill::readFrom(InputStream& in) {
    in >> m_id;
    // An id the table does not know leaves all other fields as they were.
    if (TiXmlElement* data = DataTables::get().skill(m_id)) ImportedRecords::importSkill(*this, data);
}
