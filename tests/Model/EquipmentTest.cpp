/*
 * Checks how a piece of equipment changes its wearer, how glory opens its gem slots, and what
 * import and the wire keep. The pieces come from piece(part, level, power), where part 0 raises
 * attack, 1 maximum hp and 2 ap. Bonuses are running totals on the role, so a piece has to take
 * off exactly what it added, also after an upgrade in between.
 */
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Battle/Support/FakeTables.h"
#include "Battle/Support/Records.h"
#include "Battle/Support/RoundTrip.h"
#include "Model/Equipment.h"
#include "Model/Item.h"

TEST(EquipmentTest, DeltaFollowsLevelAndPowerInSinglePrecision) {
    Role role;
    role.m_ad = 50;
    struct Row {
        int level, power, delta;
    };
    // With a base of 50 the rows fit base x (power - 1) + base x (level - 1) / 10. Level 3 and
    // power 2 give 50 + 10 = 60, and level 11 and power 1 give 0 + 50 = 50.
    const Row rows[] = {{1, 1, 0}, {3, 2, 60}, {4, 2, 65}, {2, 1, 5}, {1, 3, 100}, {11, 1, 50}};
    for (const auto& row : rows) {
        EXPECT_EQ(piece(0, row.level, row.power)->getDelta(&role), row.delta)
            << "level " << row.level << " power " << row.power;
    }
}

TEST(EquipmentTest, UpgradeTakesOffTheOldBonusAndAddsTheNewOne) {
    Role role;
    role.m_ad = 50;
    auto sword = piece(0, 3, 2);
    sword->onEquip(&role);
    EXPECT_EQ(role.m_attackAdd, 60);
    // Level 4 is worth 65 in all, not 65 on top of the old 60. Unless the old bonus came off
    // first, the total would be 125 and taking the sword off would leave 60 behind.
    sword->upgrade(&role, 4);
    EXPECT_EQ(role.m_attackAdd, 65);
    sword->onUnEquip(&role);
    EXPECT_EQ(role.m_attackAdd, 0);
}

TEST(EquipmentTest, MaxHpPieceRefillsHpWhenWornOnly) {
    Role role;
    role.m_hp = 10;
    auto armour = piece(1, 1, 2);  // baseHp 300: +300
    armour->onEquip(&role);
    EXPECT_EQ(role.m_maxHpAdd, 300);
    EXPECT_EQ(role.m_hp, role.getMaxHp());
    // An hp below the maximum shows that taking the piece off lowers the maximum without refilling
    // or cutting the hp.
    role.m_hp = 50;
    armour->onUnEquip(&role);
    EXPECT_EQ(role.m_maxHpAdd, 0);
    EXPECT_EQ(role.m_hp, 50);
}

TEST(EquipmentTest, ApPieceAndUnknownPart) {
    Role role;
    auto ring = piece(2, 1, 2);
    ring->onEquip(&role);
    ring->smithing(&role, 3);
    EXPECT_EQ(role.m_apAdd, 200);
    auto odd = piece(5, 9, 9);
    odd->onEquip(&role);
    EXPECT_EQ(odd->getDelta(&role), 0);
    // The three totals are summed so that a bonus from the unknown part would show wherever it was
    // added.
    EXPECT_EQ(role.m_attackAdd + role.m_maxHpAdd + role.m_apAdd, 200);
}

TEST(EquipmentTest, GlorySetsTheOpenGemSlots) {
    ScopedTables tables;
    tables->setGlory(R"(<glory>
        <g gloryPoint="100"><Effect><SetGemSlot nValue="3"/></Effect></g>
        <g gloryPoint="200"><Effect><Other nValue="5"/></Effect></g>
        <g gloryPoint="500"><Effect><SetGemSlot nValue="6"/></Effect></g></glory>)");
    struct Row {
        int glory, open;
        bool slot6Locked;
    };
    const Row rows[] = {{0, 1, true}, {100, 3, true}, {499, 3, true}, {500, 6, false}};
    for (const auto& row : rows) {
        Equipment equipment;
        EXPECT_EQ(equipment.calcGemsUnlock(row.glory), row.slot6Locked) << "glory " << row.glory;
        for (int slot = 1; slot <= 6; ++slot) {
            EXPECT_EQ(equipment.isLocked(slot), slot > row.open) << "glory " << row.glory << " slot " << slot;
        }
    }
}

TEST(EquipmentTest, GemSlotsOutsideOneToSixAreRefused) {
    Equipment equipment;
    auto gem = std::make_shared<Item>();
    // Slots 0 and 7 and a null gem are ignored without an error, so the loop below finds all six
    // slots empty.
    equipment.insertGem(gem, 0);
    equipment.insertGem(gem, 7);
    equipment.insertGem(nullptr, 2);
    for (int slot = 1; slot <= 6; ++slot) EXPECT_FALSE(equipment.getGem(slot)) << slot;
    equipment.insertGem(gem, 6);
    EXPECT_EQ(equipment.getGem(6), gem);
    equipment.extractGem(9);
    EXPECT_EQ(equipment.getGem(6), gem);
    equipment.extractGem(6);
    EXPECT_FALSE(equipment.getGem(6));
}

TEST(EquipmentTest, ImportPutsTheLastItemOfEachValidGemSlot) {
    // Slot 2 lists two items and the later one, 1004, stays. The gem without a slot and the one
    // for slot 8 are dropped, and the import still succeeds.
    auto doc = FakeTables::parse(R"(<equip part="1" level="4">
        <gems><gem slot="2"><Item itemIndex="1001"/><Item itemIndex="1004"/></gem>
        <gem><Item itemIndex="1002"/></gem><gem slot="8"><Item itemIndex="1003"/></gem></gems></equip>)");
    Equipment equipment;
    ASSERT_TRUE(equipment.import(doc->RootElement()));
    EXPECT_EQ(equipment.m_part, 1);
    EXPECT_EQ(equipment.m_level, 4);
    // The XML gives no power, so it stays at 1.
    EXPECT_EQ(equipment.m_power, 1);
    ASSERT_TRUE(equipment.getGem(2));
    EXPECT_EQ(equipment.getGem(2)->m_itemIndex, 1004);
    for (int slot : {1, 3, 4, 5, 6}) EXPECT_FALSE(equipment.getGem(slot)) << slot;
    EXPECT_FALSE(equipment.import(nullptr));
}

TEST(EquipmentTest, WireCarriesGemsButNotLocks) {
    auto equipment = piece(2, 5, 3);
    auto gem = std::make_shared<Item>();
    gem->m_itemIndex = 1005;
    equipment->insertGem(gem, 4);
    // All locks are set so that sending them would show. The copy reports every slot as open,
    // whatever the original had locked.
    equipment->m_locks.fill(true);
    auto copy = roundTrip(equipment);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_part, 2);
    EXPECT_EQ(copy->m_level, 5);
    EXPECT_EQ(copy->m_power, 3);
    ASSERT_TRUE(copy->getGem(4));
    EXPECT_EQ(copy->getGem(4)->m_itemIndex, 1005);
    EXPECT_FALSE(copy->getGem(1));
    for (int slot = 1; slot <= 6; ++slot) EXPECT_FALSE(copy->isLocked(slot)) << slot;
}
