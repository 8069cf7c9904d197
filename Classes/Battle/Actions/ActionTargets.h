#pragma once

#include <memory>
#include <string>

class Battle;
class Creature;
class Role;
class SkillActionContex;
class Team;

// The steps the action kinds share: finding the unit an action acts on, the
// teams and masters around the acting unit, and the race filters.
class ActionTargets {
public:
    // The holder for an effect's actions; otherwise the battle's unit with
    // objectId targetId.
    static Creature* subject(Creature* unit, const SkillActionContex& ctx, int targetId, bool withDead);
    static std::shared_ptr<Team> ownTeam(const Creature* unit);
    static std::shared_ptr<Role> ownMaster(const Creature* unit);
    static std::shared_ptr<Team> enemyTeam(const Creature* unit);
    static std::shared_ptr<Role> enemyMaster(const Creature* unit);
    // Ragion 1 the own master, 2 the enemy master, anything else the subject.
    static Creature* byRagion(const Creature* unit, Creature* subject, int ragion);
    // A filter value of 0 lets every type through.
    static bool passesRace(int type, int raceOnly, int raceExcept);
    // The stack count of the context's effect; 1 for other contexts.
    static int stacks(const SkillActionContex& ctx);
    // EV_PropertyChange with the unit's current value of the property.
    static void postPropertyChange(Creature* unit, const std::string& name);
    // The same, for a property looked up before (Creature::propertyField).
    static void postPropertyChange(Creature* unit, const std::string& name, int Creature::*field);
    // The hero's current mana of the five colours; 0 for a creature.
    static int manaSum(const Creature* unit);

    // A new creature of the data row, grown to the summoner's power (or
    // level); none without data. With a battle it takes the next object id.
    static std::shared_ptr<Creature> buildSummon(int creatureId, const Role& summoner, Battle* battle);
    // What a placed summon does: its ability, then haste or summoning sickness.
    static void runSummonSteps(Creature& creature, Creature* caster);
    // Casts the unit's costliest castable skill at a target that fits its
    // target kind; weakest picks the lowest-HP creature instead of a random one.
    // A cast made inside a few nested automatic casts is dropped and logged.
    static void castAutomatically(Creature* unit, int targetType, bool weakest);
};
