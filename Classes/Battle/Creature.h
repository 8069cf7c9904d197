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
// Its 64 integer properties are read and written by name as decimal text;
// the member of each property carries the property's key as its name.
class Creature : public RegisteredObj<Creature> {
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

    int m_hp = 100;
    int m_addHp = 0;
    int m_baseHp = 100;
    int m_maxHpAdd = 0;
    int m_ad = 0;
    int m_attackAdd = 0;
    int m_ap = 100;
    int m_damage_rate = 100;
    int m_hpReg = 0;
    int m_tramp = 0;
    int m_attackable = 0;
    int m_isStun = 0;
    int m_firstStrick = 0;
    int m_damage_take_rate = 100;
    int m_magic_risist = 0;
    int m_hast = 0;
    int m_physicalDamageRate = 100;
    int m_fireDamageRate = 100;
    int m_deathDamageRate = 100;
    int m_fireArmor = 0;
    int m_swardStome = 0;
    int m_unBreakAble = 0;
    int m_mutipleAttack = 0;
    int m_deviousAttack = 0;
    int m_attackCharge = 0;
    int m_overkill = 0;
    int m_damageBlock = 0;
    int m_invincible = 0;
    int m_constHP = 0;
    int m_shiver = 0;
    int m_stealEffect = 0;
    int m_manaMass = 0;
    int m_attackCostMastBlood = 0;
    int m_lifeDraw = 0;
    int m_lifeLink = 0;
    int m_soulLink = 0;
    int m_deathTouch = 0;
    int m_apAdd = 0;
    int m_healRate = 100;
    int m_aloneDamageRate = 0;
    int m_painReflex = 0;
    int m_doubleStrick = 0;
    int m_skillSteal = 0;
    int m_reborn = 0;
    int m_bornMana1 = 0;
    int m_bornMana2 = 0;
    int m_bornMana3 = 0;
    int m_bornMana4 = 0;
    int m_bornMana5 = 0;
    int m_regMana1 = 0;
    int m_regMana2 = 0;
    int m_regMana3 = 0;
    int m_regMana4 = 0;
    int m_regMana5 = 0;
    int m_fireCombo = 0;
    int m_maxHPMatiple = 100;
    int m_ADMatiple = 100;
    int m_APMatiple = 100;
    int m_criticleChance = 0;
    int m_dodgeChance = 0;
    int m_damageAddLossHp = 0;
    int m_swardArmor = 0;
    int m_deathMana = 0;
    int m_powerArmerCharge = 0;
    int m_skillEffectRate = 100;
    int m_damageAddMaxHp = 0;
    int m_upgradeCount = 0;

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
    int growthBase(int value) const;
    bool growthApplies() const { return m_summonLevel > 0 && m_rank > 0; }
    void readAbilityList(const TiXmlElement* list, ActionList& into);
    // Set by the first die(): a unit dies once.
    bool m_deathDone = false;
    // Set while the unit's rage actions run: a hit they cause does not
    // start them again.
    bool m_raging = false;
};
