// Claiming the ranking rewards: the request only while some are waiting,
// the rewards applied and presented, and the count that follows.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/PvPScene/PvPScene.h"
#include "Model/ItemManager.h"
#include "PvPTest.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// The tests follow a claim from the button to the request, the hero's goods and the presentation;
// the number waiting must agree with what the server gave.
class PvPRewardsTest : public PvPTest {
protected:
    // Five waiting.
    PvPScene* claim(const std::string& file) {
        // The answer is prepared before the tap, and the frame after the tap handles it, so the
        // caller gets the screen with the claim already settled.
        PvPScene* screen = open();
        answerWith("GetPvPRankingReward", answer(file));
        tap(screen->getRewardButton());
        frames(1);
        return screen;
    }
};

TEST_F(PvPRewardsTest, WithNoRewardWaitingTheButtonOnlySounds) {
    // This answer leaves no reward waiting. The button still sounds, but no request is sent and so
    // no overlay opens.
    PvPScene* screen = open("GetPvPRankings-refused.xml");
    tap(screen->getRewardButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PvPScene::kButtonSound});
    EXPECT_TRUE(bodiesOf("GetPvPRankingReward").empty());
    EXPECT_FALSE(overlayOpen());
}

TEST_F(PvPRewardsTest, ThreeRewardsOfFiveAreAppliedAndPresentedInOrder) {
    // Counted before the claim, so the test checks the one card gained and not a fixed total.
    const size_t cards = logic().GetCardManager()->getCards().size();
    PvPScene* screen = claim("GetPvPRankingReward.xml");
    EXPECT_EQ(bodiesOf("GetPvPRankingReward"), std::vector<std::string>{"uid=p1001"});
    // Five were waiting and three came: 5 - 3 = 2, in the number and in the label alike.
    EXPECT_EQ(screen->getRewardNum(), 2);
    EXPECT_EQ(screen->getRewardLabel()->getString(), "2");
    EXPECT_EQ(hero().m_items->findItemNum(5), 2);
    EXPECT_EQ(logic().GetCardManager()->getCards().size(), cards + 1);

    RewardItem* shown = RewardItem::getRewardItem();
    // A single RewardItem presents the rewards in turn; each tap moves it on to the next, so the
    // order can be read from what it shows after each tap.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), screen);
    EXPECT_EQ(shown->getCountLabel()->getString(), "x2") << "the item first";
    TouchDispatcher::getInstance()->tap(Point(100, 100));
    ASSERT_TRUE(shown->getCurrentCard()) << "then the card";
    TouchDispatcher::getInstance()->tap(Point(100, 100));
    EXPECT_EQ(shown->getCountLabel()->getString(), "+30") << "then the diamonds";
}

TEST_F(PvPRewardsTest, TheCountFollowsTheRewardAnswer) {
    // Seven rewards against five waiting would leave -2; the count stops at 0 while all 70
    // crystals are still credited. After the failures the count stays at 5, so the player can
    // claim again.
    const struct {
        const char* name;
        const char* file;
        int left;
        // The label shows the count again.
        bool rewritten;
        int crystals;
        std::vector<std::string> boxes;
    } cases[] = {
        {"seven of five stop at none", "GetPvPRankingReward-seven.xml", 0, true, 70, {}},
        {"none left", "GetPvPRankingReward-none-left.xml", 0, true, 0, {}},
        {"a server error", "GetPvPRankingReward-error.xml", 5, false, 0, {text("TaskDoneError-1")}},
        {"no result", "GetPvPRankingReward-no-result.xml", 5, true, 0, {}},
        {"a reward list that does not parse", "GetPvPRankingReward-garbled.xml", 5, true, 0, {}},
        {"not XML", "html.txt", 5, false, 0, {text("TransferringError1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero's crystals are compared as a gain over this value, so what an earlier case
        // added does not matter.
        const int crystals = hero().m_crystal;
        fresh();
        PvPScene* screen = open();
        // A marker in the label shows whether it was written again. Where the count stays at 5,
        // the number alone could not tell.
        screen->getRewardLabel()->setString("?");
        answerWith("GetPvPRankingReward", answer(c.file));
        tap(screen->getRewardButton());
        frames(1);
        EXPECT_EQ(screen->getRewardNum(), c.left);
        // A server error and an answer that is not XML leave the marker; the other cases write the
        // count, even when it has not changed.
        EXPECT_EQ(screen->getRewardLabel()->getString(), c.rewritten ? std::to_string(c.left) : "?");
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(RewardItem::getRewardItem()) << "crystals are applied, not shown";
        EXPECT_EQ(hero().m_crystal - crystals, c.crystals);
        // Removes the screen before the next case opens another with five waiting.
        Director::getInstance()->popScene();
        frames(1);
    }
}

}  // namespace
