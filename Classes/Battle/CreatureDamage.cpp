// Damage resolution of Creature: the plain attack, one blow with the
// attacker's special attack properties, and the victim's fixed pipeline.

#include <algorithm>
#include <climits>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/Events/Events.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {

// Skill indexes of the hits that are themselves reactions to a hit.
constexpr int kGuardShare = 11;
constexpr int kCounter = 108;
constexpr int kFireArmour = 201;
constexpr int kSoulShare = 410;
constexpr int kPainReflex = 507;
constexpr int kRebornEffect = 410;

// A last line against reactions that keep hitting each other.
constexpr int kMaxHitDepth = 32;
int s_hitDepth = 0;

struct HitDepth {
    HitDepth() { ++s_hitDepth; }
    ~HitDepth() { --s_hitDepth; }
};

bool roll(int percent) {
    return engine::Random::next() % 100 < percent;
}

// Rolls a unit's on-attack or on-kill table against the current target.
void rollTable(Creature& attacker, const std::map<int, Creature::EffectChance>& table,
               const std::shared_ptr<Creature>& target, const char* awakeKey) {
    auto entries = table;
    for (const auto& [id, chance] : entries) {
        if (!roll(chance.rate)) continue;
        if (chance.ragion == 1) {
            attacker.addEffect(id, &attacker, nullptr);
        } else {
            if (target->isRole() && chance.creatureOnly) continue;
            target->addEffect(id, &attacker, nullptr);
        }
        attacker.trigerAwakeByKey(awakeKey);
    }
}

}  // namespace

void Creature::attack(const std::shared_ptr<Creature>& target, bool deferDeath) {
    if (!m_battle) {
        onAttack();
        return;
    }
    auto enemy = m_battle->getTeam(m_side == 1 ? 2 : 1);
    std::shared_ptr<Creature> enemyMaster = enemy ? enemy->getRoleByIndex(0) : nullptr;
    bool pierce = m_unBreakAble > 0 && !(findEffect(32) && m_shiver > 0);
    int damage = getDamage(0, 1.0f);
    if (damage <= 0 || !target) return;
    if (m_tramp <= 0 || pierce) {
        attackOne(target, deferDeath, damage);
    } else {
        trigerEffect(5);
        if (target->isRole()) {
            attackOne(target, false, damage);
        } else {
            int hp = target->getHp();
            if (hp > 0) {
                attackOne(target, deferDeath, damage);
                int rest = clampToInt(static_cast<long long>(damage) - hp);
                if (rest > 0 && enemyMaster) attackOne(enemyMaster, false, rest);
            } else if (enemyMaster) {
                attackOne(enemyMaster, false, damage);
            }
        }
    }
    onAttack();
}

void Creature::attackOne(const std::shared_ptr<Creature>& target, bool deferDeath, int damage) {
    if (!target) return;
    auto ownMaster = getOwnMaster();
    if (m_attackCostMastBlood > 0) {
        trigerEffect(20);
        if (ownMaster)
            ownMaster->beAttack(m_objectId, percentOf(getDamage(0, 1.0f), m_attackCostMastBlood), 0, 0, 5,
                                false);
    }
    if (m_stealEffect > 0) {
        trigerEffect(17);
        std::vector<int> buffs;
        for (const auto& [id, effect] : target->m_effects) {
            if (effect && effect->isBuff()) buffs.push_back(id);
        }
        for (int id : buffs) {
            if (target->isRole()) {
                if (ownMaster) ownMaster->addEffect(id, ownMaster.get(), nullptr);
            } else {
                addEffect(id, ownMaster.get(), nullptr);
            }
        }
        for (int id : buffs) target->removeEffect(id, true);
    }

    std::shared_ptr<Creature> current = target;
    auto targetTeam = m_battle ? m_battle->getTeam(target->m_side) : nullptr;
    std::shared_ptr<Creature> targetMaster = targetTeam ? targetTeam->getRoleByIndex(0) : nullptr;
    bool shivered = findEffect(32) && m_shiver > 0;
    if (m_mutipleAttack > 0 && targetTeam) {
        if (target == targetMaster) {
            target->beAttack(m_objectId, damage, 0, 0, 0, false);
        } else {
            trigerAwakeByKey("m_mutipleAttack");
            trigerEffect(14);
            for (auto& creature : targetTeam->getLivingCreatures()) {
                if (creature == target) {
                    creature->beAttack(m_objectId, damage, 0, 0, 0, deferDeath);
                } else {
                    creature->beAttack(m_objectId, percentOf(damage, m_mutipleAttack), 0, 0, 0, false);
                }
            }
        }
    } else if (m_deviousAttack > 0 && targetTeam) {
        trigerEffect(36);
        std::shared_ptr<Creature> weakest;
        for (auto& creature : targetTeam->getLivingCreatures()) {
            if (!weakest || creature->getHp() < weakest->getHp()) weakest = creature;
        }
        if (weakest) {
            if (m_damageAddLossHp > 0) trigerAwakeByKey("m_damageAddLossHp");
            int bonus = std::max(0, percentOf(weakest->getMaxHp() - weakest->getHp(), m_damageAddLossHp));
            weakest->beAttack(m_objectId, damage + bonus, 0, 0, 0, weakest == target);
            current = weakest;
        } else if (targetMaster) {
            targetMaster->beAttack(m_objectId, 2 * damage, 0, 0, 0, false);
            current = targetMaster;
        }
    } else if (m_overkill > 0) {
        trigerEffect(39);
        // Only the blow grows: life draw and life link below heal from the amount handed in.
        int blow = damage;
        if (target->holdsDebuff()) blow = truncated(static_cast<float>(damage) * (1 + m_overkill / 100.0));
        target->beAttack(m_objectId, blow, 0, 0, 0, deferDeath);
    } else if (m_unBreakAble > 0 && m_attackable <= 0 && m_isStun <= 0 && !shivered && targetMaster) {
        trigerEffect(32);
        targetMaster->beAttack(m_objectId, damage, 0, 0, 0, false);
        current = targetMaster;
    } else {
        target->beAttack(m_objectId, damage, 0, 0, 0, deferDeath);
    }

    if (!isDie() && m_lifeDraw > 0) {
        trigerEffect(22);
        heal(percentOf(damage, m_lifeDraw), m_objectId, 0, 0);
    }
    if (m_lifeLink > 0 && ownMaster) ownMaster->heal(percentOf(damage, m_lifeLink), m_objectId, 0, 0);
    if (!current) return;
    if (!current->isDie()) {
        rollTable(*this, m_attackEffects, current, "AddAttackEffect");
    } else {
        rollTable(*this, m_killEffects, current, "AddKillEffect");
    }
}

int Creature::beAttack(int attackerId, int damage, int source, int skillIndex, int damageType,
                       bool deferDeath) {
    // No hit lands on a unit whose death has been told.
    if (m_dead) return 0;
    if (s_hitDepth >= kMaxHitDepth) {
        engine::log("beAttack: hit chain too deep at unit %d, hit dropped", m_objectId);
        return 0;
    }
    HitDepth depth;
    // Held for the whole hit: reactions may take the unit out of its slot.
    std::shared_ptr<Creature> self = m_battle ? m_battle->findCreature(m_objectId, true) : nullptr;
    std::shared_ptr<Creature> attacker = m_battle ? m_battle->findCreature(attackerId, true) : nullptr;
    // Shares and reflections are not shared, reflected or guarded again.
    bool reaction =
        source == 2 && (skillIndex == kGuardShare || skillIndex == kSoulShare || skillIndex == kPainReflex);

    if (attacker) {
        if (attacker->m_criticleChance > 0 && roll(attacker->m_criticleChance)) {
            attacker->trigerAwakeByKey("m_criticleChance");
            damage = truncated(static_cast<float>(damage) * 1.5);
        }
        if (source == 0) {
            if (m_dodgeChance > 0 && roll(m_dodgeChance)) {
                trigerAwakeByKey("m_dodgeChance");
                return 0;
            }
            if (m_fireArmor > 0) {
                trigerAwakeByKey("m_fireArmor");
                attacker->beAttack(m_objectId, m_fireArmor, 2, kFireArmour, 2, false);
                if (attacker->isDie()) return 0;
            }
            if (m_swardArmor > 0) {
                trigerAwakeByKey("m_swardArmor");
                attacker->beAttack(m_objectId, percentOf(damage, m_swardArmor), 2, 0, 0, false);
            }
        }
        int bonus = percentOf(getMaxHp(), attacker->m_damageAddMaxHp);
        if (bonus > 0 && attacker->checkPropertyByRate("m_damageAddMaxHp")) {
            attacker->trigerAwakeByKey("m_damageAddMaxHp");
            damage = saturatedAdd(damage, bonus);
        }
        if (damage > 0 && !m_raging) {
            m_raging = true;
            onRage();
            m_raging = false;
        }
        if (attacker->findEffect(23)) damageType = 5;
        if (m_damageBlock > 0) {
            trigerEffect(45);
            damage = std::min(damage, m_damageBlock);
            m_blockedTotal = saturatedAdd(m_blockedTotal, damage);
            if (m_invincible > 0) {
                trigerEffect(46);
                if (m_blockedTotal > m_invincible) damage = 0;
            }
        }
        if (m_constHP > 0) {
            trigerEffect(47);
            damage = 0;
        }
    }
    // The reactions above (the victim's rage, the attacker's answer to an
    // armour) can end the victim; the hit ends with it.
    if (m_dead) return 0;

    auto ownTeam = getOwnTeam();
    float aloneFactor = 1.0f;
    if (m_aloneDamageRate > 0 && ownTeam && !ownTeam->getFirstCreature()) {
        aloneFactor = static_cast<float>(1.0 + m_aloneDamageRate / 100.0);
    }
    float typeRate = 1.0f;
    if (damageType == 0) typeRate = static_cast<float>(m_physicalDamageRate / 100.0);
    if (damageType == 2) typeRate = static_cast<float>(m_fireDamageRate / 100.0);
    if (damageType == 5) typeRate = static_cast<float>(m_deathDamageRate / 100.0);
    if (static_cast<double>(typeRate) <= 0.01) {
        trigerEffect(13);
    } else if (typeRate < 0.99) {
        trigerEffect(26);
    }
    typeRate = std::max(typeRate, 0.0f);
    damage = truncated(static_cast<float>(damage) * typeRate * aloneFactor);

    int absorbed = 0;
    if (m_addHp > 0) {
        int shield = m_addHp;
        if (damage > shield) {
            damage -= shield;
            absorbed = shield;
            m_addHp = 0;
        } else {
            m_addHp = clampToInt(static_cast<long long>(shield) - damage);
            absorbed = damage;
            damage = 0;
        }
    }

    int overflow = clampToInt(static_cast<long long>(damage) - m_hp);
    if (damageType == 2) {
        overflow = m_fireDamageRate > 0 ? truncated(static_cast<float>(overflow) / typeRate) : 0;
        if (m_fireCombo > 0) addEffect(2081, this, nullptr);
    } else if (damageType == 0) {
        if (m_physicalDamageRate <= 0) {
            trigerEffect(31);
            overflow = 0;
        } else {
            overflow = truncated(static_cast<float>(overflow) / typeRate);
        }
    }
    overflow = std::max(overflow, 0);

    int loss = percentOf(damage, m_damage_take_rate);
    if (!reaction && loss > 0 && !findEffect(11) && ownTeam) {
        for (auto& guard : ownTeam->getLivingCreatures()) {
            if (!guard->findEffect(11)) continue;
            guard->trigerEffect(11);
            guard->beAttack(attackerId, std::min(loss, getMaxHp()) / 2, 2, kGuardShare, 0, false);
            loss /= 2;
            break;
        }
    }
    if (!reaction && loss > 0 && skillIndex != kGuardShare && skillIndex != kSoulShare && m_soulLink > 0 &&
        ownTeam) {
        int share = std::min(loss, getMaxHp());
        auto mates = ownTeam->getLivingCreatures();
        int parts = static_cast<int>(mates.size()) + 1;
        auto master = ownTeam->getRoleByIndex(0);
        if (master && master.get() != this)
            master->beAttack(attackerId, share / parts, 2, kSoulShare, 0, false);
        for (auto& mate : mates) {
            if (mate.get() != this) mate->beAttack(attackerId, share / parts, 2, kSoulShare, 0, false);
        }
        loss /= parts;
    }
    m_hp = clampToInt(static_cast<long long>(m_hp) - loss);

    int reflected = std::min(damage, getMaxHp());
    if (!reaction && reflected > 0 && skillIndex != kPainReflex && m_painReflex > 0) {
        trigerEffect(kPainReflex);
        int amount = truncated(static_cast<float>(reflected) * static_cast<float>(m_painReflex) / 100.0);
        if (auto enemy = m_battle ? m_battle->getEnemyTeam(m_objectId) : nullptr) {
            if (auto master = enemy->getRoleByIndex(0))
                master->beAttack(m_objectId, amount, 2, kPainReflex, 5, false);
            for (auto& creature : enemy->getLivingCreatures()) {
                creature->beAttack(m_objectId, amount, 2, kPainReflex, 5, false);
            }
        }
    }

    // So can the shares and reflections just made.
    if (m_dead) return overflow;

    int shown = 0;
    if (damageType == 5 && m_deathTouch != 0 && getHp() > 0 && !isRole()) {
        int amount = percentOf(saturatedAdd(getDamage(0, 1.0f), getHp()), m_deathTouch);
        auto master = m_battle ? m_battle->getEnemyRole(m_objectId, 0) : nullptr;
        if (amount > 0 && master) master->beAttack(m_objectId, amount, 0, 0, 5, false);
        trigerEffect(923);
        m_hp = saturatedAdd(m_hp, -9999);
        shown = 9999;
    }
    if (m_hp <= 0 && m_reborn > 0) {
        m_hp = getMaxHp();
        trigerEffect(kRebornEffect);
        removeEffect(kRebornEffect, true);
    }

    auto event = EV_Attack::create();
    event->attackerId = attackerId;
    event->source = source;
    event->skillIndex = skillIndex;
    event->damage = clampToInt(static_cast<long long>(loss) + absorbed + shown);
    event->targetId = m_objectId;
    event->targetHp = m_hp;
    event->shieldLeft = m_addHp;
    postEvent(event);

    if (!deferDeath && m_hp <= 0) {
        die();
        return overflow;
    }
    if (attacker && source == 0 && m_swardStome > 0 && attacker->m_side != m_side && skillIndex != kCounter &&
        checkPropertyByRate("m_swardStome")) {
        trigerEffect(kCounter);
        trigerAwakeByKey("m_swardStome");
        attacker->beAttack(m_objectId, percentOf(getDamage(0, 1.0f), m_swardStome), 0, kCounter, 0, false);
    }
    return overflow;
}
