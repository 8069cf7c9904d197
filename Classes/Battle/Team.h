#pragma once

#include <map>
#include <memory>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "Model/RegisteredObj.h"

class Battle;
class Creature;
class GameEvent;
class Role;
class SkillEffect;

// One side of a battle: its roles (index 0 is the master), four creature
// slots and the effects the whole side holds.
class Team : public RegisteredObj<Team> {
public:
    static constexpr const char* s_objName = "Team";
    static constexpr int s_slots = 4;

    Team() = default;
    explicit Team(int side) : m_side(side) {}

    bool addRole(const std::shared_ptr<Role>& role, bool replace);
    std::shared_ptr<Role> getRoleByIndex(int index) const;
    int getNextAvalableRoleIndex() const;
    std::shared_ptr<Role> findRole(int objectId) const;
    std::shared_ptr<Role> findRoleByPID(int pid) const;
    std::shared_ptr<Creature> findCreature(int objectId, bool withDead) const;
    std::shared_ptr<Creature> getCreatureByIndex(int slot) const;
    std::shared_ptr<Creature> getFirstCreature() const;
    std::shared_ptr<Creature> getRandomCreature() const;
    int getCreatureCount() const;
    // The living creatures in ascending slot order; a team's slots fit in
    // place (lists are taken on every hit and mana spend).
    using Creatures = boost::container::small_vector<std::shared_ptr<Creature>, s_slots>;
    Creatures getLivingCreatures() const;

    bool sommon(const std::shared_ptr<Creature>& creature, Role* summoner, int slot);
    void removeCreature(int slot);

    void addTeamEffect(int effectId, Creature* caster, bool creatureOnly, int raceOnly, int raceExcept,
                       const std::map<int, int>* requirements);
    void addAuraEffect(const std::shared_ptr<Creature>& creature);
    void removeTeamEffect(int effectId) { m_teamEffects.erase(effectId); }

    void broadcast(const std::shared_ptr<GameEvent>& event);
    void broadcast(const std::shared_ptr<GameEvent>& event, int pid);
    void rebindBattle(Battle* battle);
    void resetHp();
    void initMana();
    void onActiveAwakeEffect();
    void effectNextRound();
    void cleanupDieCreature();
    void resetRound();
    void onEndTurn();

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    int m_side = 0;
    std::map<int, std::shared_ptr<Creature>> m_creatures;
    std::map<int, std::shared_ptr<SkillEffect>> m_teamEffects;
    std::vector<std::shared_ptr<Role>> m_roles;

private:
    // To every role the predicate picks.
    template <class Pick>
    void broadcastTo(const std::shared_ptr<GameEvent>& event, Pick pick);
};
