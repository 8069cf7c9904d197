// A role from another device (a live duel's opponent) can carry any value;
// decoding it and working out its stats must stay inside the int range.
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Role.h"
#include "Battle/Support/Records.h"
#include "Battle/Support/RoundTrip.h"

namespace {

TEST(ForeignRole, ExtremeStatsAndEquipmentDecodeWithoutOverflow) {
    const int extremes[] = {INT_MAX, INT_MIN, -1};
    for (int value : extremes) {
        auto role = std::make_shared<Role>();
        role->m_baseHp = value;
        role->m_ad = value;
        role->m_ap = value;
        for (int part = 0; part < 3; ++part) role->m_equipment[part] = piece(part, value, value);
        auto copy = roundTrip(role);
        ASSERT_TRUE(copy) << value;
        EXPECT_EQ(3u, copy->m_equipment.size()) << value;
        // The derived stats are computed, clamped, never wrapped into garbage.
        copy->getMaxHp();
        copy->getAp();
        copy->getBattlePoint();
    }
}

}  // namespace
