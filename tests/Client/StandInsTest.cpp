#include <gtest/gtest.h>

#include "Client/LaunchedApp.h"

namespace {

class StandIns : public ::testing::Test {
protected:
    StandIns() { LaunchedApp::frames(1); }

    LaunchedApp launched;
};

TEST_F(StandIns, TheBagSlotsStartAtTwentyAndOnlyRise) {
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 20);
    const struct { int given, kept; } cases[] = {{15, 20}, {20, 20}, {35, 35}, {30, 35}, {40, 40}};
    for (const auto& c : cases) {
        ItemScene::setItemAvailableSlot(c.given);
        EXPECT_EQ(ItemScene::getItemAvailableSlot(), c.kept) << c.given;
    }
}

TEST_F(StandIns, ThePlayersValuesReachTheScreensThatShowThem) {
    ShopVipPage::setVipRecord(1500);
    LevelSelectScene::setReapAmount(3);
    Present::setInviteCode("AB12CD");
    EXPECT_EQ(ShopVipPage::getVipRecord(), 1500);
    EXPECT_EQ(LevelSelectScene::getReapAmount(), 3);
    EXPECT_EQ(Present::getInviteCode(), "AB12CD");
    EXPECT_TRUE(StandInLog::calls().empty()) << "the screens that keep them are built";
}

}  // namespace
