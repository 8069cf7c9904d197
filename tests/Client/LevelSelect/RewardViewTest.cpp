// The battle result view for each kind of result: what the player sees on
// it, what its OK button, tiles and advice buttons do, and the review
// prompt.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/UrlOpener.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/LevelSelect/RewardViewFixture.h"
#include "Client/ServerInfo.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "Model/SubTask.h"
#include "Model/Task.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Scene.h"
#include "platform/store/UserDefault.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// The sprite shows the picture file (the view drops the pictures it loaded
// from the caches with the battle's, so they are told by their files).
bool shows(Sprite* sprite, const std::string& picture) {
    // The path is compared by its ending, so the folder in front does not matter. A sprite without
    // a texture shows nothing, and the size check keeps the subtraction from wrapping when the
    // path is the shorter one.
    if (!sprite || !sprite->getTexture()) return false;
    const std::string& path = sprite->getTexture()->getPath();
    return path.size() >= picture.size() &&
           path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
}

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Adds ready-made results for duels, the spire and the event boss to the campaign results of the
// fixture. Several tests run a table of cases on one view after another, and
// RewardView::clearRewardView() then makes the next result build a new one.
class RewardViewTest : public RewardViewFixture {
protected:
    // A PvP or spire win as the leave answers report it: gold and
    // experience at 0 with the score values.
    static void pvpWin(int score, int glory, int scoreAdd, int coupon = -1, int spireRank = -1,
                       int spireRanking = -1, int friendCard = -1) {
        // Two calls are made for one battle, gold first and experience second, both with the same
        // score values. The arguments left at -1 tell the view that the result has no such part,
        // so a plain duel omits the last four and a spire climb gives them.
        DC()->setWon(true);
        for (int type : {2, 1})
            RewardView::onSetReward(reward(type, 0), runningLayer(), true, score, glory, -1, -1, scoreAdd,
                                    coupon, spireRank, spireRanking, friendCard);
    }
    // Must run before the result is reported, because the view reads the boss's health and the
    // backup while it is being built. The old backup is dropped first, since the cases share one
    // hero.
    void eventBoss(int before, int after, bool withBackup) {
        logic().setBossHp(before, after);
        m_hero->m_backupRole = nullptr;
        if (!withBackup) return;
        auto backup = std::make_shared<Role>();
        backup->m_name = "Bren";
        backup->m_party = 3;
        m_hero->m_backupRole = backup;
    }
};

TEST_F(RewardViewTest, CampaignWinShowsTheValuesTheStarSocketsAndOneTilePerItem) {
    // The record holds the evaluation after the battle, 2, while the call below passes the one
    // before it, 1. The view has to show the record's value.
    logic().getSceneRecord().m_evaluate[10105] = 2;
    // Types 1, 2 and 3 are experience, gold and items; for an item the value is the count and the
    // last number its id. Item 424242 is not in the item table, so it tests a reward that cannot
    // be drawn.
    campaignWin({reward(1, 50), reward(2, 150), reward(3, 2, 5), reward(3, 1, 6), reward(3, 4, 424242)},
                10105, 1);
    frames(1);
    RewardView* shown = view();
    ASSERT_TRUE(shown);
    EXPECT_EQ(runningLayer(), shown) << "the view's scene replaced the running one";
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(shown->getZOrder(), RewardView::kZOrder);

    EXPECT_TRUE(shows(shown->getBackground(), "scene/n_shengli_bj.jpg"));
    EXPECT_TRUE(shows(shown->getTitle(), "sl_shenglibiaozhi.png"));
    EXPECT_EQ(shown->getExpValue()->getString(), "+50");
    EXPECT_EQ(shown->getMoneyValue()->getString(), "+150");
    EXPECT_EQ(shown->getLevelCaption()->getString(), "Lv.5");
    EXPECT_TRUE(shows(shown->getPortrait(), "monster/datianshitou.png"));
    EXPECT_EQ(shown->getEvaluation(), 2);
    // The sockets are all visible although the evaluation is 2, since they are the places for the
    // stars and not the stars themselves.
    for (int k = 1; k <= RewardView::kStars; ++k) EXPECT_TRUE(shown->getStarBack(k)->isVisible()) << k;
    EXPECT_TRUE(shown->getExpBar()->isVisible());
    EXPECT_FALSE(shown->getScoreBar()->isVisible());
    for (Node* pvp : std::initializer_list<Node*>{shown->getPvPScore(), shown->getPvPGlory(),
                                                  shown->getMedal(), shown->getRankTitle(),
                                                  shown->getFriendCaption(), shown->getRunestoneIcon()})
        EXPECT_FALSE(pvp->isVisible());

    // The unknown item still counts in the queue, so three are queued while just two tiles are
    // filled.
    EXPECT_EQ(shown->getQueuedItems(), 3u) << "an item the table lacks is queued without a tile";
    // Tiles are filled in the order of the rewards and numbered from 1, while the slot index
    // inside a tile starts at 0: tile 2 has index 1.
    const struct {
        int tile, item;
        const char* count;
    } tiles[] = {{1, 5, "2"}, {2, 6, "1"}};
    for (const auto& t : tiles) {
        ItemSingle* tile = shown->getTile(t.tile);
        EXPECT_TRUE(tile->isVisible()) << t.tile;
        EXPECT_EQ(tile->getItemSingleId(), t.item) << t.tile;
        EXPECT_EQ(tile->getCountLabel()->getString(), t.count) << t.tile;
        EXPECT_EQ(tile->getSlotIndex(), t.tile - 1) << t.tile;
        EXPECT_FALSE(tile->isLocked()) << t.tile;
    }
    for (int k = 3; k <= RewardView::kTiles; ++k) EXPECT_FALSE(shown->getTile(k)->isVisible()) << k;
}

// The evaluation of 1 means a single star, so hearing the pop sound exactly once shows that the
// second call did not start the animation again.
TEST_F(RewardViewTest, TwoCallsForOneBattleMakeOneViewOneSceneChangeAndOneAnimation) {
    logic().getSceneRecord().m_evaluate[10105] = 1;
    campaignWin({reward(1, 50)}, 10105, 1);
    RewardView* first = view();
    Scene* scene = static_cast<Scene*>(first->getParent());
    // This frame puts the view's scene on the screen before the second reward arrives. A second
    // scene change would then show up as a different running scene.
    frames(1);
    campaignWin({reward(2, 150)}, 10105, 1);
    EXPECT_EQ(view(), first);
    frames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(first->getExpValue()->getString(), "+50");
    EXPECT_EQ(first->getMoneyValue()->getString(), "+150");
    // At 1/60 s a frame this is two seconds, enough for the animation to reach step 6, the value
    // the other tests wait for as its end.
    frames(120);
    std::vector<std::string> effects = takeEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), RewardView::kPopSound), 1) << "one star popped once";
    EXPECT_EQ(first->getAniStep(), 6);
}

// Both the reward and the parent node are null here. The view must still appear, with nothing
// queued, and a second empty call must find the same view instead of building another.
TEST_F(RewardViewTest, ANullRewardAddsNothingButStillBuildsTheView) {
    RewardView::onSetReward(nullptr, nullptr, true, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->getQueuedItems(), 0u);
    RewardView* shown = view();
    RewardView::onSetReward(nullptr, nullptr, true, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(view(), shown);
    frames(1);
    EXPECT_EQ(runningLayer(), shown);
}

TEST_F(RewardViewTest, FirstClearPresentsTheQuestsTheLevelOpensAndThenPointsAtTheTaskButton) {
    logic().m_level = 5;
    logic().getSceneRecord().m_evaluate[10105] = 2;
    // The last argument is the evaluation before the battle, and 0 marks the level as not cleared
    // until now. Together with the 2 in the record this makes it a first clear, which opens the
    // level's quests.
    campaignWin({reward(2, 150)}, 10105, 0);
    ASSERT_GE(framesUntil([] { return view()->getAniStep() == 6; }), 0);
    // The quests appear by themselves when the animation ends, without a press of OK.
    RewardItem* quests = RewardItem::getRewardItem();
    ASSERT_TRUE(quests) << "the level's quests open at once";
    EXPECT_EQ(quests->getParent(), view());
    EXPECT_TRUE(view()->m_taskHint);
    ASSERT_TRUE(quests->getTaskRow());
    EXPECT_EQ(quests->getTaskRow()->getTask()->m_id, 21);

    RefPtr<RewardView> shown(view());
    // The condition taps on each check, so it closes however many pages the quests take, one tap
    // per frame.
    EXPECT_GE(framesUntil([&] {
                  tapAt(100, 100);
                  return RewardItem::getRewardItem() == nullptr;
              }),
              0);
    // The view opened this presentation itself and not through OK, so closing it leads back to the
    // view. The task hint is used up at that moment and becomes the arrow.
    EXPECT_EQ(shown->getParent() != nullptr, true) << "the view stays";
    ASSERT_TRUE(shown->getArrow()) << "map 10105 points at the quests";
    const Point& button = shown->getRewardToTaskView()->getPosition();
    EXPECT_EQ(shown->getArrow()->getPosition(),
              Point(button.x + RewardView::kArrowDx, button.y + RewardView::kArrowDy));
    EXPECT_FALSE(shown->m_taskHint);

    // Gold queues nothing to present, so this press leaves at once.
    tap(shown->getOkButton());
    EXPECT_EQ(shown->getParent(), nullptr) << "then OK leaves";
}

// The step moves from 22 to 23 while the view is being built, before any frame has run, and the
// tutorial becomes a child of the view. The second reward finds a live view and must not move the
// step on.
TEST_F(RewardViewTest, TheFirstResultOfTutorialStep22OpensStep23OnTheView) {
    Tutorial::setTutorialStep(22, true);
    campaignWin({reward(2, 150)}, 0, 1);
    EXPECT_EQ(Tutorial::getTutorialStep(), 23);
    ASSERT_TRUE(Tutorial::getTutorial());
    EXPECT_EQ(Tutorial::getTutorial()->getParent(), view());
    campaignWin({reward(1, 50)}, 0, 1);
    EXPECT_EQ(Tutorial::getTutorialStep(), 23) << "only the call that builds the view";
}

// The evaluation rises from 2 to 3 here, but it was not 0 before, so a better result on a cleared
// level does not count as a first clear.
TEST_F(RewardViewTest, AReplayOpensNoQuests) {
    logic().m_level = 5;
    logic().getSceneRecord().m_evaluate[10105] = 3;
    campaignWin({reward(2, 150)}, 10105, 2);
    ASSERT_GE(framesUntil([] { return view()->getAniStep() == 6; }), 0);
    EXPECT_FALSE(RewardItem::getRewardItem());
    EXPECT_FALSE(view()->m_taskHint);
}

// Type 5 is diamonds and type 8 crystals. They are presented one kind at a time after the items,
// and a tap moves on: "x2", "+30", "+4", then closed.
TEST_F(RewardViewTest, OkHandsTheQueuedRewardsToThePresentationAndLeavesWhenItCloses) {
    logic().getSceneRecord().m_evaluate[10105] = 1;
    campaignWin({reward(3, 2, 5), reward(5, 30), reward(8, 4)}, 10105, 1);
    ASSERT_GE(framesUntil([] { return view()->getOkButton()->isEnabled() && view()->getAniStep() == 6; }), 0);
    RefPtr<RewardView> shown(view());
    // Drops the sounds of the animation so that the first one left is the button's.
    takeEffects();
    tap(shown->getOkButton());
    EXPECT_EQ(takeEffects().front(), RewardView::kButtonSound);
    // OK is disabled while the presentation is open, so a second press cannot start leaving twice.
    EXPECT_FALSE(shown->getOkButton()->isEnabled());
    RewardItem* presentation = RewardItem::getRewardItem();
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->getParent(), shown.get());
    EXPECT_EQ(presentation->getCountLabel()->getString(), "x2") << "the items first";
    // The queues are emptied when the rewards are handed over and not when they have been shown,
    // so nothing can be presented a second time.
    EXPECT_EQ(shown->getQueuedItems() + shown->getQueuedDiamonds() + shown->getQueuedCrystals(), 0u);
    tapAt(100, 100);
    EXPECT_EQ(presentation->getCountLabel()->getString(), "+30") << "then the diamonds";
    tapAt(100, 100);
    EXPECT_EQ(presentation->getCountLabel()->getString(), "+4") << "then the crystals";
    tapAt(100, 100);
    EXPECT_FALSE(RewardItem::getRewardItem());
    // The last tap closes the presentation and lets the view go as well, because OK had started
    // it. Quests opened by the view itself leave it standing.
    EXPECT_EQ(shown->getParent(), nullptr) << "the view left";
    EXPECT_FALSE(view());
}

// Step 50 lies behind the tutorial, so the four advice buttons and the text above them may show. A
// score of -1 tells the view that this was no duel.
TEST_F(RewardViewTest, CampaignLossShowsTheAdvicePanelWithItsValuesAtZero) {
    Tutorial::setTutorialStep(50, true);
    m_hero->m_exp = 60;
    RewardView::onSetFailed(nullptr, false, -1);
    frames(1);
    RewardView* shown = view();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shows(shown->getBackground(), "scene/n_shibai_bj.jpg"));
    EXPECT_TRUE(shows(shown->getTitle(), "sl_shibaibiaozhi.png"));
    EXPECT_EQ(shown->getExpValue()->getString(), "+0");
    EXPECT_EQ(shown->getMoneyValue()->getString(), "+0");
    EXPECT_TRUE(shown->getExpValue()->isVisible());
    EXPECT_TRUE(shown->getMoneyValue()->isVisible());
    EXPECT_EQ(shown->getLevelCaption()->getString(), "Lv.5");
    // The bar shows the hero's current experience, 60, as a share of what level 5 needs for the
    // next level. A loss adds nothing to it.
    EXPECT_FLOAT_EQ(shown->getExpBar()->getPercentage(), 60.0f / GameRes::resFindLevelUpExp(5) * 100);
    EXPECT_EQ(shown->getFailLabel()->getString(), text("Reward1"));
    EXPECT_TRUE(shown->getFailLabel()->isVisible());
    for (Node* button :
         std::initializer_list<Node*>{shown->getRewardToSkillView(), shown->getRewardToTaskView(),
                                      shown->getRewardToEquipmentView(), shown->getRewardToCardMenuView()})
        EXPECT_TRUE(button->isVisible());
    for (int k = 1; k <= RewardView::kTiles; ++k) EXPECT_FALSE(shown->getTile(k)->isVisible());
    EXPECT_FALSE(shown->getPvPScoreValue()->isVisible());
    frames(60);
    EXPECT_EQ(shown->getAniStep(), 0) << "no animation on a loss";

    // A score of 40 would make this a duel result, so a hidden score value shows that a live view
    // ignores a second loss.
    RewardView::onSetFailed(nullptr, false, 40);
    EXPECT_EQ(view(), shown) << "nothing while a view is live";
    EXPECT_FALSE(shown->getPvPScoreValue()->isVisible());
}

// The open flag stands for a screen that already lies on the stack, and pushing it again would
// show it twice. The button sounds in both cases, so the sound says nothing about whether a screen
// was pushed.
TEST_F(RewardViewTest, AdviceButtonsPushTheirScreenUnlessItIsOpen) {
    Tutorial::setTutorialStep(50, true);
    RewardView::onSetFailed(nullptr, false, -1);
    frames(1);
    RefPtr<RewardView> shown(view());
    const struct {
        const char* name;
        ControlButton* button;
        ClientLogic::Screen screen;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*shows)(Node*);
    } cases[] = {
        {"skills", shown->getRewardToSkillView(), ClientLogic::Screen::Skill,
         [](Node* layer) { return dynamic_cast<SkillScene*>(layer) != nullptr; }},
        {"equipment", shown->getRewardToEquipmentView(), ClientLogic::Screen::Equipment,
         [](Node* layer) { return dynamic_cast<EquipmentScene*>(layer) != nullptr; }},
        {"tasks", shown->getRewardToTaskView(), ClientLogic::Screen::Task,
         [](Node* layer) { return dynamic_cast<TaskScene*>(layer) != nullptr; }},
        {"card menu", shown->getRewardToCardMenuView(), ClientLogic::Screen::CardMenu,
         [](Node* layer) { return dynamic_cast<CardMenuScene*>(layer) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The blocked press comes first while the view is still on top. The second press pushes
        // the screen, which the check after the loop then finds running.
        for (bool open : {true, false}) {
            logic().setScreenOpen(c.screen, open);
            takeEffects();
            tap(c.button);
            EXPECT_EQ(takeEffects(), std::vector<std::string>{RewardView::kButtonSound});
            frames(1);
            EXPECT_EQ(Director::getInstance()->getSceneCount(), open ? 1u : 2u) << "open: " << open;
        }
        EXPECT_TRUE(c.shows(runningLayer()));
        // Back to the view, so the next button can be tapped and the scene count starts from one
        // again.
        Director::getInstance()->popScene();
        frames(1);
        EXPECT_EQ(runningLayer(), shown.get());
    }
}

// The medal, title and bar belong to the score before the battle, score minus scoreAdd, while the
// number shown is the new score. For 1250 after a gain of 80 that is 1170, which fills the bar to
// 70 percent; 850 after 20 gives 830 and 30 percent. The middle row is measured against 3000: 2760
// / 3000 is 92 percent.
TEST_F(RewardViewTest, PvPWinShowsScoreGloryAndTheRankBandOfTheScoreBefore) {
    const struct {
        const char* name;
        int score, scoreAdd;
        const char* medal;
        const char* numeral;
        const char* title;
        float bar;
    } cases[] = {
        {"1250 after 80", 1250, 80, "Icon/qintongxunzhan.png", "I", "PvPScoreName4", 70},
        {"2800 after 40", 2800, 40, "Icon/zuanshixunzhan.png", "I", "PvPScoreName20", 2760.0f / 3000 * 100},
        {"850 after 20", 850, 20, "Icon/qintongxunzhan.png", "IV", "PvPScoreName1", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RewardView::clearRewardView();
        pvpWin(c.score, 420, c.scoreAdd);
        RewardView* shown = view();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getPvPScoreValue()->getString(), std::to_string(c.score));
        EXPECT_EQ(shown->getPvPGloryValue()->getString(), "420");
        EXPECT_TRUE(shows(shown->getMedal(), c.medal));
        EXPECT_EQ(shown->getRankNumeral()->getString(), c.numeral);
        EXPECT_EQ(shown->getRankTitle()->getString(), text(c.title));
        EXPECT_FLOAT_EQ(shown->getScoreBar()->getPercentage(), c.bar);
        for (Node* node : std::initializer_list<Node*>{shown->getPvPScore(), shown->getPvPGlory(),
                                                       shown->getRankTitle(), shown->getRankNumeral(),
                                                       shown->getScoreBar(), shown->getLevelBack()})
            EXPECT_TRUE(node->isVisible());
        // The campaign parts share the screen with the duel parts, so they have to be hidden and
        // not just left empty.
        for (Node* node : std::initializer_list<Node*>{shown->getExpIcon(), shown->getExpValue(),
                                                       shown->getMoneyIcon(), shown->getMoneyValue(),
                                                       shown->getLevelCaption(), shown->getPortrait(),
                                                       shown->getExpBar(), shown->getFriendCaption()})
            EXPECT_FALSE(node->isVisible());
        frames(1);
    }
}

// A loss brings no gain to subtract, so the band comes from the score itself: 1250 fills the bar
// to 50 percent. It has another medal than the won battle that ends on 1250, which is ranked by
// 1170. The score and glory labels read 0 and do not repeat the score passed in.
TEST_F(RewardViewTest, PvPLossShowsTheBandOfTheScoreWithZeroes) {
    RewardView::onSetFailed(nullptr, false, 1250);
    RewardView* shown = view();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getPvPScoreValue()->getString(), "0");
    EXPECT_EQ(shown->getPvPGloryValue()->getString(), "0");
    EXPECT_TRUE(shows(shown->getMedal(), "Icon/baiyinxunzhan.png"));
    EXPECT_EQ(shown->getRankNumeral()->getString(), "IV");
    EXPECT_FLOAT_EQ(shown->getScoreBar()->getPercentage(), 50);
    for (Node* node : std::initializer_list<Node*>{
             shown->getPvPScore(), shown->getPvPScoreValue(), shown->getPvPGlory(), shown->getPvPGloryValue(),
             shown->getRankTitle(), shown->getRankNumeral(), shown->getMedal(), shown->getScoreBar()})
        EXPECT_TRUE(node->isVisible());
    for (Node* node :
         std::initializer_list<Node*>{shown->getExpIcon(), shown->getExpValue(), shown->getMoneyIcon(),
                                      shown->getMoneyValue(), shown->getPortrait(), shown->getExpBar()})
        EXPECT_FALSE(node->isVisible());
}

TEST_F(RewardViewTest, SpireResultShowsCouponsFloorRankingAndTheFriendsCard) {
    logic().setSpireFriendName("Bren");
    // After score, glory and gain come 30 coupons, floor 12, ranking 345 and the friend's card
    // 2001. The duel values are given too, so the test shows that the spire parts win over them.
    pvpWin(1250, 420, 80, 30, 12, 345, 2001);
    // A second of frames runs before the checks, so a part that the animation would switch on
    // again is caught.
    frames(60);
    RewardView* shown = view();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shows(shown->getMoneyIcon(), "n_longjing.png"));
    // The gold label is used for the coupons. The gold reward itself is 0, yet the label reads
    // "+30".
    EXPECT_EQ(shown->getMoneyValue()->getString(), "+30");
    EXPECT_TRUE(shown->getMoneyValue()->isVisible());
    EXPECT_EQ(shown->getSpireRankValue()->getString(), "345");
    EXPECT_EQ(shown->getSpireText()->getString(), text("Reward7") + "12" + text("Reward8"));
    EXPECT_EQ(shown->getFriendName()->getString(), "Bren");
    EXPECT_EQ(shown->getFriendCaption()->getString(), text("Reward9"));
    EXPECT_TRUE(shows(shown->getPortrait(), "monster/langtou.png"));
    for (Node* node : std::initializer_list<Node*>{shown->getSpireRankValue(), shown->getSpireRankCaption(),
                                                   shown->getSpireText(), shown->getFriendCaption(),
                                                   shown->getFriendName(), shown->getFriendNameBack(),
                                                   shown->getPortrait(), shown->getPortraitBack()})
        EXPECT_TRUE(node->isVisible());
    for (Node* node :
         std::initializer_list<Node*>{shown->getPvPScore(), shown->getPvPGlory(), shown->getRankTitle(),
                                      shown->getRankNumeral(), shown->getMedal(), shown->getPvPScoreValue(),
                                      shown->getPvPGloryValue(), shown->getScoreBar(), shown->getExpBar()})
        EXPECT_FALSE(node->isVisible()) << "the PvP parts stay hidden through the animation";
}

// The numbers follow from the boss's health: 500000 - 350000 = 150000 damage, a hundredth of that
// as runestones, 1500, and 350000 of 1000000 left, a bar at 35 percent. The duel and experience
// labels are reused for these values.
TEST_F(RewardViewTest, EventBossResultShowsDamageRunestonesAndTheBossesHpLeft) {
    const struct {
        const char* name;
        bool win, backup;
        // Friendship is +2 in three of the four cases; losing without a backup is the one that
        // gives +0 and hides the caption.
        const char* friendship;
        bool caption;
    } cases[] = {
        {"won with a backup", true, true, "+2", true},
        {"won alone", true, false, "+2", true},
        {"lost with a backup", false, true, "+2", true},
        {"lost alone", false, false, "+0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RewardView::clearRewardView();
        eventBoss(500000, 350000, c.backup);
        if (c.win) {
            campaignWin({reward(2, 80)}, 0, 0);
        } else {
            RewardView::onSetFailed(nullptr, false, -1);
        }
        RewardView* shown = view();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getPvPGlory()->getString(), text("Reward12"));
        EXPECT_EQ(shown->getPvPGloryValue()->getString(), "150000");
        EXPECT_EQ(shown->getPvPScore()->getString(), text("Reward11"));
        EXPECT_EQ(shown->getPvPScoreValue()->getString(), c.friendship);
        EXPECT_EQ(shown->getLevelCaption()->getString(), text("Reward13"));
        EXPECT_EQ(shown->getRunestoneValue()->getString(), "+1500");
        EXPECT_FLOAT_EQ(shown->getExpBar()->getPercentage(), 35);
        EXPECT_EQ(shown->getLevelText()->getString(), "350000/1000000");
        EXPECT_EQ(shown->getFriendCaption()->getString(), text("Reward10"));
        EXPECT_EQ(shown->getFriendCaption()->isVisible(), c.caption);
        // The name and portrait depend on the backup alone. The caption is looser: a boss beaten
        // alone shows it without a name beside it.
        EXPECT_EQ(shown->getFriendName()->isVisible(), c.backup);
        EXPECT_EQ(shown->getPortrait()->isVisible(), c.backup);
        if (c.backup) {
            EXPECT_EQ(shown->getFriendName()->getString(), "Bren");
            EXPECT_TRUE(shows(shown->getPortrait(), "monster/renyutou.png"));
        }
        for (Node* node : std::initializer_list<Node*>{shown->getRunestoneIcon(), shown->getRunestoneValue(),
                                                       shown->getPvPGloryValue(), shown->getPvPScoreValue(),
                                                       shown->getExpBar(), shown->getLevelText()})
            EXPECT_TRUE(node->isVisible());
        EXPECT_FALSE(shown->getRankTitle()->isVisible());
        EXPECT_FALSE(shown->getScoreBar()->isVisible());
        // Gold is part of a won battle's rewards, so its icon is missing after a loss even though
        // the boss was damaged.
        EXPECT_EQ(shown->getMoneyIcon()->isVisible(), c.win);
        frames(60);
        EXPECT_EQ(shown->getAniStep(), 0) << "no campaign animation for the event boss";
    }
}

// One item fills tile 1, so tile 2 is the empty one. It is tapped first, while a tooltip could not
// yet have come from the filled tile.
TEST_F(RewardViewTest, TouchingAFilledTileOpensItsTooltipAndLeavesTheTouchToOthers) {
    campaignWin({reward(3, 2, 5)}, 0, 1);
    frames(1);
    RewardView* shown = view();
    tapAt(shown->getTile(2)->getPositionX(), shown->getTile(2)->getPositionY());
    EXPECT_TRUE(shown->getChildrenCount() > 0);
    // Counts the tooltips among the view's children, where a successful cast adds 1.
    auto tooltips = [&] {
        int count = 0;
        for (Node* child : shown->getChildren()) count += dynamic_cast<ItemTips*>(child) != nullptr;
        return count;
    };
    EXPECT_EQ(tooltips(), 0) << "an empty tile has no tooltip";
    tap(shown->getTile(1));
    ASSERT_EQ(tooltips(), 1);
    ItemTips* tips = nullptr;
    for (Node* child : shown->getChildren())
        if (auto* found = dynamic_cast<ItemTips*>(child)) tips = found;
    EXPECT_EQ(tips->getItemId(), 5);
    // The tooltip opens at a fixed place on the view and not at the tile that was touched.
    EXPECT_EQ(tips->getPosition(), Point(480, 320));
}

// The dot on the skill button needs unspent points, and the arrow also needs them to be enough for
// the next tier: 5 points at attribute 3 give both, 1 point at 20 gives just the dot. A finished
// quest marks the task button. During the tutorial none of the marks appear, even with points and
// a finished quest at hand.
TEST_F(RewardViewTest, HintsMarkTheAdviceButtonsAndPointAtTheSkills) {
    struct Case {
        const char* name;
        int step, points, attribute;
        bool doneTask, skillDot, arrow, taskDot;
    };
    const Case cases[] = {
        {"points to spend", 50, 5, 3, false, true, true, false},
        {"points but far from the next tier", 50, 1, 20, false, true, false, false},
        {"no points, a quest done", 50, 0, 3, true, false, false, true},
        {"a broken attribute level", 50, 5, -15, false, true, false, false},
        {"still in the tutorial", 41, 5, 3, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardView::clearRewardView();
        Tutorial::setTutorialStep(c.step, true);
        m_hero->m_skillPoint = c.points;
        m_hero->m_mag_w = c.attribute;
        m_hero->m_tasks.clear();
        auto quest = std::make_shared<Task>();
        // A quest without subtasks has nothing open and counts as done; one fresh subtask keeps it
        // unfinished.
        if (!c.doneTask) quest->m_subtasks.push_back(std::make_shared<SubTask>());
        m_hero->addTask(quest);
        campaignWin({reward(2, 10)}, 0, 1);
        RewardView* shown = view();
        // Checked before the first frame, so the arrow has to exist as soon as the result call
        // returns.
        if (c.arrow) {
            ASSERT_TRUE(shown->getArrow());
            const Point& at = shown->getRewardToSkillView()->getPosition();
            EXPECT_EQ(shown->getArrow()->getPosition(),
                      Point(at.x + RewardView::kArrowDx, at.y + RewardView::kArrowDy));
            EXPECT_FLOAT_EQ(shown->getArrow()->getRotation(), 180);
        }
        frames(1);
        EXPECT_EQ(shown->getAttention(RewardView::kSkillDot) != nullptr, c.skillDot);
        EXPECT_EQ(shown->getAttention(RewardView::kTaskDot) != nullptr, c.taskDot);
        ASSERT_EQ(shown->getArrow() != nullptr, c.arrow);
        if (c.skillDot) {
            // The dot is a child of the button, so its position is relative to the button and it
            // hides and moves with it.
            EXPECT_EQ(shown->getAttention(RewardView::kSkillDot)->getParent(), shown->getRewardToSkillView());
            EXPECT_EQ(shown->getAttention(RewardView::kSkillDot)->getPosition(),
                      Point(RewardView::kDotX, RewardView::kDotY));
        }
        EXPECT_EQ(shown->getRewardToSkillView()->isVisible(), c.step > RewardView::kAdviceStep);
        EXPECT_EQ(shown->getFailLabel()->isVisible(), c.step > RewardView::kAdviceStep);
    }
}

// The prompt needs a link from the chosen server, a win that reported no evaluation and an unset
// "voted" flag. The server list is therefore loaded and server 3 chosen before the battle is
// reported.
TEST_F(RewardViewTest, TheReviewPromptOpensOncePerInstallationAfterAWinWithoutEvaluation) {
    web().addAnswer(entryUrl("getServerData"), answer("getServerData.xml"));
    logic().getServerData();
    frames(1);
    logic().selectServerInfo(3);
    ClientLogic::s_myDomain = kGameHost;
    const std::string link = logic().getCurrentServerInfo()->m_voteUrl;
    ASSERT_FALSE(link.empty());

    campaignWin({reward(2, 10)}, 0, 1);
    ASSERT_GE(framesUntil([] { return view()->getAniStep() == 6; }), 0);
    RefPtr<RewardView> shown(view());
    // The first press asks instead of leaving. The flag is stored as soon as the prompt opens,
    // whatever the player answers, and OK stays enabled so that a second press can leave.
    tap(shown->getOkButton());
    EXPECT_TRUE(shown->m_voteAsked);
    EXPECT_TRUE(shown->getOkButton()->isEnabled());
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("voted"));
    std::vector<MessageBox3*> prompts;
    for (Node* child : shown->getChildren())
        if (auto* box = dynamic_cast<MessageBox3*>(child)) prompts.push_back(box);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts.front()->getMessageLabel()->getString(), text("RewardComment"));
    std::vector<std::string> opened;
    // Replaces the opening of links for the test, so the address is recorded here and no browser
    // is started.
    UrlOpener::setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    tap(prompts.front()->getOkButton());
    EXPECT_EQ(opened, std::vector<std::string>{link});
    tap(prompts.front()->getCancelButton());
    EXPECT_EQ(shown->getParent() != nullptr, true) << "the prompt's buttons leave the view as it is";
    tap(shown->getOkButton());
    EXPECT_EQ(shown->getParent(), nullptr) << "the next OK leaves at once";

    // The same kind of win again, now with the flag stored: one press of OK leaves without a
    // question.
    campaignWin({reward(2, 10)}, 0, 1);
    ASSERT_GE(framesUntil([] { return view()->getAniStep() == 6; }), 0);
    shown = view();
    tap(shown->getOkButton());
    EXPECT_FALSE(shown->m_voteAsked) << "asked once per installation";
    EXPECT_EQ(shown->getParent(), nullptr);
}

// Each row breaks one condition and keeps the other. Server 3 has a link but the win is evaluated
// with 2 stars; server 7 has no link while the evaluation is 0.
TEST_F(RewardViewTest, NoReviewPromptAfterAnEvaluatedWinOrWithoutALink) {
    struct Case {
        const char* name;
        int server;
        int stars;
    };
    for (const Case& c : {Case{"evaluated", 3, 2}, Case{"no link", 7, 0}}) {
        SCOPED_TRACE(c.name);
        web().addAnswer(entryUrl("getServerData"), answer("getServerData.xml"));
        logic().getServerData();
        frames(1);
        logic().selectServerInfo(c.server);
        ClientLogic::s_myDomain = kGameHost;
        logic().getSceneRecord().m_evaluate[10105] = c.stars;
        campaignWin({reward(2, 10)}, 10105, 1);
        ASSERT_GE(framesUntil([] { return view()->getAniStep() == 6; }), 0);
        RefPtr<RewardView> shown(view());
        tap(shown->getOkButton());
        EXPECT_FALSE(shown->m_voteAsked);
        EXPECT_EQ(shown->getParent(), nullptr);
        // The flag stays unset when nothing was asked, so a later win that meets the conditions
        // can still open the prompt.
        EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("voted"));
    }
}

// Checks real pixels, because visible nodes alone do not prove that the right pictures reach the
// screen. The colours expected are those of the banner and background in the picture files the
// tests load.
TEST_F(RewardViewTest, DrawnFramesTellAWinFromALossByTheBannersColours) {
    const struct {
        const char* name;
        bool win;
        Color4B banner, background;
    } cases[] = {
        {"win", true, {0xe8, 0xb8, 0x28, 255}, {0x28, 0x50, 0x7c, 255}},
        {"loss", false, {0x6c, 0x6c, 0x80, 255}, {0x40, 0x28, 0x28, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RewardView::clearRewardView();
        // Set for both rows, since the loss would otherwise run with the won flag left over from
        // the win before it.
        DC()->setWon(c.win);
        if (c.win) {
            campaignWin({reward(2, 10)}, 0, 1);
        } else {
            RewardView::onSetFailed(nullptr, false, -1);
        }
        frames(1);
        // The case name is part of the file name, so the two snapshots do not overwrite each other
        // and can be looked at after the run.
        const std::string file = std::string("/tmp/velmora-reward-") + c.name + ".png";
        ASSERT_TRUE(Director::getInstance()->snapshot(file));
        std::unique_ptr<Canvas> frame = drawn();
        // The banner's corner and an empty stretch of background.
        const Point banner = view()->getTitle()->getPosition();
        // The offset of 170 to the left and 40 up from the banner's position lands near its
        // corner, away from any lettering in the middle.
        EXPECT_EQ(frame->pixel(static_cast<int>(banner.x) - 170, static_cast<int>(banner.y) + 40), c.banner);
        EXPECT_EQ(frame->pixel(20, 600), c.background);
    }
}

}  // namespace
