/*
 * Tests a card against a filter's three conditions in turn; a field left at its default turns its
 * condition off.
 */
#include "Client/CardMenu/CardFilter.h"

#include <algorithm>

#include "Model/CardData.h"

bool CardFilter::accepts(const CardData& card) const {
    if (!m_creatureIds.empty() &&
        std::find(m_creatureIds.begin(), m_creatureIds.end(), card.m_cardIndex) == m_creatureIds.end())
        return false;
    if (m_minBattlePoint >= 1 && card.getBattlePoint() < m_minBattlePoint) return false;
    return !(m_noGuildBattle && card.m_gbAttend != 0);
}
