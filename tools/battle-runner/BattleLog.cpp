/*
 * Turns each incoming event into printed text by testing it against the known event types in turn.
 * The name table is the state that links one event to the next: a battle's start clears and
 * refills it, a summon adds to it, and the other lines look units up in it by object id. Events
 * therefore have to arrive in battle order for names to appear. A missing name or table row gives
 * a numbered label, so a gap in the data doesn't stop the log.
 */
#include "BattleLog.h"

#include <tinyxml.h>

#include <cstdio>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"

namespace {
// The lookup wants an exact key, so 0x100 gives "blue" while a value with two of these bits set,
// such as 0x101, is not found and gives "wild", as does any other unlisted value.
std::string colourName(int colour) {
    static const std::map<int, std::string> s_names = {{0x1, "red"},         {0x100, "blue"},
                                                       {0x1000, "green"},    {0x10000, "gray"},
                                                       {0x1000000, "white"}, {0x10000000, "dark"}};
    auto found = s_names.find(colour);
    return found == s_names.end() ? "wild" : found->second;
}

// Falls back to the id when the row is null or has no m_name attribute: id 7 then prints as "#7".
// Callers can pass a table lookup's result straight in.
std::string tableName(TiXmlElement* row, int id) {
    const char* text = row ? row->Attribute("m_name") : nullptr;
    return text ? text : "#" + std::to_string(id);
}

// Adds up the group sizes, so groups of 3 and 4 give 7. A cell that belongs to two groups is
// counted twice.
int stones(const CCXYZTOGroups& groups) {
    int count = 0;
    for (const auto& group : groups) count += static_cast<int>(group.size());
    return count;
}

int moved(const CCXYTOMoveOrGroups& groups) {
    int count = 0;
    for (const auto& group : groups) count += static_cast<int>(group.size());
    return count;
}

// Each case fills the same fixed buffer, and snprintf cuts off text that would not fit instead of
// writing past the end. A step type without a case of its own still shows up, by its number.
std::string describe(const CCAnalysis& step) {
    char text[96];
    switch (step.type) {
        case AT_SWAP:
            std::snprintf(text, sizeof text, "swap (%d,%d)-(%d,%d)", step.a.x, step.a.y, step.b.x, step.b.y);
            break;
        case AT_ELIMINATE:
            // The first number counts groups and the second the stones in them: two groups of 3
            // and 4 read "clear 2 line(s), 7 stones".
            std::snprintf(text, sizeof text, "clear %zu line(s), %d stones", step.eliminate.size(),
                          stones(step.eliminate));
            break;
        case AT_COMBINE:
            std::snprintf(text, sizeof text, "combine %zu", step.combine.size());
            break;
        case AT_EXPLODE:
            std::snprintf(text, sizeof text, "explode %d stones", stones(step.explode));
            break;
        case AT_DROP:
            std::snprintf(text, sizeof text, "drop and refill %d", moved(step.drop));
            break;
        case AT_CHANGE:
            std::snprintf(text, sizeof text, "change %d stones", stones(step.change));
            break;
        case AT_RESHUFFLE:
            std::snprintf(text, sizeof text, "reshuffle");
            break;
        default:
            std::snprintf(text, sizeof text, "step %d", step.type);
            break;
    }
    return text;
}
}  // namespace

// Uses find rather than the index operator, so asking for an unknown id leaves the table unchanged
// and returns the id itself, such as "#12".
std::string BattleLog::name(int objectId) const {
    auto found = m_names.find(objectId);
    return found == m_names.end() ? "#" + std::to_string(objectId) : found->second;
}

void BattleLog::printMoves(const NTF_BBAnalysis& moves) const {
    int index = 0;
    for (const auto& wave : moves.waves) {
        std::string line;
        // The separator goes in front of each step but the first, which is recognised by the line
        // still being empty.
        for (const auto& step : wave) line += (line.empty() ? "" : ", ") + describe(step);
        // Waves are numbered from 1, and a wave without steps still takes a number and prints an
        // empty line of moves.
        std::printf("    wave %d: %s\n", ++index, line.c_str());
    }
}

// The first cast that succeeds decides the line, and later branches are not tried. If one event
// type derives from another, the derived one has to be tested first. A null pointer or an event
// with no branch here prints nothing.
void BattleLog::print(const std::shared_ptr<GameEvent>& event) {
    if (auto begin = std::dynamic_pointer_cast<NTF_BattleBegin>(event)) {
        // Clearing comes before the check for a battle, so names from the previous battle are
        // dropped even when the notice carries none.
        m_names.clear();
        if (!begin->battle) return;
        for (int side = 1; side <= 2; ++side) {
            for (const auto& role : begin->battle->getTeam(side)->m_roles) {
                if (role) m_names[role->m_objectId] = role->m_name;
            }
        }
        // The headline names the role at index 0 of each team. It is printed after the table is
        // filled, since name() would otherwise find only numbers; a missing role is looked up as
        // id 0.
        auto first = begin->battle->getTeam(1)->getRoleByIndex(0);
        auto second = begin->battle->getTeam(2)->getRoleByIndex(0);
        std::printf("Battle %d (mode %d): %s against %s\n", begin->battle->m_id, begin->battle->m_mode,
                    name(first ? first->m_objectId : 0).c_str(),
                    name(second ? second->m_objectId : 0).c_str());
    } else if (auto turn = std::dynamic_pointer_cast<NTF_ChangeTurn>(event)) {
        std::printf("-- round %d: %s moves\n", turn->round, name(turn->roleId).c_str());
    } else if (auto moves = std::dynamic_pointer_cast<NTF_BBAnalysis>(event)) {
        printMoves(*moves);
    } else if (auto cleared = std::dynamic_pointer_cast<EV_Eliminate>(event)) {
        std::printf("  %s clears %d %s: +%d mana\n", name(cleared->roleId).c_str(), cleared->count,
                    colourName(cleared->colour).c_str(), cleared->mana);
    } else if (auto cast = std::dynamic_pointer_cast<NTF_UseSkill>(event)) {
        std::printf("  %s casts %s\n", name(cast->casterId).c_str(),
                    tableName(GameRes::resFindSkillData(cast->skillId), cast->skillId).c_str());
    } else if (auto hit = std::dynamic_pointer_cast<EV_Attack>(event)) {
        // A heal travels as a hit of a negative amount.
        if (hit->damage < 0) {
            // The amount is widened before its sign is turned, because negating the lowest int
            // would overflow. A damage of -25 prints as a heal for 25.
            std::printf("  %s heals %s for %lld (%d HP)\n", name(hit->attackerId).c_str(),
                        name(hit->targetId).c_str(), -static_cast<long long>(hit->damage), hit->targetHp);
        } else {
            std::printf("  %s hits %s for %d (%d HP left)\n", name(hit->attackerId).c_str(),
                        name(hit->targetId).c_str(), hit->damage, hit->targetHp);
        }
    } else if (auto added = std::dynamic_pointer_cast<NTF_AddEffect>(event)) {
        std::printf("  %s gains %s x%d\n", name(added->targetId).c_str(),
                    tableName(GameRes::resFindEffectData(added->effectId), added->effectId).c_str(),
                    added->stacks);
    } else if (auto removed = std::dynamic_pointer_cast<NTF_RemoveEffect>(event)) {
        std::printf("  %s loses %s\n", name(removed->creatureId).c_str(),
                    tableName(GameRes::resFindEffectData(removed->effectId), removed->effectId).c_str());
    } else if (auto summon = std::dynamic_pointer_cast<NTF_Sommon>(event)) {
        if (!summon->creature) return;
        // Registered under its object id so that later hits, effects and the creature's death can
        // name it. An id already in the table takes the new name.
        m_names[summon->creature->m_objectId] = summon->creature->m_name;
        std::printf("  %s summons %s into slot %d\n", name(summon->roleId).c_str(),
                    summon->creature->m_name.c_str(), summon->slot);
    } else if (auto died = std::dynamic_pointer_cast<EV_CreatureDie>(event)) {
        // The name stays in the table after a death, so later lines that mention the unit still
        // show it.
        std::printf("  %s dies\n", name(died->creatureId).c_str());
    } else if (auto fallen = std::dynamic_pointer_cast<EV_RoleDie>(event)) {
        std::printf("  %s falls\n", name(fallen->roleId).c_str());
    } else if (auto end = std::dynamic_pointer_cast<NTF_BattleEnd>(event)) {
        std::printf("Battle over: %s wins\n", end->winner ? name(end->winner).c_str() : "nobody");
    }
}
