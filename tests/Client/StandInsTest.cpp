#include <gtest/gtest.h>

#include "Client/Dayly/ActivityManager.h"
#include "Client/LaunchedApp.h"
#include "Client/PvPScene/PvP.h"
#include "platform/nodes/Scene.h"

namespace {

// Takes the first child of the running scene as its layer; null when no scene runs or the scene is
// empty.
engine::Node* runningLayer() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() ? running->getChildren()[0] : nullptr;
}

class StandIns : public ::testing::Test {
protected:
    StandIns() { LaunchedApp::frames(1); }

    LaunchedApp launched;
};

TEST_F(StandIns, TheBagSlotsStartAtTwentyAndOnlyRise) {
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 20);
    // The order of the rows matters because the kept value carries over: 30 comes after 35 and so
    // leaves 35, just as 15 leaves the starting 20.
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

TEST_F(StandIns, TheOrderPollerAsksForOpenOrdersEveryTenThousandMillisecondsOfFrames) {
    OrderManager* orders = OrderManager::getInstance();
    orders->addOrder("GPA.1");
    orders->addOrder("GPA.2");
    orders->setOrderState("GPA.2", OrderManager::kSettled);
    orders->setOrderState("GPA.9", OrderManager::kSettled);
    EXPECT_EQ(orders->getOrders().size(), 2u) << "unknown orders are ignored";
    StandInLog::reset();

    // The first frame counted; 625 frames of 16 ms are exactly 10 000 ms.
    LaunchedApp::frames(624);
    EXPECT_TRUE(StandInLog::calls().empty());
    // The fixture's frame and the 624 above make 625, which is 10 000 ms, with nothing asked yet;
    // this next frame brings the poll, for the open order only.
    LaunchedApp::frames(1);
    EXPECT_EQ(StandInLog::calls(), (std::vector<std::string>{"OrderManager::poll GPA.1"}));

    orders->setOrderState("GPA.1", OrderManager::kSettled);
    // Long enough for another whole interval to pass. The log is not reset, so the count of 1 is
    // still the earlier poll.
    LaunchedApp::frames(626);
    EXPECT_EQ(StandInLog::calls().size(), 1u) << "a settled order is not asked for again";
}

TEST_F(StandIns, TheActivityManagerKeepsTheActivitiesTheTableKnows) {
    ActivityManager activities;
    activities.loadActivitys(
        "<activitys><PVPActivity id=\"2\"/><BossActivity id=\"4\"/><PVPActivity id=\"99\"/></activitys>");
    // Entries are kept by id with their element name; id 99 is dropped although its element name
    // is a known one.
    EXPECT_EQ(activities.getActivities(),
              (std::map<int, std::string>{{2, "PVPActivity"}, {4, "BossActivity"}}));
    // Text that does not parse leaves the two activities loaded before in place.
    activities.loadActivitys("not xml");
    EXPECT_EQ(activities.getActivities().size(), 2u);

    StandInLog::reset();
    // Battle 0 leaves no line in the log, so only 10103 shows up below.
    activities.winBattle(0);
    activities.winBattle(10103);
    EXPECT_EQ(StandInLog::calls(), (std::vector<std::string>{"ActivityManager::winBattle 10103"}));
}

TEST_F(StandIns, TheMatchmakingPopupIsOpenWhileItIsInTheRunningScene) {
    EXPECT_FALSE(PvP::getPvP());
    PvP::resetPvP();
    EXPECT_FALSE(StandInLog::contains("PvP::resetPvP")) << "nothing without a popup";

    PvP* popup = PvP::create();
    runningLayer()->addChild(popup);
    EXPECT_EQ(PvP::getPvP(), popup);
    PvP::resetPvP();
    EXPECT_TRUE(StandInLog::contains("PvP::resetPvP"));

    popup->removeFromParent();
    EXPECT_FALSE(PvP::getPvP());
}

}  // namespace
