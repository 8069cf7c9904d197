#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "Battle/PropertyOverrides.h"
#include "Model/Arithmetic.h"
#include "Model/RegisteredObj.h"

class Battle;
class GameEvent;
class Role;
class Skill;
class SkillAction;
class SkillEffect;
class Team;
class TiXmlElement;

// A battle unit: a summoned card creature, a monster, and the base of Role.
// Its 64 integer properties (CreatureProperties.def) are read and written by
// name as decimal text; the member of each property carries the property's
// key as its name. Effects and round hooks are in Creature.cpp, damage
// (attack, attackOne, beAttack and the stages of the victim's pipeline) in
// CreatureDamage.cpp.
class Creature : public RegisteredObj<Creature>, public std::enable_shared_from_this<Creature> {
public:
    static constexpr const char* s_objName = "Creature";

    // One entry of the on-attack and on-kill effect tables.
    struct EffectChance {
        int rate = 0;
        bool creatureOnly = false;
        int ragion = 0;
    };
    using ActionList = std::list<std::shared_ptr<SkillAction>>;
    using EffectMap = std::map<int, std::shared_ptr<SkillEffect>>;
    using SkillMap = std::map<int, std::shared_ptr<Skill>>;

    Creature();
    ~Creature() override;

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;
    virtual void onNextRound();
    virtual bool isRole() const { return false; }
    virtual void import(const TiXmlElement* element);
    virtual void postEvent(const std::shared_ptr<GameEvent>& event);
    virtual void die();
    virtual int getDamage(int add, float mult) const;
    int getHp() const { return saturatedAdd(m_hp, m_addHp); }
    virtual int getMaxHp() const;
    virtual int getHpReg() const { return m_hpReg; }
    virtual int getHealRate() const { return m_healRate; }
    virtual int getAp() const;
    virtual void setProperty(const std::string& name, const std::string& value);
    virtual std::string getProperty(const std::string& name) const;
    bool checkPropertyByRate(const std::string& name) const;
    virtual void addProperty(const std::string& name, const std::string& value);
    // A stored property by key, for callers that look one up once and change
    // it often; null for a key that names none.
    using PropertyField = int Creature::*;
    static PropertyField propertyField(const std::string& name);
    // addProperty and getProperty of a property looked up before; a null
    // field changes nothing and reads as empty, as an unknown key does.
    void addProperty(PropertyField field, int amount);
    std::string getProperty(PropertyField field) const;
    virtual int getLevel() const { return m_level; }

    bool isDie() const { return m_dead || m_hp < 1; }
    // A stunned unit, or one made unable to attack, passes its move and its blows.
    bool canAttack() const { return m_isStun < 1 && m_attackable <= 0; }
    float getRareRate() const;
    float getPenTacleValue() const;
    float getAwakeRate() const;
    int getBattlePoint() const;
    bool isPowerUped() const { return m_level + m_semiPentacle + m_awake > 1; }

    // Skills by slot 1 to 6.
    int equipSkill(const std::shared_ptr<Skill>& skill, int slot);
    int equipSkillById(int skillId, int slot);
    int uneuipSkill(int skillId);
    void uneuipAllSkill();
    int findEmptySlot() const;
    std::shared_ptr<Skill> findSkill(int skillId, bool ownOnly) const;
    std::shared_ptr<Skill> getSkillRand() const;
    int getAllCanCastSkill(std::map<int, std::list<std::shared_ptr<Skill>>>& groups);
    std::shared_ptr<Skill> getCanCastSkillRand();

    void recover(int mode);
    void resetHp();
    void onSommon() {}
    void onSommonExec();
    void onRage();

    // Held status effects.
    void addEffect(int effectId, Creature* caster, const std::shared_ptr<SkillEffect>& tmpl);
    EffectMap::iterator removeEffect(int effectId, bool end);
    std::shared_ptr<SkillEffect> findEffect(int effectId) const;
    void setEffectMutiple(int effectId, int stacks);
    void trigerEffect(int effectId);
    void trigerAwake(int creatureId);
    void trigerAwakeByKey(const std::string& key);
    void onAttack();
    void removeAllEffect();
    void onNextActionPerRound();
    void heal(int amount, int healerId, int source, int skillIndex);
    void activeAwakeEffect();
    void removeAwakeEffect();
    bool holdsDebuff() const;
    // Removes, as a whole and in id order, every held effect the predicate
    // picks. The walk goes by id, so it stays valid whatever the removals'
    // undo actions do to the map.
    template <class Pick>
    void removeEffectsWhere(Pick pick) {
        for (auto it = m_effects.begin(); it != m_effects.end();) {
            int id = it->first;
            if (it->second && pick(*it->second)) removeEffect(id, true);
            it = m_effects.upper_bound(id);
        }
    }

    // Damage.
    void attack(const std::shared_ptr<Creature>& target, bool deferDeath);
    void attackOne(const std::shared_ptr<Creature>& target, bool deferDeath, int damage);
    int beAttack(int attackerId, int damage, int source, int skillIndex, int damageType, bool deferDeath);

    // The team of the unit's side and its master, when bound to a battle.
    std::shared_ptr<Team> getOwnTeam() const;
    std::shared_ptr<Role> getOwnMaster() const;
    // The master's own entry in its team (empty when unbound), for a quick
    // look that takes no reference: it is valid until the team changes.
    const std::shared_ptr<Role>& ownMaster() const;

    int m_objectId = 0;
    int m_creatureId = 0;
    int m_side = 0;
    int m_level = 1;
    int m_summonLevel = 0;
    std::string m_name = "Monster";
    int m_type = 1;
    int m_star = 1;
    int m_semiPentacle = 0;
    int m_rank = 0;
    int m_special = 0;
    int m_stamina = 0;
    int m_awake = 0;
    int m_gbAttend = 0;

    // Base stats: the data's "hp", "ad" and "ap".
    int m_baseHp = 100;
    int m_ad = 0;
    int m_ap = 100;
    // The stored properties, each named by its key.
#define CREATURE_PROPERTY(key, initial) int key = initial;
#include "Battle/CreatureProperties.def"
#undef CREATURE_PROPERTY

    // Not owned: the battle holds its units.
    Battle* m_battle = nullptr;
    int m_slot = -1;
    std::string m_pic;
    SkillMap m_skills;
    EffectMap m_effects;
    std::map<int, EffectChance> m_attackEffects;
    std::map<int, EffectChance> m_killEffects;
    ActionList m_ability;
    ActionList m_rageAbility;
    ActionList m_deathAbility;
    std::string m_awakeKey;
    ActionList m_awakeActions;
    int m_blockedTotal = 0;
    bool m_dead = false;
    // Chances set over the unit's properties by the actions that hold them.
    PropertyOverrides m_rateOverrides;

protected:
    // Runs an ability list as the unit's own (context kind 3).
    void runAbility(const ActionList& actions);
    // The part of die() every unit shares: death actions, effects' death
    // actions and the death notice.
    void dieAsCreature();

private:
    // Damage (CreatureDamage.cpp): the stages of a blow and of the victim's
    // pipeline, in the order attackOne and beAttack run them.
    struct Hit;
    void trample(const std::shared_ptr<Creature>& target, const std::shared_ptr<Creature>& enemyMaster,
                 bool deferDeath, int damage);
    void payBloodPrice(const std::shared_ptr<Role>& ownMaster);
    void stealBuffs(Creature& target, const std::shared_ptr<Role>& ownMaster);
    // The blow itself; returns the unit that took it (the current target).
    std::shared_ptr<Creature> deliverBlow(const std::shared_ptr<Creature>& target, bool deferDeath,
                                          int damage);
    void splashBlow(const std::shared_ptr<Creature>& target, const Team& targetTeam,
                    const std::shared_ptr<Creature>& targetMaster, bool deferDeath, int damage);
    std::shared_ptr<Creature> deviousBlow(const std::shared_ptr<Creature>& target, const Team& targetTeam,
                                          const std::shared_ptr<Creature>& targetMaster, int damage);
    // Critical hit, the answers to a plain attack, the max-HP bonus, rage,
    // death strike, block and constant HP; false when the blow is cancelled.
    bool applyAttackerStages(Hit& hit);
    void rollCritical(Hit& hit);
    // Dodge and the armours; false when the blow is cancelled.
    bool answerPlainAttack(Hit& hit);
    void addMaxHpBonus(Hit& hit);
    void blockDamage(Hit& hit);
    // The alone rate and the rate of the damage type.
    void applyTypeRate(Hit& hit);
    void absorbByShield(Hit& hit);
    // The part of the damage beyond the victim's HP, never negative.
    int overflowOf(const Hit& hit);
    void shareWithGuard(Hit& hit);
    void shareBySoulLink(Hit& hit);
    void reflectPain(const Hit& hit);
    // The damage shown beside the loss: the death touch's explosion, or 0.
    int explodeByDeathTouch(const Hit& hit);
    void revive();
    void reportHit(const Hit& hit, int shown);
    void counterAttack(const Hit& hit);

    int growthBase(int value) const;
    bool growthApplies() const {
        return m_summonLevel > 0 && m_rank > 0;
    }
    void readAbilityList(const TiXmlElement* list, ActionList& into);
    // Set by the first die(): a unit dies once.
    bool m_deathDone = false;
    // Set while the unit's rage actions run: a hit they cause does not
    // start them again.
    bool m_raging = false;
};
