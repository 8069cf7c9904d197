// The training result popup: experience bars run from the old values
// through level-ups to the new ones, capped by half stars for cards and at
// the level table's end for the role; a raid adds the lost lines and the
// ghost bars.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/ActScene/ActScreensTest.h"
#include "Client/CultivateScene/CultivateReward.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

// Expected strings are put together from the text resources, so a change of wording does not break
// the tests.
std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

class CultivateRewardTest : public ActScreensTest {
protected:
    // Opens the training screen and hands out the popup it owns, hidden at first. The result is
    // null when the screen did not come up. The popup belongs to the screen and must not be used
    // after another scene has replaced it.
    CultivateReward* popup() {
        fresh().addAnswer(gameUrl("getCultivate", "CardService.asmx"), "<R><result>0</result></R>");
        Director::getInstance()->replaceScene(CultivateScene::scene());
        frames(2);
        CultivateScene* screen = running<CultivateScene>();
        return screen ? screen->getReward() : nullptr;
    }
    // Frames until every bar has stopped.
    static void settle(CultivateReward* reward) {
        // The limit of 600 frames ends the loop even if a bar never stops, so a broken animation
        // shows as a failed check and not as a hang.
        for (int k = 0; k < 600 && reward->runningBars() > 0; ++k) frames(1);
        // The extra frames let the pulse of the level label run out, since its scale is compared
        // with 1 afterwards.
        frames(31);
    }
    // Builds the card list of an answer with nothing but slot ids. Levels and experience then come
    // from the owned cards, which the tests set up themselves.
    static std::string cards(const std::vector<int>& slots) {
        std::string text = "<Cards>";
        for (int slot : slots) text += "<Card slot=\"" + std::to_string(slot) + "\"/>";
        return text + "</Cards>";
    }
};

TEST_F(CultivateRewardTest, ACardBarRunsThroughItsLevelUp) {
    // Level 4 needs 40 and level 5 needs 50. From 30 a gain of 50 makes 80: 40 of it completes
    // level 4, and the other 40 stands against 50, which is 80 percent.
    card(101)->m_level = 4;
    card(101)->m_exp = 30;
    card(101)->m_semiPentacle = 2;
    CultivateReward* reward = popup();
    ASSERT_TRUE(reward);
    EXPECT_FALSE(reward->isVisible());
    // The arguments are the role's gain, the cards' gain, the kind of training, whether a raid
    // took place, and the cards.
    reward->setCultivateReward(0, 50, 1, 0, cards({101}));
    EXPECT_TRUE(reward->isVisible());
    EXPECT_EQ(reward->getCardLevel(0)->getString(), "4");
    EXPECT_EQ(reward->getCardExp(0)->getString(), text("CultivateRewardExp") + "40")
        << "30/40 fills to 40/40";
    // Stops in the middle of the first run, which goes from 30/40, or 75 percent, up to 100.
    frames(15);
    EXPECT_GT(reward->getCardBar(0)->getPercentage(), 75);
    EXPECT_LT(reward->getCardBar(0)->getPercentage(), 100);
    settle(reward);
    EXPECT_EQ(reward->getCardLevel(0)->getString(), "5");
    // The label reads 40 here as well, but now it is the rest at level 5 and no longer the full
    // requirement of level 4.
    EXPECT_EQ(reward->getCardExp(0)->getString(), text("CultivateRewardExp") + "40");
    EXPECT_FLOAT_EQ(reward->getCardBar(0)->getPercentage(), 80) << "then 0/50 to 40/50";
    EXPECT_FLOAT_EQ(reward->getCardLevel(0)->getScale(), 1.0f) << "the pulse ends where it began";
    EXPECT_FALSE(reward->getCardLose(0)->isVisible());
    EXPECT_FLOAT_EQ(reward->getCardGhost(0)->getPercentage(), 0) << "no raid, no ghost";
    EXPECT_FALSE(reward->getBeLoot()->isVisible());
}

TEST_F(CultivateRewardTest, HalfStarsCapACardsLevel) {
    // Level 19 needs 190, so a gain of 200 leaves 10. At a cap of 20 that rest is dropped. With
    // nine half stars it stays and fills 10 of the 200 for level 20, which is 5 percent. From 49,
    // the 600 cover the 490 needed, and the other 110 are lost at 50.
    const struct {
        const char* name;
        int semiPentacle, level, gain;
        std::string level2, exp;
        float bar;
    } cases[] = {
        {"cap 20, reached", 2, 19, 200, "20", "0", 0},
        {"cap 20, at it", 2, 20, 500, "20", "0", 0},
        {"cap 50 with nine", 9, 19, 200, "20", "10", 5},
        {"cap 50, reached", 9, 49, 600, "50", "0", 0},
    };
    // One popup serves each row, so a row must settle before the next one starts its bars.
    CultivateReward* reward = popup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card(101)->m_level = c.level;
        card(101)->m_exp = 0;
        card(101)->m_semiPentacle = c.semiPentacle;
        reward->setCultivateReward(0, c.gain, 1, 0, cards({101}));
        settle(reward);
        EXPECT_EQ(reward->getCardLevel(0)->getString(), c.level2);
        EXPECT_EQ(reward->getCardExp(0)->getString(), text("CultivateRewardExp") + c.exp);
        EXPECT_FLOAT_EQ(reward->getCardBar(0)->getPercentage(), c.bar);
    }
}

TEST_F(CultivateRewardTest, TheRoleBarUsesTheLevelTable) {
    CultivateReward* reward = popup();
    hero().m_level = 10;
    hero().m_exp = 1000;
    // Level 10 needs 3000. 1000 and 2500 make 3500, so the role reaches level 11 with 500 left.
    reward->setCultivateReward(2500, 0, 2, 0, "");
    EXPECT_EQ(reward->getTypeLabel()->getString(), text("CultivateRewardType2"));
    EXPECT_EQ(reward->getTypeMsg()->getString(), text("CultivateRewardTypeMsg"));
    settle(reward);
    EXPECT_EQ(reward->getRoleLevel()->getString(), "11");
    // The requirement is read from the level table, so the expected percentage follows the data.
    const int next = GameRes::resFindLevelUpExp(11);
    EXPECT_EQ(reward->getRoleExp()->getString(), text("CultivateRewardExp") + "500");
    EXPECT_FLOAT_EQ(reward->getRoleBar()->getPercentage(), 500.0f * 100 / next);
    EXPECT_FALSE(reward->getCardLevel(0)->isVisible()) << "no cards came back";

    // Level 50 is the table's last: no requirement, a full bar.
    hero().m_level = 50;
    // The gain of 900 has nowhere to go at the last level: the label stays at 0 while the bar
    // counts as full.
    hero().m_exp = 0;
    reward->setCultivateReward(900, 0, 1, 0, "");
    EXPECT_EQ(reward->getTypeLabel()->getString(), text("CultivateRewardType1"));
    EXPECT_EQ(reward->getTypeMsg()->getString(), "");
    settle(reward);
    EXPECT_EQ(reward->getRoleLevel()->getString(), "50");
    EXPECT_EQ(reward->getRoleExp()->getString(), text("CultivateRewardExp") + "0");
    EXPECT_FLOAT_EQ(reward->getRoleBar()->getPercentage(), 100);
}

TEST_F(CultivateRewardTest, ARaidShowsTheLostLinesAndGhostBars) {
    CultivateReward* reward = popup();
    hero().m_level = 10;
    hero().m_exp = 0;
    card(101)->m_level = 10;
    card(101)->m_exp = 0;
    // 999 is an id the player does not own, and 101 comes twice. The unknown card keeps its index
    // and leaves a gap there, so 103 is still found at index 3.
    reward->setCultivateReward(1000, 20, 1, 1, cards({101, 999, 102, 103, 101}));
    EXPECT_TRUE(reward->getBeLoot()->isVisible());
    // The lost line shows nine tenths of the gain: 900 for 1000, and 18 for 20.
    EXPECT_EQ(reward->getRoleLose()->getString(), text("CultivateRewardLose") + "-900");
    EXPECT_EQ(reward->getCardLose(0)->getString(), text("CultivateRewardLose") + "-18");
    EXPECT_FALSE(reward->getCardLevel(1)->isVisible()) << "a card no longer owned fills nothing";
    EXPECT_TRUE(reward->getCardLevel(3)->isVisible());
    settle(reward);
    // (1000 + 900) / 3000 and (20 + 18) / 100.
    EXPECT_NEAR(reward->getRoleGhost()->getPercentage(), 1900.0f * 100 / 3000, 0.01);
    // The ghost bar reaches to what would have been gained without the raid, while the normal bar
    // ends at what was kept.
    EXPECT_NEAR(reward->getCardGhost(0)->getPercentage(), 38, 0.01);
    EXPECT_NEAR(reward->getRoleBar()->getPercentage(), 1000.0f * 100 / 3000, 0.01);

    // The same popup is shown again with one card and no raid, so whatever the raid turned on has
    // to be turned off.
    reward->setCultivateReward(0, 0, 1, 0, cards({101}));
    EXPECT_FALSE(reward->getBeLoot()->isVisible());
    EXPECT_FALSE(reward->getRoleLose()->isVisible());
    EXPECT_FALSE(reward->getCardLevel(3)->isVisible()) << "an earlier showing's card leaves";
}

TEST_F(CultivateRewardTest, ItSparklesWhileShownAndDoneHidesIt) {
    CultivateReward* reward = popup();
    // The sparkles are added as children of the back, so its child count tells whether any are
    // alive.
    const size_t before = reward->getBack()->getChildrenCount();
    frames(30);
    EXPECT_EQ(reward->getBack()->getChildrenCount(), before) << "no sparkles while hidden";
    // Gains of zero and an empty list still open the popup, which is what starts the sparkles.
    reward->setCultivateReward(0, 0, 1, 0, "");
    frames(30);
    EXPECT_GT(reward->getBack()->getChildrenCount(), before);
    frames(200);
    // New sparkles keep coming, so the count does not return to its start. Staying under 12 more
    // shows that old ones are removed.
    EXPECT_LT(reward->getBack()->getChildrenCount(), before + 12) << "each goes after 1.6 s";
    takeEffects();
    tap(reward->getDoneButton());
    EXPECT_FALSE(reward->isVisible());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"soundeff/soundeff_0001.mp3"});
    tap(reward->getDoneButton());
    EXPECT_TRUE(takeEffects().empty()) << "hidden: nothing";
    // A card needs ten per level when the second argument is 1, so 3 gives 30. With 3 as the
    // second argument it is four times as much.
    EXPECT_EQ(CultivateReward::getReqExp(3, 1), 30);
    EXPECT_EQ(CultivateReward::getReqExp(3, 3), 120);
}

}  // namespace
