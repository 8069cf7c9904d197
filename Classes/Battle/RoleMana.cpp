// Mana and board results of Role: the mana store with its caps, start and
// per-round growth, spending, and the mana, attacks and extra moves that a
// resolved move's steps bring the hero on turn.
#include <algorithm>

#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "Battle/Role.h"
#include "Battle/StoneGroups.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/Events/Events.h"
#include "platform/base/Random.h"

// The bonus of 6 is part of the cap that getMaxMana reports, so even a hero without any attributes
// can hold 6 of each colour. initMana adds to what is stored, so the zeros written here decide
// where a battle's start mana begins.
void Role::resetMana() {
    for (int colour : s_manaColours) {
        m_mana[colour] = 0;
        m_manaBonus[colour] = 6;
    }
}

int Role::attributeOfColour(int colour) const {
    switch (colour) {
        case s_white:
            return m_mag_w;
        case s_red:
            return m_mag_r;
        case s_green:
            return m_mag_g;
        case s_dark:
            return m_mag_bk;
        default:
            return 0;
    }
}

// A positive power() replaces the attributes for every colour alike. Otherwise the colour's own
// attribute and m_mag_b are divided by 5 separately, each losing its remainder: 23 and 14 with a
// bonus of 6 give 4 + 2 + 6 = 12, not 13.
int Role::getMaxMana(int colour) const {
    auto bonus = m_manaBonus.find(colour);
    int extra = bonus == m_manaBonus.end() ? 0 : bonus->second;
    if (power() > 0) return power() / 5 + extra;
    return attributeOfColour(colour) / 5 + m_mag_b / 5 + extra;
}

int Role::getCurrentMana(int colour) const {
    auto it = m_mana.find(colour);
    return it == m_mana.end() ? 0 : it->second;
}

void Role::broadcastMana() {
    if (!m_battle) return;
    auto event = EV_ManaChange::create();
    event->roleId = m_objectId;
    for (int colour : s_manaColours) event->mana[colour] = getCurrentMana(colour);
    m_battle->broadcast(event);
}

// Start mana is added to the store without a look at the cap, and a second call would add it
// again. In demo mode both values are set outright, the bonus raising the cap along with the 30
// mana. The born values pair with s_manaColours by position.
void Role::initMana() {
    const int born[5] = {m_bornMana1, m_bornMana2, m_bornMana3, m_bornMana4, m_bornMana5};
    for (int i = 0; i < 5; ++i) {
        int colour = s_manaColours[i];
        if (m_demo == 1) {
            m_mana[colour] = 30;
            m_manaBonus[colour] = 30;
        } else {
            m_mana[colour] += born[i];
        }
    }
    broadcastMana();
}

void Role::onNextRound() {
    const int regen[5] = {m_regMana1, m_regMana2, m_regMana3, m_regMana4, m_regMana5};
    bool grew = false;
    for (int i = 0; i < 5; ++i) {
        if (regen[i] <= 0) continue;
        int colour = s_manaColours[i];
        // Growth stops at the cap: 15 held, 3 grown and a cap of 16 leave 16.
        m_mana[colour] = std::min(m_mana[colour] + regen[i], getMaxMana(colour));
        grew = true;
    }
    if (grew) broadcastMana();
    Creature::onNextRound();
}

void Role::useMana(int colour, int amount) {
    // Only what is held can be spent, and the self-damage and charge tiers below follow this
    // reduced amount. Skill::cast calls once per cost colour, so tiers are worked out for each
    // colour on its own, not for the total cost.
    amount = std::min(amount, getCurrentMana(colour));
    m_mana[colour] = clampToInt(static_cast<long long>(m_mana[colour]) - amount);
    if (m_manaMass > 0)
        beAttack(m_objectId, clampToInt(static_cast<long long>(amount) * m_manaMass), HS_EFFECT, RI_MANA_MASS,
                 DT_MANA_MASS, false);
    // Spending 3 to 5 gives one charge, 6 to 8 two, 9 or more three; up to 2 gives none.
    int tiers = amount <= 2 ? 0 : amount <= 5 ? 1 : amount <= 8 ? 2 : 3;
    if (tiers == 0 || !m_battle) return;
    // Charges go to living creatures of both sides, not just the hero's own. The heal is a
    // percentage of maximum health for each tier: 200 health at 10 percent and two tiers heals 20
    // twice.
    for (int side = 1; side <= 2; ++side) {
        auto team = m_battle->getTeam(side);
        if (!team) continue;
        for (auto& creature : team->getLivingCreatures()) {
            if (creature->m_attackCharge <= 0) continue;
            for (int i = 0; i < tiers; ++i) {
                creature->addEffect(EF_CHARGE, this, nullptr);
                creature->trigerEffect(EF_CHARGE);
                if (creature->m_powerArmerCharge > 0) {
                    creature->heal(creature->getMaxHp() * creature->m_powerArmerCharge / 100, m_objectId,
                                   HS_ATTACK, 0);
                }
            }
        }
    }
}

int Role::getEliminateOneValue(int) const {
    return engine::Random::next() % 100 <= m_mag_b ? 2 : 1;
}

void Role::eliminateBall(int colour, int count, int mult) {
    if (count <= 0 || isDie()) return;
    if (count > 3) m_acted = false;
    // The flag is tested first, so after a success no more draws are made until Team::resetRound
    // clears it. An m_mag_g of 50 gives a 25 in 100 chance.
    if (!m_extraMoveDrawn && engine::Random::next() % 100 < m_mag_g / 2) {
        m_acted = false;
        m_extraMoveDrawn = true;
    }
    int gained = 0;
    for (int i = 0; i < count; ++i) gained += getEliminateOneValue(colour);
    // A mult of 1 doubles the gain and 2 triples it; 0 leaves it alone.
    if (mult > 0) gained *= mult + 1;

    auto event = EV_Eliminate::create();
    event->roleId = m_objectId;
    event->colour = colour;
    event->count = count;
    if (colour == s_gray) {
        // Gray stones strike instead of filling mana. The strength passed on is 33, 66, 100 and
        // 150 for one to four stones.
        attack(0, true, count > 2 ? 50 * count - 50 : 100 * count / 3);
        event->mana = 0;
        postEvent(event);
        return;
    }
    m_mana[colour] = std::min(m_mana[colour] + gained, getMaxMana(colour));
    // The event carries the full gain, even where the cap kept part of it out of the store.
    event->mana = gained;
    postEvent(event);
    auto mana = EV_ManaChange::create();
    mana->roleId = m_objectId;
    mana->mana[colour] = m_mana[colour];
    mana->mana[0] = m_mana[0];
    postEvent(mana);
}

void Role::eliminateBall(const CCXYZTOGroups& groups) {
    for (const auto& group : groups) {
        eliminateBall(getUseColour(group, BU_ORDINARY), static_cast<int>(group.size()), 0);
    }
}

void Role::combinBall(const CCXYZTOGroups& groups) {
    for (const auto& group : groups) {
        // The lowest mark from 1 to 7 present in the group picks the stone whose colour the whole
        // group counts for. A group without such a mark brings nothing.
        const CCXYZTO* seat = getCXYZTO_Z_(group, {1, 2, 3, 4, 5, 6, 7});
        if (!seat) continue;
        const CBejeweledTable* type = CBejeweledTableMap::getInstance().find(seat->TID);
        eliminateBall(type ? type->colour : 0, static_cast<int>(group.size()), 0);
    }
}

void Role::explorBall(const CCXYZTOGroups& groups) {
    // Every exploded stone counts under its own colour mask, ascending.
    ColourValues counts;
    for (const auto& group : groups) {
        for (const auto& record : group) {
            if (const CBejeweledTable* type = CBejeweledTableMap::getInstance().find(record.TID))
                ++counts[type->colour];
        }
    }
    // Stones are summed over all groups before this call, so two red in one group and two in
    // another count as four and grant the extra move.
    for (const auto& [colour, count] : counts) eliminateBall(colour, count, 0);
}
