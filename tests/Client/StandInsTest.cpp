#include <gtest/gtest.h>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/Dayly/ActivityManager.h"
#include "Client/LaunchedApp.h"
#include "Client/PvPScene/PvP.h"
#include "Model/Reward.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/nodes/Scene.h"

namespace {

engine::Node* runningLayer() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() ? running->getChildren()[0] : nullptr;
}

std::shared_ptr<Reward> reward(int type, int value) {
    auto made = std::make_shared<Reward>();
    made->m_type = type;
    made->m_value = value;
    return made;
}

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
    EXPECT_EQ(StandInLog::calls(), (std::vector<std::string>{"ShopVipPage::setVipRecord 1500"}));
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
    LaunchedApp::frames(1);
    EXPECT_EQ(StandInLog::calls(), (std::vector<std::string>{"OrderManager::poll GPA.1"}));

    orders->setOrderState("GPA.1", OrderManager::kSettled);
    LaunchedApp::frames(626);
    EXPECT_EQ(StandInLog::calls().size(), 1u) << "a settled order is not asked for again";
}

TEST_F(StandIns, TheActivityManagerKeepsTheActivitiesTheTableKnows) {
    ActivityManager activities;
    activities.loadActivitys(
        "<activitys><PVPActivity id=\"2\"/><BossActivity id=\"4\"/><PVPActivity id=\"99\"/></activitys>");
    EXPECT_EQ(activities.getActivities(),
              (std::map<int, std::string>{{2, "PVPActivity"}, {4, "BossActivity"}}));
    activities.loadActivitys("not xml");
    EXPECT_EQ(activities.getActivities().size(), 2u);

    StandInLog::reset();
    activities.winBattle(0);
    activities.winBattle(10103);
    EXPECT_EQ(StandInLog::calls(), (std::vector<std::string>{"ActivityManager::winBattle 10103"}));
}

TEST_F(StandIns, OneSharedResultViewCollectsTheRewardsOfABattle) {
    RewardView::onSetReward(reward(2, 0), nullptr, true, 120, 30, -1, -1, 5, -1, -1, -1, -1);
    RewardView* view = RewardView::getRewardView();
    ASSERT_TRUE(view);
    RewardView::onSetReward(reward(1, 0), nullptr, true, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    RewardView::onSetFailed(nullptr, false, 7);
    EXPECT_EQ(RewardView::getRewardView(), view);
    EXPECT_EQ(view->getRewards().size(), 2u);
    EXPECT_FALSE(view->isFailedView()) << "a failure view is not built over a shown one";
    ASSERT_TRUE(view->getRewardToTaskView());

    LaunchedApp::frames(1);
    EXPECT_EQ(runningLayer(), view) << "the view's scene replaced the running one";

    launched.logic()->setWon(true);
    RewardView::clearRewardView();
    EXPECT_FALSE(launched.logic()->isWon());
    EXPECT_FALSE(RewardView::getRewardView());

    RewardView::onSetFailed(nullptr, true, 40);
    ASSERT_TRUE(RewardView::getRewardView());
    EXPECT_TRUE(RewardView::getRewardView()->isFailedView());
    EXPECT_EQ(RewardView::getRewardView()->getScore(), 40);
}

TEST_F(StandIns, TheResultViewGoesToTheBagByPushingIt) {
    RewardView::onSetReward(reward(3, 1), nullptr, true, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    LaunchedApp::frames(1);
    RewardView::getRewardView()->switchToItemScene();
    LaunchedApp::frames(1);
    EXPECT_TRUE(dynamic_cast<ItemScene*>(runningLayer()));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_TRUE(StandInLog::contains("RewardView::ExitScene"));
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

TEST_F(StandIns, TheCardDetailShowsACardAndForgetsItWhenItGoes) {
    engine::RefPtr<CardInfo> popup(CardInfo::Load());
    popup->setVisible(false);
    CardInfo::_onShow(nullptr, popup.get(), nullptr, engine::Selector<>(), "");
    EXPECT_FALSE(popup->isVisible()) << "nothing for no card";

    engine::RefPtr<CreatureCard> card(CreatureCard::Load());
    ASSERT_TRUE(card->getColorBoard());
    CardInfo::_onShow(nullptr, popup.get(), card.get(), engine::Selector<>(), "");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getCard(), card.get());
    card = nullptr;
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_FALSE(popup->getCard());
}

}  // namespace
