// Damage resolution of Creature: the plain attack, one blow with the
// attacker's special attack properties, and the victim's fixed pipeline.
// Each body below keeps the order of its stages; each stage is one function.

#include <algorithm>
#include <climits>

#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Creature.h"
#include "Battle/NestingGuard.h"
#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/Events/Events.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {

// A last line against reactions that keep hitting each other.
constexpr int kMaxHitDepth = 32;
// Shared by all units, so a chain in which several units answer each other counts as one depth.
// beAttack drops a hit once this reaches kMaxHitDepth.
int s_hitDepth = 0;

// A percent of 100 or more always succeeds. At 30, the remainders 0 to 29 succeed.
bool roll(int percent) {
    return engine::Random::next() % 100 < percent;
}

// Shares and reflections are not shared, reflected or guarded again.
bool isReaction(int source, int skillIndex) {
    // Both parts must match. Armour answers are HS_EFFECT hits too, but their index is not listed
    // here, so guards and soul links still share them.
    return source == HS_EFFECT &&
           (skillIndex == RI_GUARD_SHARE || skillIndex == RI_SOUL_SHARE || skillIndex == RI_PAIN_REFLEX);
}

// Whether the unit holds the effect, as findEffect tells, without taking a
// reference to it.
bool holds(const Creature& unit, int effectId) {
    // Uses find rather than operator[], which would insert an empty entry. A stored null pointer
    // counts as not held.
    auto it = unit.m_effects.find(effectId);
    return it != unit.m_effects.end() && it->second;
}

// Rolls a unit's on-attack or on-kill table against the current target.
void rollTable(Creature& attacker, const std::map<int, Creature::EffectChance>& table,
               const std::shared_ptr<Creature>& target, const char* awakeKey) {
    // The table is a member of the attacker, passed by reference. Walking a copy keeps the loop
    // valid if an effect added below changes that table.
    auto entries = table;
    for (const auto& [id, chance] : entries) {
        if (!roll(chance.rate)) continue;
        if (chance.ragion == 1) {
            attacker.addEffect(id, &attacker, nullptr);
        } else {
            // Tested after the roll, and only for entries aimed at the target. Skipping here also
            // skips the awake trigger, while an entry with ragion 1 works against a role as well.
            if (target->isRole() && chance.creatureOnly) continue;
            target->addEffect(id, &attacker, nullptr);
        }
        attacker.trigerAwakeByKey(awakeKey);
    }
}

}  // namespace

// What one hit carries from stage to stage.
struct Creature::Hit {
    int attackerId;
    // Rewritten by stage after stage. Once absorbByShield has run it holds what passed the shield,
    // and the overflow, the loss and the reflection are all worked out from that.
    int damage;
    int source;
    int skillIndex;
    // May turn into DT_DEATH in applyAttackerStages, so later stages must read it from here and
    // not from the argument of beAttack.
    int damageType;
    // When set, beAttack leaves a unit with 0 HP or less without calling die(), and still goes on
    // to its counterattack.
    bool deferDeath;
    // The battle's unit with attackerId, dead ones included.
    std::shared_ptr<Creature> attacker;
    bool reaction;
    // Kept so that overflowOf can divide the rate out again.
    float typeRate = 1.0f;
    // Taken by the shield.
    int absorbed = 0;
    // What HP loses.
    int loss = 0;
};

// ---- The plain attack ----

void Creature::attack(const std::shared_ptr<Creature>& target, bool deferDeath) {
    if (!m_battle) {
        onAttack();
        return;
    }
    auto enemy = m_battle->getTeam(m_side == 1 ? 2 : 1);
    std::shared_ptr<Creature> enemyMaster = enemy ? enemy->getRoleByIndex(0) : nullptr;
    // Piercing takes precedence over trampling: the blow then goes through attackOne whole, and
    // deliverBlow decides whether it reaches the master.
    bool pierce = m_unBreakAble > 0 && !(findEffect(EF_PIERCE) && m_shiver > 0);
    int damage = getDamage(0, 1.0f);
    if (damage <= 0 || !target) return;
    if (m_tramp <= 0 || pierce) {
        attackOne(target, deferDeath, damage);
    } else {
        trample(target, enemyMaster, deferDeath, damage);
    }
    onAttack();
}

// Hits the target with the full damage and the enemy master with what exceeds the target's HP.
// With damage 10 against 4 HP, the target is dealt 10 and the master 6. Each part is a full
// attackOne, so blood price, buff stealing and healing happen for both.
void Creature::trample(const std::shared_ptr<Creature>& target, const std::shared_ptr<Creature>& enemyMaster,
                       bool deferDeath, int damage) {
    trigerEffect(EF_TRAMPLE);
    if (target->isRole()) {
        attackOne(target, false, damage);
        return;
    }
    // Must be read before attackOne lowers it. The rest is measured against this HP alone, so a
    // shield or block on the target does not reduce it.
    int hp = target->getHp();
    if (hp <= 0) {
        if (enemyMaster) attackOne(enemyMaster, false, damage);
        return;
    }
    attackOne(target, deferDeath, damage);
    int rest = clampToInt(static_cast<long long>(damage) - hp);
    if (rest > 0 && enemyMaster) attackOne(enemyMaster, false, rest);
}

// ---- One blow ----

void Creature::attackOne(const std::shared_ptr<Creature>& target, bool deferDeath, int damage) {
    if (!target) return;
    // The price and the theft come before the blow, so stolen buffs are already off the target
    // when its pipeline runs. The blow may land on another unit than the target, and the tables
    // are rolled against the unit deliverBlow returns.
    auto ownMaster = getOwnMaster();
    payBloodPrice(ownMaster);
    stealBuffs(*target, ownMaster);
    std::shared_ptr<Creature> current = deliverBlow(target, deferDeath, damage);
    // Life draw and life link heal from the amount handed in, not from what the victim lost.
    if (!isDie() && m_lifeDraw > 0) {
        trigerEffect(EF_LIFE_DRAW);
        heal(percentOf(damage, m_lifeDraw), m_objectId, HS_ATTACK, 0);
    }
    // Unlike life draw, this does not ask whether the attacker survived the blow.
    if (m_lifeLink > 0 && ownMaster) ownMaster->heal(percentOf(damage, m_lifeLink), m_objectId, HS_ATTACK, 0);
    if (!current) return;
    if (!current->isDie()) {
        rollTable(*this, m_attackEffects, current, "AddAttackEffect");
    } else {
        rollTable(*this, m_killEffects, current, "AddKillEffect");
    }
}

// The price is a share of the attacker's own getDamage, not of the blow's damage, so the smaller
// second blow of a trample costs as much as the first. With damage 10 and a cost of 50, the master
// is dealt 5.
void Creature::payBloodPrice(const std::shared_ptr<Role>& ownMaster) {
    if (m_attackCostMastBlood <= 0) return;
    trigerEffect(EF_BLOOD_PRICE);
    if (ownMaster) {
        ownMaster->beAttack(m_objectId, percentOf(getDamage(0, 1.0f), m_attackCostMastBlood), HS_ATTACK, 0,
                            DT_DEATH, false);
    }
}

void Creature::stealBuffs(Creature& target, const std::shared_ptr<Role>& ownMaster) {
    if (m_stealEffect <= 0) return;
    trigerEffect(EF_STEAL_BUFFS);
    // Ids are collected first so that the map is not walked while effects are added and removed.
    std::vector<int> buffs;
    for (const auto& [id, effect] : target.m_effects) {
        if (effect && effect->isBuff()) buffs.push_back(id);
    }
    for (int id : buffs) {
        // Buffs of a role go to the attacker's own master, buffs of a creature to the attacker
        // itself. Without an own master a role's buffs are still removed below, and nobody gains
        // them.
        if (target.isRole()) {
            if (ownMaster) ownMaster->addEffect(id, ownMaster.get(), nullptr);
        } else {
            addEffect(id, ownMaster.get(), nullptr);
        }
    }
    for (int id : buffs) target.removeEffect(id, true);
}

// Picks one form of blow, first match wins: splash, devious, overkill, pierce, plain. Returns the
// unit on which attackOne then rolls its tables. Without a battle or a target team, the first two
// are passed over and the later forms are tried.
std::shared_ptr<Creature> Creature::deliverBlow(const std::shared_ptr<Creature>& target, bool deferDeath,
                                                int damage) {
    // The target's side and master, looked up only by the blows that need them.
    auto targetSide = [&]() -> std::shared_ptr<Team> {
        return m_battle ? m_battle->getTeam(target->m_side) : nullptr;
    };
    auto masterOf = [](const std::shared_ptr<Team>& team) -> std::shared_ptr<Creature> {
        return team ? team->getRoleByIndex(0) : nullptr;
    };
    if (m_mutipleAttack > 0 || m_deviousAttack > 0) {
        if (auto targetTeam = targetSide()) {
            std::shared_ptr<Creature> targetMaster = masterOf(targetTeam);
            if (m_mutipleAttack > 0) {
                splashBlow(target, *targetTeam, targetMaster, deferDeath, damage);
                return target;
            }
            return deviousBlow(target, *targetTeam, targetMaster, damage);
        }
    }
    if (m_overkill > 0) {
        trigerEffect(EF_OVERKILL);
        int blow = damage;
        // With m_overkill at 50, damage 10 becomes 15 against a debuffed target. Without a debuff
        // the blow stays at 10, and piercing is not tried in either case.
        if (target->holdsDebuff()) blow = truncated(static_cast<float>(damage) * (1 + m_overkill / 100.0));
        target->beAttack(m_objectId, blow, HS_ATTACK, 0, DT_PHYSICAL, deferDeath);
        return target;
    }
    if (m_unBreakAble > 0 && m_attackable <= 0 && m_isStun <= 0) {
        bool shivered = findEffect(EF_PIERCE) && m_shiver > 0;
        std::shared_ptr<Creature> targetMaster = masterOf(targetSide());
        if (!shivered && targetMaster) {
            trigerEffect(EF_PIERCE);
            // The caller's deferDeath was meant for the target, so the master takes the redirected
            // blow without it.
            targetMaster->beAttack(m_objectId, damage, HS_ATTACK, 0, DT_PHYSICAL, false);
            return targetMaster;
        }
    }
    target->beAttack(m_objectId, damage, HS_ATTACK, 0, DT_PHYSICAL, deferDeath);
    return target;
}

// The target takes the full damage and its living mates a percentage: with damage 10 and
// m_mutipleAttack 50, they are dealt 5 each. A blow aimed at the master does not spread. Only the
// target's own blow carries deferDeath.
void Creature::splashBlow(const std::shared_ptr<Creature>& target, const Team& targetTeam,
                          const std::shared_ptr<Creature>& targetMaster, bool deferDeath, int damage) {
    if (target == targetMaster) {
        target->beAttack(m_objectId, damage, HS_ATTACK, 0, DT_PHYSICAL, false);
        return;
    }
    trigerAwakeByKey("m_mutipleAttack");
    trigerEffect(EF_SPLASH);
    for (auto& creature : targetTeam.getLivingCreatures()) {
        if (creature == target) {
            creature->beAttack(m_objectId, damage, HS_ATTACK, 0, DT_PHYSICAL, deferDeath);
        } else {
            creature->beAttack(m_objectId, percentOf(damage, m_mutipleAttack), HS_ATTACK, 0, DT_PHYSICAL,
                               false);
        }
    }
}

std::shared_ptr<Creature> Creature::deviousBlow(const std::shared_ptr<Creature>& target,
                                                const Team& targetTeam,
                                                const std::shared_ptr<Creature>& targetMaster, int damage) {
    trigerEffect(EF_DEVIOUS);
    std::shared_ptr<Creature> weakest;
    for (auto& creature : targetTeam.getLivingCreatures()) {
        // The strict comparison keeps the first creature found when several have equally low HP.
        if (!weakest || creature->getHp() < weakest->getHp()) weakest = creature;
    }
    if (weakest) {
        if (m_damageAddLossHp > 0) trigerAwakeByKey("m_damageAddLossHp");
        // Grows with the HP the weakest creature lacks: at 5 of 20 HP and a rate of 20, the bonus
        // is 3. The lower bound of 0 keeps a creature above its max HP from reducing the blow.
        int bonus = std::max(0, percentOf(weakest->getMaxHp() - weakest->getHp(), m_damageAddLossHp));
        weakest->beAttack(m_objectId, damage + bonus, HS_ATTACK, 0, DT_PHYSICAL, weakest == target);
        return weakest;
    }
    // Without creatures the master takes a double blow; without either the
    // target stays the current one.
    if (!targetMaster) return target;
    targetMaster->beAttack(m_objectId, 2 * damage, HS_ATTACK, 0, DT_PHYSICAL, false);
    return targetMaster;
}

// ---- The victim's pipeline ----

int Creature::beAttack(int attackerId, int damage, int source, int skillIndex, int damageType,
                       bool deferDeath) {
    // No hit lands on a unit whose death has been told.
    if (m_dead) return 0;
    if (s_hitDepth >= kMaxHitDepth) {
        engine::log("beAttack: hit chain too deep at unit %d, hit dropped", m_objectId);
        return 0;
    }
    // Has to be a named local, so that it lasts until beAttack returns and covers the reactions
    // made on the way.
    NestingGuard depth(s_hitDepth);
    // Held for the whole hit: reactions may take the unit out of its slot.
    std::shared_ptr<Creature> self = weak_from_this().lock();
    Hit hit{attackerId,
            damage,
            source,
            skillIndex,
            damageType,
            deferDeath,
            m_battle ? m_battle->findCreature(attackerId, true) : nullptr,
            isReaction(source, skillIndex)};
    // Without an attacker the whole group is skipped, including the victim's rage, block and
    // m_constHP. A false result means the blow was dodged or cancelled; it then costs no HP and is
    // not reported.
    if (hit.attacker && !applyAttackerStages(hit)) return 0;
    // The reactions so far (the victim's rage, the attacker's answer to an
    // armour) can end the victim; the hit ends with it.
    if (m_dead) return 0;
    applyTypeRate(hit);
    absorbByShield(hit);
    // Taken while m_hp still holds the HP from before this hit, and before the take rate and the
    // shares reduce the loss.
    int overflow = overflowOf(hit);
    hit.loss = percentOf(hit.damage, m_damage_take_rate);
    shareWithGuard(hit);
    shareBySoulLink(hit);
    // Both shares must be taken out of the loss before this line. The reflection follows it and
    // starts from hit.damage, so sharing does not weaken it.
    m_hp = clampToInt(static_cast<long long>(m_hp) - hit.loss);
    reflectPain(hit);
    // So can the shares and reflections just made.
    if (m_dead) return overflow;
    // Revival comes after the explosion, so a unit that blew itself up can still return. The
    // report comes after both and carries the final HP.
    int shown = explodeByDeathTouch(hit);
    revive();
    reportHit(hit, shown);
    if (!deferDeath && m_hp <= 0) {
        die();
        return overflow;
    }
    counterAttack(hit);
    return overflow;
}

bool Creature::applyAttackerStages(Hit& hit) {
    rollCritical(hit);
    if (hit.source == HS_ATTACK && !answerPlainAttack(hit)) return false;
    addMaxHpBonus(hit);
    // The flag stops a hit that the rage itself brings on this unit from starting another rage. A
    // dodged blow does not get this far.
    if (hit.damage > 0 && !m_raging) {
        m_raging = true;
        onRage();
        m_raging = false;
    }
    // Has to precede applyTypeRate, which picks the victim's rate by damage type.
    if (hit.attacker->findEffect(EF_DEATH_STRIKE)) hit.damageType = DT_DEATH;
    blockDamage(hit);
    if (m_constHP > 0) {
        trigerEffect(EF_CONST_HP);
        hit.damage = 0;
    }
    return true;
}

void Creature::rollCritical(Hit& hit) {
    Creature& attacker = *hit.attacker;
    if (attacker.m_criticleChance <= 0 || !roll(attacker.m_criticleChance)) return;
    attacker.trigerAwakeByKey("m_criticleChance");
    hit.damage = truncated(static_cast<float>(hit.damage) * 1.5);
}

// Only HS_ATTACK hits get here. The armours answer with HS_EFFECT, so two armoured units do not
// set off each other's armour in turn. A dodge comes first and spares the attacker both armours.
bool Creature::answerPlainAttack(Hit& hit) {
    if (m_dodgeChance > 0 && roll(m_dodgeChance)) {
        trigerAwakeByKey("m_dodgeChance");
        return false;
    }
    if (m_fireArmor > 0) {
        trigerAwakeByKey("m_fireArmor");
        hit.attacker->beAttack(m_objectId, m_fireArmor, HS_EFFECT, RI_FIRE_ARMOUR, DT_FIRE, false);
        // An armour that kills the attacker cancels its blow.
        if (hit.attacker->isDie()) return false;
    }
    if (m_swardArmor > 0) {
        trigerAwakeByKey("m_swardArmor");
        // Based on the damage after a critical but before the max HP bonus and the block: 25
        // percent of 20 is 5. The blow continues even if this answer kills the attacker.
        hit.attacker->beAttack(m_objectId, percentOf(hit.damage, m_swardArmor), HS_EFFECT, 0, DT_PHYSICAL,
                               false);
    }
    return true;
}

void Creature::addMaxHpBonus(Hit& hit) {
    Creature& attacker = *hit.attacker;
    // No rate, no bonus: the max HP is not worked out for nothing.
    if (attacker.m_damageAddMaxHp == 0) return;
    // The attacker's rate is applied to the victim's max HP, so 5 percent of 200 adds 10.
    int bonus = percentOf(getMaxHp(), attacker.m_damageAddMaxHp);
    if (bonus <= 0 || !attacker.checkPropertyByRate("m_damageAddMaxHp")) return;
    attacker.trigerAwakeByKey("m_damageAddMaxHp");
    hit.damage = saturatedAdd(hit.damage, bonus);
}

// m_damageBlock is a ceiling for one hit, not an amount taken off. m_blockedTotal adds up the
// capped damage, and once it exceeds m_invincible hits drop to 0. With a ceiling of 3, an
// m_invincible of 7 and a total starting at 0, three large hits bring it to 3, 6 and 9, and the
// third does nothing.
void Creature::blockDamage(Hit& hit) {
    if (m_damageBlock <= 0) return;
    trigerEffect(EF_BLOCK);
    hit.damage = std::min(hit.damage, m_damageBlock);
    m_blockedTotal = saturatedAdd(m_blockedTotal, hit.damage);
    if (m_invincible <= 0) return;
    trigerEffect(EF_INVINCIBLE);
    if (m_blockedTotal > m_invincible) hit.damage = 0;
}

void Creature::applyTypeRate(Hit& hit) {
    float aloneFactor = 1.0f;
    if (m_aloneDamageRate > 0) {
        auto ownTeam = getOwnTeam();
        // The extra damage applies only while the unit's team has no creature. A rate of 50 gives
        // a factor of 1.5.
        if (ownTeam && !ownTeam->getFirstCreature())
            aloneFactor = static_cast<float>(1.0 + m_aloneDamageRate / 100.0);
    }
    float typeRate = 1.0f;
    if (hit.damageType == DT_PHYSICAL) typeRate = static_cast<float>(m_physicalDamageRate / 100.0);
    if (hit.damageType == DT_FIRE) typeRate = static_cast<float>(m_fireDamageRate / 100.0);
    if (hit.damageType == DT_DEATH) typeRate = static_cast<float>(m_deathDamageRate / 100.0);
    if (static_cast<double>(typeRate) <= 0.01) {
        trigerEffect(EF_RESISTED);
    } else if (typeRate < 0.99) {
        trigerEffect(EF_PART_RESISTED);
    }
    // A negative rate counts as 0, so resistance cannot turn damage into healing. Rates above 100
    // raise the damage.
    hit.typeRate = std::max(typeRate, 0.0f);
    hit.damage = truncated(static_cast<float>(hit.damage) * hit.typeRate * aloneFactor);
}

// With a shield of 5 and damage 8, the shield is used up and 3 pass on. The absorbed part is kept
// for the report.
void Creature::absorbByShield(Hit& hit) {
    if (m_addHp <= 0) return;
    int shield = m_addHp;
    if (hit.damage > shield) {
        hit.damage -= shield;
        hit.absorbed = shield;
        m_addHp = 0;
    } else {
        m_addHp = clampToInt(static_cast<long long>(shield) - hit.damage);
        hit.absorbed = hit.damage;
        hit.damage = 0;
    }
}

// For fire and physical hits the surplus is converted back to damage before the victim's rate.
// Fire damage 20 at a rate of 50 arrives as 10; against 4 HP that leaves 6, returned as 12. Other
// types return the surplus as it is. A surviving victim yields 0.
int Creature::overflowOf(const Hit& hit) {
    int overflow = clampToInt(static_cast<long long>(hit.damage) - m_hp);
    if (hit.damageType == DT_FIRE) {
        // The check on the rate also prevents a division by zero.
        overflow = m_fireDamageRate > 0 ? truncated(static_cast<float>(overflow) / hit.typeRate) : 0;
        // Happens on every fire hit that reaches this stage, whether or not there is a surplus.
        if (m_fireCombo > 0) addEffect(EF_FIRE_COMBO, this, nullptr);
    } else if (hit.damageType == DT_PHYSICAL) {
        if (m_physicalDamageRate <= 0) {
            trigerEffect(EF_PHYSICAL_IMMUNE);
            overflow = 0;
        } else {
            overflow = truncated(static_cast<float>(overflow) / hit.typeRate);
        }
    }
    return std::max(overflow, 0);
}

// The guard takes half the loss, capped by this unit's max HP, and the unit keeps half of the
// uncapped loss. With a loss of 500 and max HP 100, the guard is dealt 50 and 250 remain. A unit
// that holds EF_GUARD itself passes nothing on.
void Creature::shareWithGuard(Hit& hit) {
    if (hit.reaction || hit.loss <= 0 || holds(*this, EF_GUARD)) return;
    auto ownTeam = getOwnTeam();
    if (!ownTeam) return;
    // The first living guard in slot order takes the share; the search
    // changes nothing, so it walks the slots themselves.
    for (const auto& [slot, unit] : ownTeam->m_creatures) {
        if (!unit || unit->isDie() || !holds(*unit, EF_GUARD)) continue;
        // A copy of the pointer, since the reference points into the team's slots, which the hit
        // may change.
        std::shared_ptr<Creature> guard = unit;
        guard->trigerEffect(EF_GUARD);
        guard->beAttack(hit.attackerId, std::min(hit.loss, getMaxHp()) / 2, HS_EFFECT, RI_GUARD_SHARE,
                        DT_PHYSICAL, false);
        hit.loss /= 2;
        return;
    }
}

// Splits what the guard left over among the living creatures and the master. With a loss of 12,
// two living creatures and a master, there are three parts: the linked creature keeps 4 and the
// others are dealt 4 each.
void Creature::shareBySoulLink(Hit& hit) {
    if (hit.reaction || hit.loss <= 0 || hit.skillIndex == RI_GUARD_SHARE ||
        hit.skillIndex == RI_SOUL_SHARE || m_soulLink <= 0)
        return;
    auto ownTeam = getOwnTeam();
    if (!ownTeam) return;
    int share = std::min(hit.loss, getMaxHp());
    auto mates = ownTeam->getLivingCreatures();
    int parts = static_cast<int>(mates.size()) + 1;
    auto master = ownTeam->getRoleByIndex(0);
    if (master && master.get() != this)
        master->beAttack(hit.attackerId, share / parts, HS_EFFECT, RI_SOUL_SHARE, DT_PHYSICAL, false);
    for (auto& mate : mates) {
        if (mate.get() != this)
            mate->beAttack(hit.attackerId, share / parts, HS_EFFECT, RI_SOUL_SHARE, DT_PHYSICAL, false);
    }
    hit.loss /= parts;
}

void Creature::reflectPain(const Hit& hit) {
    if (hit.reaction || hit.skillIndex == RI_PAIN_REFLEX || m_painReflex <= 0) return;
    // From the damage the shield let through.
    int reflected = std::min(hit.damage, getMaxHp());
    if (reflected <= 0) return;
    trigerEffect(EF_PAIN_REFLEX);
    // The amount is not divided: 30 percent of 10 deals 3 to the enemy master and 3 to each living
    // enemy creature.
    int amount = truncated(static_cast<float>(reflected) * static_cast<float>(m_painReflex) / 100.0);
    auto enemy = m_battle ? m_battle->getEnemyTeam(m_objectId) : nullptr;
    if (!enemy) return;
    if (auto master = enemy->getRoleByIndex(0))
        master->beAttack(m_objectId, amount, HS_EFFECT, RI_PAIN_REFLEX, DT_DEATH, false);
    for (auto& creature : enemy->getLivingCreatures()) {
        creature->beAttack(m_objectId, amount, HS_EFFECT, RI_PAIN_REFLEX, DT_DEATH, false);
    }
}

// A creature that survives a death hit strikes the enemy master and then destroys itself. With
// damage 10, 20 HP left and m_deathTouch 50, the master is dealt 15 and the creature falls to
// -9979. The returned figure is only for the report.
int Creature::explodeByDeathTouch(const Hit& hit) {
    if (hit.damageType != DT_DEATH || m_deathTouch == 0 || getHp() <= 0 || isRole()) return 0;
    int amount = percentOf(saturatedAdd(getDamage(0, 1.0f), getHp()), m_deathTouch);
    auto master = m_battle ? m_battle->getEnemyRole(m_objectId, 0) : nullptr;
    if (amount > 0 && master) master->beAttack(m_objectId, amount, HS_ATTACK, 0, DT_DEATH, false);
    trigerEffect(EF_DEATH_TOUCH);
    constexpr int kExplosion = 9999;
    m_hp = saturatedAdd(m_hp, -kExplosion);
    return kExplosion;
}

// Restoring m_hp here is what keeps beAttack from calling die() afterwards. It works the same when
// death is deferred.
void Creature::revive() {
    if (m_hp > 0 || m_reborn <= 0) return;
    m_hp = getMaxHp();
    trigerEffect(EF_REBORN);
    // The effect that granted "m_reborn" takes it back as it goes.
    removeEffect(EF_REBORN, true);
}

void Creature::reportHit(const Hit& hit, int shown) {
    auto event = EV_Attack::create();
    event->attackerId = hit.attackerId;
    event->source = hit.source;
    event->skillIndex = hit.skillIndex;
    // Counts the shield's part but not what guards or linked units took over: a loss of 3 with 5
    // absorbed is shown as 8.
    event->damage = clampToInt(static_cast<long long>(hit.loss) + hit.absorbed + shown);
    event->targetId = m_objectId;
    event->targetHp = m_hp;
    event->shieldLeft = m_addHp;
    postEvent(event);
}

void Creature::counterAttack(const Hit& hit) {
    const auto& attacker = hit.attacker;
    // The side test keeps a master from striking back at its own creature over a blood price.
    // RI_COUNTER marks the answer so that it is not countered in turn. The rate check stands last
    // and runs only when a counter is otherwise possible.
    if (!attacker || hit.source != HS_ATTACK || m_swardStome <= 0 || attacker->m_side == m_side ||
        hit.skillIndex == RI_COUNTER || !checkPropertyByRate("m_swardStome"))
        return;
    trigerEffect(EF_COUNTER);
    trigerAwakeByKey("m_swardStome");
    attacker->beAttack(m_objectId, percentOf(getDamage(0, 1.0f), m_swardStome), HS_ATTACK, RI_COUNTER,
                       DT_PHYSICAL, false);
}
