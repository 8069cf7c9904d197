/*
 * Checks how items are filled from XML, sent over the wire and kept in a bag. The bag tests turn
 * on one distinction: items without a GUID share one entry per index and add up their counts,
 * while an item with a GUID keeps an entry of its own and is left out of lookups by index.
 */
#include <gtest/gtest.h>

#include "Battle/Support/FakeTables.h"
#include "Battle/Support/RoundTrip.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"

namespace {
std::shared_ptr<Item> makeItem(int index, int count, const std::string& guid = "") {
    auto item = std::make_shared<Item>();
    item->m_itemIndex = index;
    item->m_count = count;
    item->m_GUID = guid;
    return item;
}
}  // namespace

// Effect 4 is listed twice and keeps 10, not 99. Effect 6 has no gemEffectAttr and is stored with
// 0.
TEST(ItemTest, FillDataKeepsTheFirstListingOfAGemEffect) {
    auto doc = FakeTables::parse(R"(<Item itemIndex="1002" itemGUID="g-7" num="1" addAdust="3">
        <gemEffects><gemEffect gemEffectId="4" gemEffectAttr="10"/><gemEffect gemEffectId="4" gemEffectAttr="99"/>
        <gemEffect gemEffectId="6"/></gemEffects></Item>)");
    Item item;
    item.fillData(doc->RootElement());
    EXPECT_EQ(item.m_itemIndex, 1002);
    EXPECT_EQ(item.m_GUID, "g-7");
    EXPECT_EQ(item.m_count, 1);
    EXPECT_EQ(item.m_addAdust, 3);
    EXPECT_EQ(item.m_gemEffects, (std::map<int, int>{{4, 10}, {6, 0}}));
}

TEST(ItemTest, WireRoundTripKeepsEveryField) {
    auto item = makeItem(1003, 2, "abc");
    item->m_addAdust = 5;
    item->m_gemEffects = {{1, 20}, {3, 40}};
    auto copy = roundTrip(item);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_itemIndex, 1003);
    EXPECT_EQ(copy->m_GUID, "abc");
    EXPECT_EQ(copy->m_count, 2);
    EXPECT_EQ(copy->m_reserved, 0);
    EXPECT_EQ(copy->m_addAdust, 5);
    EXPECT_EQ(copy->m_gemEffects, item->m_gemEffects);
}

TEST(ItemManagerTest, FillDataStacksOrdinaryItemsAndKeepsGemsApart) {
    auto doc = FakeTables::parse(R"(<items>
        <Item itemIndex="5" num="3"/><Item itemIndex="1001" itemGUID="a" num="1"/>
        <Item itemIndex="5" num="4"/><Item itemIndex="1001" itemGUID="b" num="1"/></items>)");
    ItemManager bag;
    // Put in before the fill to show that fillData replaces the contents: index 77 counts 0
    // afterwards. The two listings of index 5 become one entry of 3 + 4 = 7, which with gems a and
    // b makes three entries.
    bag.addItem(77, 1);
    bag.fillData(doc->RootElement());
    EXPECT_EQ(bag.getItems().size(), 3u);
    EXPECT_EQ(bag.findItemNum(5), 7);
    EXPECT_EQ(bag.findItemNum(77), 0);
    EXPECT_EQ(bag.GetGemSize(), 2);
    EXPECT_EQ(bag.findItemByGUID("b")->m_itemIndex, 1001);
    EXPECT_FALSE(bag.findItem(1001));  // gems with a GUID are not stackable entries
}

TEST(ItemManagerTest, IndexRangesSortRegularItemsAndGems) {
    ItemManager bag;
    // The values sit on the range edges: -999 and 999 count as regular, 1000 and 1999 as gems, and
    // 2000 as neither.
    for (int index : {-999, 999, 1000, 1999, 2000}) bag.addItem(index, 1);
    EXPECT_EQ(bag.GetRegularItemSize(), 2);
    EXPECT_EQ(bag.GetGemSize(), 2);
}

TEST(ItemManagerTest, AddingAnItemWithAGuidAlwaysAppends) {
    ItemManager bag;
    bag.addItem(makeItem(8, 2));
    bag.addItem(makeItem(8, 3));
    bag.addItem(makeItem(8, 1, "own"));
    // A null item is ignored. The entries are then a stack of 2 + 3 = 5 and the item "own", whose
    // count of 1 is not part of findItemNum(8).
    bag.addItem(nullptr);
    EXPECT_EQ(bag.getItems().size(), 2u);
    EXPECT_EQ(bag.findItemNum(8), 5);
}

TEST(ItemManagerTest, ReduceAndSetCounts) {
    struct Row {
        const char* name;
        // A pointer to member lets reduceItem and SetItemNum share one table. Both return 1 when
        // done and 0 when refused, and a refusal leaves the count as it was.
        int (ItemManager::*op)(int, int);
        int index, amount, result, countAfter;
    };
    const Row rows[] = {
        {"reduce all", &ItemManager::reduceItem, 5, 7, 1, 0},
        {"reduce too many", &ItemManager::reduceItem, 5, 8, 0, 7},
        {"reduce part", &ItemManager::reduceItem, 5, 2, 1, 5},
        {"reduce absent", &ItemManager::reduceItem, 9, 1, 0, 0},
        {"set to zero removes", &ItemManager::SetItemNum, 5, 0, 1, 0},
        {"set replaces", &ItemManager::SetItemNum, 5, 2, 1, 2},
        {"set negative", &ItemManager::SetItemNum, 5, -1, 0, 7},
    };
    for (const auto& row : rows) {
        ItemManager bag;
        bag.addItem(5, 7);
        EXPECT_EQ((bag.*row.op)(row.index, row.amount), row.result) << row.name;
        EXPECT_EQ(bag.findItemNum(row.index), row.countAfter) << row.name;
        // An entry that reaches zero must leave the bag, not stay with count 0. The row for index
        // 9 also ends at 0, but its bag still holds the 7 of index 5.
        if (row.countAfter == 0 && row.index == 5) {
            EXPECT_TRUE(bag.getItems().empty()) << row.name;
        }
    }
}

TEST(ItemManagerTest, SetCountCreatesAMissingEntry) {
    ItemManager bag;
    EXPECT_EQ(bag.SetItemNum(9, 2), 1);
    EXPECT_EQ(bag.findItemNum(9), 2);
    // Setting a missing index to zero succeeds without creating an entry, so the bag still has
    // one.
    EXPECT_EQ(bag.SetItemNum(10, 0), 1);
    EXPECT_EQ(bag.getItems().size(), 1u);
}
