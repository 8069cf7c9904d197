/*
 * Checks the reward presentation that sits on top of a screen and shows one queued reward at a
 * time, and what happens to the result view once it closes. Rewards go in through the static
 * onSetReward calls; the first opens the presentation and is shown at once, later ones wait their
 * turn. A tap moves on to the next waiting reward or, with none left, closes the presentation,
 * after which getRewardItem() gives null. When the parent is a RewardView, closing also runs its
 * bag check and its pointer to opened quests. The presentation, the result view and the bag's slot
 * count are reached through statics, so the tests reset them between runs.
 */
#include <gtest/gtest.h>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/Support/StandInLog.h"
#include "Client/TaskScene/TaskItem.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/Task.h"
#include "WidgetTest.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// The type numbers used below are 2 gold, 3 item, 4 card, 5 diamonds, 6 coupons and 8 crystals.
// Only the item tests pass an id; for the others it stays 0 and value carries the amount.
std::shared_ptr<Reward> reward(int type, int id, int value) {
    auto made = std::make_shared<Reward>();
    made->m_type = type;
    made->m_id = id;
    made->m_value = value;
    return made;
}

// The value of 1 is what the count label later shows as "x1". Half-stars 2 and awakening 1 are
// fixed here and differ from the level and star in use, so a mixed-up field would show in the
// creature test.
std::shared_ptr<Reward> card(int cardIndex, int level = 7, int star = 3) {
    auto made = reward(4, 0, 1);
    made->m_card = std::make_shared<CardData>();
    made->m_card->m_cardIndex = cardIndex;
    made->m_card->m_level = level;
    made->m_card->m_star = star;
    made->m_card->m_semiPentacle = 2;
    made->m_card->m_awake = 1;
    return made;
}

class RewardItemTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePicture("item/item_5_card.png", 96, 96);
        for (const char* picture : {"shuijing_B.png", "jinbi.png", "n_longjing.png",
                                    "Icon/item/hechenshi_s.png", "n_daojukuang2_guang.png"})
            writePicture(picture, 40, 40);
        // The role needs an ItemManager of its own because fillBag adds through it without a null
        // check.
        m_role = std::make_shared<Role>();
        m_role->m_items = std::make_shared<ItemManager>();
        DC()->setOwnRole(m_role);
    }
    // The presentation is held statically, so one left open would take in the next test's rewards
    // instead of letting them open a new one. It is reset before the base fixture is torn down.
    void TearDown() override {
        RewardItem::reset();
        WidgetTest::TearDown();
    }
    // Ask again after each tap: the result turns null when the presentation closes, and a pointer
    // kept from before may then be dangling unless a RefPtr holds it.
    RewardItem* open() { return RewardItem::getRewardItem(); }
    // A tap anywhere: the presentation claims every touch.
    void next() { tapAt(100, 100); }
    // takeEffects hands over the sounds and empties the list, so the count covers only the stretch
    // since the last call: 1 after opening, then 2 for the two taps that follow.
    int stepSounds() {
        int count = 0;
        for (const std::string& effect : takeEffects()) count += effect == RewardItem::kStepSound;
        return count;
    }
    // Every item has a different id and a count of 1, so each takes a slot of its own: 30 items
    // against 20 slots leave 10 over.
    void fillBag(int items) {
        for (int index = 1; index <= items; ++index) m_role->m_items->addItem(index, 1);
    }

    std::shared_ptr<Role> m_role;
};

TEST_F(RewardItemTest, OneRewardPerTapThenTheCloseTap) {
    // The first call opens the presentation and shows the item; the card and the diamonds only
    // queue behind it.
    RewardItem::onSetRewardItem(m_screen, reward(3, 5, 4), true);
    RewardItem::onSetRewardCard(m_screen, card(2003), true);
    RewardItem::onSetRewardDiamond(m_screen, reward(5, 0, 50), true);
    RewardItem* shown = open();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), m_screen);
    EXPECT_EQ(stepSounds(), 1);

    EXPECT_EQ(shown->getCountLabel()->getString(), "x4") << "the item first";
    EXPECT_EQ(shown->getNameLabel()->getString(), "Iron Ore");
    EXPECT_TRUE(shown->getItemBox()->isVisible());
    EXPECT_TRUE(shown->getItemIcon()->isFrameDisplayed(findFrame("item/item_5_card.png")));

    next();
    EXPECT_EQ(shown->getCountLabel()->getString(), "x1") << "then the card";
    ASSERT_TRUE(shown->getCurrentCard());
    EXPECT_EQ(shown->getCurrentCard()->getParent(), shown);
    EXPECT_EQ(shown->getCurrentCard()->getPosition(), Point(480, 384));
    EXPECT_FALSE(shown->getItemBox()->isVisible());

    next();
    EXPECT_EQ(shown->getCountLabel()->getString(), "+50") << "then the diamonds";
    EXPECT_TRUE(shown->getCurrency()->isVisible());
    EXPECT_TRUE(shown->getCurrency()->isFrameDisplayed(findFrame("shuijing_B.png")));
    // The card widget is hidden rather than dropped, so getCurrentCard() still returns it while
    // the diamonds are on show.
    EXPECT_FALSE(shown->getCurrentCard()->isVisible());
    EXPECT_EQ(stepSounds(), 2);

    // Closing takes the presentation off its parent, which can release the last reference. The
    // RefPtr keeps it alive for the getParent() check below.
    RefPtr<RewardItem> keep(shown);
    next();
    EXPECT_EQ(open(), nullptr) << "the fourth tap closes";
    EXPECT_EQ(shown->getParent(), nullptr);
}

// The count comes from the reward itself and so survives a missing table entry. The name label
// falls back to the RewardItem1 message, and the glow stays hidden.
TEST_F(RewardItemTest, ItemTheTableLacksShowsOnlyItsCount) {
    RewardItem::onSetRewardItem(m_screen, reward(3, 424242, 3), true);
    RewardItem* shown = open();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getCountLabel()->getString(), "x3");
    EXPECT_EQ(shown->getNameLabel()->getString(), GameRes::resGetUIMessage("RewardItem1"));
    EXPECT_FALSE(shown->getItemGlow()->isVisible());
}

TEST_F(RewardItemTest, CardRewardShowsItsCreature) {
    // Level 9 and star 4 replace the defaults 7 and 3, which proves that the values travel from
    // the CardData into the creature. The level has to reach both m_level and m_summonLevel.
    RewardItem::onSetRewardCard(m_screen, card(2003, 9, 4), true);
    ASSERT_TRUE(open() && open()->getCurrentCard());
    const std::shared_ptr<Creature>& creature = open()->getCurrentCard()->getCreature();
    ASSERT_TRUE(creature);
    EXPECT_EQ(creature->m_creatureId, 2003);
    EXPECT_EQ(creature->m_level, 9);
    EXPECT_EQ(creature->m_summonLevel, 9);
    EXPECT_EQ(creature->m_star, 4);
    EXPECT_EQ(creature->m_semiPentacle, 2);
    EXPECT_EQ(creature->m_awake, 1);
    EXPECT_EQ(creature->getHp(), creature->getMaxHp()) << "at full health";
    EXPECT_EQ(open()->getCurrentCard()->getCardData()->m_cardIndex, 2003);
}

// The card is the only reward, so when no creature can be built for 99999 there is nothing else to
// step to, and no tap is needed to close.
TEST_F(RewardItemTest, CardOfAnUnknownCreatureShowsNothing) {
    RewardItem::onSetRewardCard(m_screen, card(99999), true);
    EXPECT_EQ(open(), nullptr) << "nothing to show: the presentation closed at once";
}

// Each currency has room for one waiting amount. The item is on show first, so both gold rewards
// are still waiting when the second comes in: 250 replaces 100, and they are not added up to 350.
TEST_F(RewardItemTest, AmountsReplaceEachOtherAndShowOnce) {
    RewardItem::onSetRewardItem(m_screen, reward(3, 5, 1), true);
    RewardItem::onSetRewardGold(m_screen, reward(2, 0, 100), true);
    RewardItem::onSetRewardGold(m_screen, reward(2, 0, 250), true);
    RewardItem* shown = open();
    next();
    EXPECT_EQ(shown->getCountLabel()->getString(), "+250");
    EXPECT_TRUE(shown->getCurrency()->isFrameDisplayed(findFrame("jinbi.png")));

    RewardItem::onSetRewardGold(m_screen, reward(2, 0, 999), true);
    RefPtr<RewardItem> keep(shown);
    next();
    EXPECT_EQ(open(), nullptr) << "gold that arrives after the gold was shown is not shown";
}

// The order of showing is fixed and does not follow the order of the calls: crystals are handed in
// before coupons but come after them. An amount of 0 takes no step, so the first tap goes from the
// item straight to the coupons.
TEST_F(RewardItemTest, CurrenciesInTheirOrder) {
    RewardItem::onSetRewardItem(m_screen, reward(3, 5, 1), true);
    RewardItem::onSetRewardCrystal(m_screen, reward(8, 0, 3), true);
    RewardItem::onSetRewardCoupon(m_screen, reward(6, 0, 2), true);
    RewardItem::onSetRewardDiamond(m_screen, reward(5, 0, 0), true);
    RewardItem* shown = open();
    next();
    EXPECT_EQ(shown->getCountLabel()->getString(), "+2") << "coupons before crystals; no diamonds of 0";
    EXPECT_TRUE(shown->getCurrency()->isFrameDisplayed(findFrame("n_longjing.png")));
    next();
    EXPECT_EQ(shown->getCountLabel()->getString(), "+3");
    EXPECT_TRUE(shown->getCurrency()->isFrameDisplayed(findFrame("Icon/item/hechenshi_s.png")));
}

// Items, cards and currencies step on at a tap straight after opening, but a quest row first has
// to finish growing. Until isReady() turns true the tap is swallowed; ten frames are enough for
// that.
TEST_F(RewardItemTest, QuestTakesNoTapWhileItGrows) {
    auto task = std::make_shared<Task>();
    RewardItem::onSetRewardTask(m_screen, task, true);
    RewardItem* shown = open();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->getTaskRow()->isVisible());
    EXPECT_EQ(shown->getTaskRow()->getTask(), task);
    EXPECT_FALSE(shown->getCountLabel()->isVisible());
    EXPECT_FALSE(shown->isReady());
    next();
    EXPECT_EQ(open(), shown) << "a tap while the quest grows does nothing";
    frames(10);
    EXPECT_TRUE(shown->isReady());
    RefPtr<RewardItem> keep(shown);
    next();
    EXPECT_EQ(open(), nullptr);
}

TEST_F(RewardItemTest, GoldAfterAQuestShowsTheCountInsteadOfTheQuest) {
    RewardItem::onSetRewardTask(m_screen, std::make_shared<Task>(), true);
    RewardItem::onSetRewardGold(m_screen, reward(2, 0, 30), true);
    RewardItem* shown = open();
    // Without these frames the quest would still be growing, the tap would be ignored and the gold
    // would never come up.
    frames(10);
    next();
    // The quest hides the count label, so the step to the gold has to swap the two back; setting
    // the text alone would leave "+30" invisible.
    EXPECT_FALSE(shown->getTaskRow()->isVisible());
    EXPECT_TRUE(shown->getCountLabel()->isVisible());
    EXPECT_EQ(shown->getCountLabel()->getString(), "+30");
}

// The starting scale depends on whether a presentation has been shown before, and that outlasts
// closing. One frame is enough to tell the starts apart, above 1.0 or below 0.9, while ten more
// let the growth end at kGrownScale.
TEST_F(RewardItemTest, LaterPresentationsGrowFromTheResetScale) {
    RewardItem::onSetRewardItem(m_screen, reward(3, 5, 1), true);
    frames(1);
    EXPECT_GT(open()->getItemBox()->getScale(), 1.0f) << "the first grows from its laid-out scale";
    next();
    ASSERT_EQ(open(), nullptr);

    RewardItem::onSetRewardItem(m_screen, reward(3, 5, 1), true);
    frames(1);
    EXPECT_LT(open()->getItemBox()->getScale(), 0.9f) << "later ones from 0.83";
    frames(10);
    EXPECT_FLOAT_EQ(open()->getItemBox()->getScale(), RewardItem::kGrownScale);
}

TEST_F(RewardItemTest, PresentationWhoseSceneWentAwayLetsTheNextOneOpen) {
    RewardItem::onSetRewardGold(m_screen, reward(2, 0, 10), true);
    ASSERT_TRUE(open());
    // showScreen also makes the new layer m_screen, so the second reward below goes to the new
    // scene. A static pointer kept to the old presentation would send the 20 gold to a screen that
    // is gone.
    showScreen(Layer::create());
    frames(1);
    EXPECT_EQ(open(), nullptr);
    RewardItem::onSetRewardGold(m_screen, reward(2, 0, 20), true);
    ASSERT_TRUE(open());
    EXPECT_EQ(open()->getParent(), m_screen);
    EXPECT_EQ(open()->getCountLabel()->getString(), "+20");
}

// The result view the game builds for a lost battle, live in its own scene.
RewardView* liveResultView() {
    RewardView::onSetFailed(nullptr, false, -1);
    // The step lets the Director take up the scene, so the view is live when the caller gets it.
    Director::getInstance()->step(1);
    return RewardView::getRewardView();
}

// Closing over a result view has three outcomes: the bag screen is pushed, the view asks about the
// items that do not fit, or the view leaves. The cases bring about one each.
TEST_F(RewardItemTest, BagCheckAfterTheRewards) {
    struct Case {
        const char* name;
        int items;
        int slots;
        bool pushesBag;
        int overflow;
    };
    const Case cases[] = {
        {"120 items in a full bag of 100", 120, 100, true, 0},
        {"30 items in 20 slots", 30, 20, false, 10},
        {"10 items in 20 slots", 10, 20, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInLog::reset();
        ItemScene::reset();
        // The slot count is static too, so it is set after the reset, which could otherwise undo
        // it. The new ItemManager below drops the items of the case before.
        ItemScene::setItemAvailableSlot(c.slots);
        m_role->m_items = std::make_shared<ItemManager>();
        fillBag(c.items);
        // In the last case the tap takes the view off its parent, and the checks after it still
        // read the view.
        RefPtr<RewardView> view(liveResultView());
        ASSERT_TRUE(view);
        RewardItem::onSetRewardGold(view.get(), reward(2, 0, 5), true);
        next();
        EXPECT_EQ(open(), nullptr);
        EXPECT_EQ(view->getOverflowCount(), c.overflow) << "the view asks about the items that do not fit";
        EXPECT_EQ(childrenOf<MessageBox3>(view.get()).size(), c.overflow ? 1u : 0u);
        // For 10 items in 20 slots neither condition holds, so the view goes; the other two cases
        // keep it, behind the bag or under the question.
        const bool leaves = !c.pushesBag && c.overflow == 0;
        EXPECT_EQ(view->getParent() == nullptr, leaves) << "the view leaves when nothing is left to do";
        // The view's own state is checked right after the tap, but the scene stack only after a
        // frame has let the Director carry out the push.
        frames(1);
        EXPECT_EQ(Director::getInstance()->getSceneCount(), c.pushesBag ? 2u : 1u);
        Scene* running = Director::getInstance()->getRunningScene();
        EXPECT_EQ(
            running && running->getChildrenCount() && dynamic_cast<ItemScene*>(running->getChildren()[0]),
            c.pushesBag);
        // Popping the bag brings the stack back to one scene, which the next case's scene count
        // relies on.
        if (c.pushesBag) Director::getInstance()->popScene();
        RewardView::clearRewardView();
        frames(1);
    }
}

// Same scene and difficulty, different level: 5 gets the arrow and 10 does not. In both cases the
// hint is used up and the view stays, so only the arrow depends on the level.
TEST_F(RewardItemTest, ResultViewWithOpenedQuestsPointsAtThemAfterTheEarlyLevels) {
    struct Case {
        int mapLevel;
        bool arrow;
    };
    for (const Case& c : {Case{5, true}, Case{10, false}}) {
        SCOPED_TRACE(c.mapLevel);
        DC()->m_difficulty = 1;
        DC()->m_scene = 1;
        DC()->m_level = c.mapLevel;
        RefPtr<RewardView> view(liveResultView());
        ASSERT_TRUE(view);
        view->m_taskHint = true;
        // A known position makes the arrow's place predictable: the quest button's (300, 120) plus
        // the two arrow offsets.
        view->getRewardToTaskView()->setPosition(300, 120);
        RewardItem::onSetRewardGold(view.get(), reward(2, 0, 5), true);
        next();
        ASSERT_EQ(view->getArrow() != nullptr, c.arrow);
        if (c.arrow) {
            EXPECT_EQ(view->getArrow()->getPosition(),
                      Point(300 + RewardView::kArrowDx, 120 + RewardView::kArrowDy));
        }
        EXPECT_EQ(view->getParent() != nullptr, true) << "the view stays for its quests";
        EXPECT_FALSE(view->m_taskHint);
        RewardView::clearRewardView();
        showScreen(Layer::create());
    }
}

}  // namespace
