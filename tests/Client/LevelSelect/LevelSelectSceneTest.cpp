// The level selection as the player meets it: which levels are open, the
// tiles, stars and star boxes, the boss's rewards, the tries left, and
// entering a level.
#include <gtest/gtest.h>

#include <filesystem>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/MainScene/MainScene.h"
#include "LevelScreensTest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/draw/Canvas.h"
#include "platform/files/FileUtils.h"
#include "platform/text/LabelAtlas.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

namespace {

// A null sprite counts as not showing the picture, so a missing sprite fails the check instead of
// crashing the test.
bool showsFrame(Sprite* sprite, const char* picture) {
    return sprite && sprite->isFrameDisplayed(findFrame(picture));
}

// A box without a glow node and a box whose glow node is hidden both count as not glowing.
bool glows(ControlButton* box) {
    Node* glow = box->getChildByTag(GameAnimationManager::kLightTag);
    return glow && glow->isVisible();
}

// Drawn colours round a little.
bool near(const Color4B& drawn, const Color3B& expected) {
    // Allows a difference of 3 either way in each channel, so an expected 240 accepts 237 to 243.
    // Alpha is not compared.
    auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    return close(drawn.r, expected.r) && close(drawn.g, expected.g) && close(drawn.b, expected.b);
}

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

// Adds access to the scene records to the shared fixture. The records belong to the client logic
// and not to a screen, so in a test that loops over cases they carry over from one case to the
// next unless the loop sets or clears them.
class LevelSelectSceneTest : public LevelScreensTest {
protected:
    SceneRecord& record() { return logic().getSceneRecord(); }
    // Every level of the scene at these stars.
    void rate(int difficulty, int scene, std::initializer_list<int> stars) {
        // The key is difficulty, two digits of scene and two digits of level: rate(1, 1, {3, 2})
        // writes 3 to 10101 and 2 to 10102. Levels beyond the end of the list keep their old
        // entry, so callers clear the map first if it may hold any.
        int level = 1;
        for (int star : stars) record().m_evaluate[difficulty * 10000 + scene * 100 + level++] = star;
    }
    // Goes through the levels in rising order, so the result can be compared directly with an
    // ascending list.
    std::vector<int> lockedLevels(LevelSelectScene* screen) const {
        std::vector<int> locked;
        for (int level = 1; level <= LevelSelectScene::kLevels; ++level) {
            if (screen->getLevelItem(level)->isLocked()) locked.push_back(level);
        }
        return locked;
    }
};

// The last cleared level is written as a map id: 10205 is scene 2, level 5. That opens level 6 and
// leaves 7 to 10 locked. Level 6 needs hero level 9, so a hero at 9 gets level 6 chosen, one at 8
// falls back to 5, and one at 1 to level 1. A finished scene, as in 10110, counts as one open
// scene with no open levels after it.
TEST_F(LevelSelectSceneTest, TheLastClearedLevelOpensTheLevelsAndChoosesOne) {
    struct Case {
        const char* name;
        int finished;
        int scene;
        int heroLevel;
        std::vector<int> locked;
        int chosen;
        int openScenes;
        int openLevels;
    };
    const Case cases[] = {
        {"nothing cleared: only the first level", 0, 1, 8, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 0, 0},
        {"a scene cleared: all of it, the last chosen", 10110, 1, 8, {}, 10, 1, 0},
        {"a scene cleared: the next scene's first", 10110, 2, 8, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 1, 0},
        {"the next open level's minimum is met", 10205, 2, 9, {7, 8, 9, 10}, 6, 1, 5},
        {"the highest open level whose minimum is met", 10205, 2, 8, {7, 8, 9, 10}, 5, 1, 5},
        {"the first level even below its minimum", 10205, 2, 1, {7, 8, 9, 10}, 1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().m_normalFinished = c.finished;
        hero().m_level = c.heroLevel;
        // Level 0 names no level, which leaves the choice to the screen; that choice is what is
        // tested here.
        LevelSelectScene* screen = showLevels(1, c.scene, 0);
        EXPECT_EQ(lockedLevels(screen), c.locked);
        EXPECT_EQ(screen->getSelectedLevel(), c.chosen);
        EXPECT_EQ(screen->getOpenScenes(), c.openScenes);
        EXPECT_EQ(screen->getOpenLevels(), c.openLevels);
        // The last two digits of the id are the level: 10205 gives 5, 10110 gives 10, and 0 stays
        // 0.
        EXPECT_EQ(record().m_clearedLevel, c.finished % 100);
        for (int level = 1; level <= LevelSelectScene::kLevels; ++level) {
            LevelItem* tile = screen->getLevelItem(level);
            // The chosen level is tested first, because its tile is unlocked too and would
            // otherwise be expected to have the open frame.
            const char* frame = level == c.chosen  ? LevelItem::kSelectedFrame
                                : tile->isLocked() ? LevelItem::kLockedFrame
                                                   : LevelItem::kOpenFrame;
            EXPECT_TRUE(showsFrame(tile->getFrameSprite(), frame)) << "level " << level;
            EXPECT_EQ(tile->getMinRankLabel()->isVisible(), tile->isLocked()) << "level " << level;
            EXPECT_EQ(tile->getBossHead()->getColor(),
                      tile->isLocked() ? (Color3B{100, 100, 100}) : (Color3B{255, 255, 255}));
        }
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(LevelSelectSceneTest, ATileShowsItsBossItsNumberAndItsMinimum) {
    // With level 10 of scene 1 cleared no tile of the scene is locked, so the differences seen
    // below come from the level and not from a lock.
    record().m_normalFinished = 10110;
    LevelSelectScene* screen = showLevels(1, 1, 0);
    for (int level = 1; level <= 9; ++level) {
        LevelItem* tile = screen->getLevelItem(level);
        EXPECT_TRUE(tile->getNumberLabel()->isVisible()) << level;
        EXPECT_EQ(tile->getNumberLabel()->getString(), std::to_string(level));
        EXPECT_FALSE(tile->getLastLevelMark()->isVisible()) << level;
    }
    LevelItem* last = screen->getLevelItem(10);
    EXPECT_FALSE(last->getNumberLabel()->isVisible());
    EXPECT_TRUE(last->getLastLevelMark()->isVisible());
    // The text is filled in even though this tile is open and its label therefore hidden.
    EXPECT_EQ(screen->getLevelItem(4)->getMinRankLabel()->getString(), "Lv 2");
    EXPECT_TRUE(showsFrame(screen->getLevelItem(1)->getBossHead(), "monster/gebulinwangtou.png"));
    EXPECT_TRUE(showsFrame(screen->getLevelItem(10)->getBossHead(), "monster/shurenwangtou.png"));
    EXPECT_EQ(screen->getSceneBackground()->getTexture(), findTexture2D("scene/BJ1.jpg"));
    EXPECT_TRUE(showsFrame(screen->getSceneTitle(), "n_changjingmingzi1.png"));
    EXPECT_EQ(screen->getEnergyCostLabel()->getString(), "6");
    EXPECT_EQ(screen->getEnergyLabel()->getString(), std::to_string(kEnergy));
}

TEST_F(LevelSelectSceneTest, StarsFollowTheEvaluationAndARefreshAddsThem) {
    record().m_normalFinished = 10110;
    record().m_evaluate[10102] = 2;
    LevelSelectScene* screen = showLevels(1, 1, 0);
    LevelItem* tile = screen->getLevelItem(2);
    EXPECT_TRUE(tile->getStar(1)->isVisible());
    EXPECT_TRUE(tile->getStar(2)->isVisible());
    EXPECT_FALSE(tile->getStar(3)->isVisible());
    EXPECT_FALSE(screen->getLevelItem(3)->getStar(1)->isVisible()) << "no evaluation";

    record().m_evaluate[10102] = 3;
    // The stars are read from the records again by this call. The tile pointer taken before it is
    // used afterwards, so the test relies on the tiles being updated in place and not rebuilt.
    screen->updateLevelInfo(false);
    EXPECT_TRUE(tile->getStar(3)->isVisible());
}

TEST_F(LevelSelectSceneTest, TheSweepIsOfferedOnThreeStarLevelsOnly) {
    record().m_normalFinished = 10110;
    record().m_evaluate[10103] = 3;
    record().m_evaluate[10104] = 2;
    // The amount is held by the class and not by a screen, so it can be set before the screen is
    // loaded.
    LevelSelectScene::setReapAmount(4);
    LevelSelectScene* screen = showLevels(1, 1, 3);
    EXPECT_EQ(screen->getSelectedLevel(), 3) << "the named level";
    EXPECT_TRUE(screen->getReapButton()->isVisible());
    EXPECT_TRUE(screen->getReapButton()->isEnabled());
    EXPECT_TRUE(screen->getReapDecoration()->isVisible());
    EXPECT_EQ(screen->getReapCaption()->getString(), text("SelectLevel2"));
    EXPECT_EQ(screen->getReapCount()->getString(), "4");

    // Level 4 has two stars and level 5 has no evaluation at all. Both are open, so the missing
    // button is due to the stars alone. The button has to be disabled as well as hidden.
    for (int level : {4, 5}) {
        ASSERT_TRUE(screen->selectLevel(level, false));
        EXPECT_FALSE(screen->getReapButton()->isVisible()) << level;
        EXPECT_FALSE(screen->getReapButton()->isEnabled()) << level;
        EXPECT_FALSE(screen->getReapCount()->isVisible()) << level;
    }
}

// Eleven stars reach no box, twelve reach the first and thirty reach all three. In the last case
// the states 1, 0 and 2 show that either non-zero state counts as claimed: such a box stops
// glowing and is disabled, while the middle one still glows.
TEST_F(LevelSelectSceneTest, StarBoxesGlowWhenReachedAndShowWhenClaimed) {
    struct Case {
        const char* name;
        std::initializer_list<int> stars;
        bool record;
        SceneRecord::StarReward states;
        bool glowing[3];
        bool claimed[3];
    };
    const Case cases[] = {
        {"11 stars: none reached", {3, 3, 3, 2}, false, {}, {false, false, false}, {false, false, false}},
        {"12 stars: the first", {3, 3, 3, 3}, false, {}, {true, false, false}, {false, false, false}},
        {"30 stars: all three",
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
         false,
         {},
         {true, true, true},
         {false, false, false}},
        {"30 stars, two claimed",
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
         true,
         {1, 0, 2},
         {false, true, false},
         {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().m_normalFinished = 10110;
        // Stars and claims of the case before would otherwise add to this one, since rate() writes
        // only the levels it is given.
        record().m_evaluate.clear();
        record().m_starReward.clear();
        rate(1, 1, c.stars);
        // In the cases without an entry no box counts as claimed, so a missing entry acts like
        // three zeros.
        if (c.record) record().m_starReward[101] = std::make_shared<SceneRecord::StarReward>(c.states);
        LevelSelectScene* screen = showLevels(1, 1, 0);
        int stars = 0;
        for (int star : c.stars) stars += star;
        // The full bar is 30 stars, ten levels of three each: 11 stars give about 36.7 percent and
        // 12 give 40.
        EXPECT_FLOAT_EQ(screen->getStarBar()->getPercentage(), stars * 100.0f / 30);
        for (int box = 1; box <= 3; ++box) {
            ControlButton* button = screen->getStarBox(box);
            EXPECT_EQ(button->getTag(), box);
            EXPECT_EQ(glows(button), c.glowing[box - 1]) << "box " << box;
            EXPECT_EQ(button->isEnabled(), !c.claimed[box - 1]) << "box " << box;
        }
    }
}

// The tries left are the limit less the number played, held at zero. Hard allows 5, so 2 played
// leave 3 and 7 played leave 0. Normal allows 10, so 5 played leave 5, and elite allows 5, so 4
// played leave 1. The reset is offered only where nothing is left.
TEST_F(LevelSelectSceneTest, TriesLeftCountDownToZeroAndOfferTheReset) {
    struct Case {
        const char* name;
        int difficulty;
        int count;
        const char* left;
        bool reset;
    };
    const Case cases[] = {
        {"hard, two played", 2, 2, "3", false},
        {"hard, all five played", 2, 5, "0", true},
        {"hard, seven played: never negative", 2, 7, "0", true},
        {"normal, five played", 1, 5, "5", false},
        {"elite, four played", 3, 4, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 1 of scene 1 at the given difficulty, for example 20101 for hard. The count is
        // stored under this id, so the screen must have chosen this very level for the label to
        // show it; the assertion below makes sure of that.
        int map = c.difficulty * 10000 + 101;
        record().m_count[map] = c.count;
        LevelSelectScene* screen = showLevels(c.difficulty, 1, 0);
        ASSERT_EQ(screen->getSelectedMapId(), map);
        EXPECT_EQ(screen->getTriesLabel()->getString(), text("SelectLevel9") + c.left);
        EXPECT_EQ(screen->getResetButton()->isVisible(), c.reset);
        EXPECT_EQ(screen->getResetButton()->isEnabled(), c.reset);
        EXPECT_EQ(screen->getResetCaption()->isVisible(), c.reset);
        EXPECT_EQ(screen->getEnergyCostLabel()->getString(), c.difficulty == 3 ? "12" : "6");
    }

    // A map without an entry gets an empty line and not a full number of tries.
    record().m_count.clear();
    LevelSelectScene* screen = showLevels(1, 1, 0);
    EXPECT_EQ(screen->getTriesLabel()->getString(), "") << "no count: no line";
    EXPECT_FALSE(screen->getResetButton()->isVisible());
}

TEST_F(LevelSelectSceneTest, TappingATileSelectsItsLevelAndALockedOneDoesNothing) {
    // Level 3 cleared opens level 4, so 4 is the one chosen at first and 5 the first locked one.
    record().m_normalFinished = 10103;
    LevelSelectScene* screen = showLevels(1, 1, 0);
    ASSERT_EQ(screen->getSelectedLevel(), 4);

    tap(screen->getLevelItem(5));
    EXPECT_EQ(screen->getSelectedLevel(), 4);
    EXPECT_TRUE(boxes().empty()) << "a locked tile shows no message";
    // This has to stand before the next tap, as it also marks the sounds heard up to here as seen.
    EXPECT_TRUE(takeEffects().empty());

    tap(screen->getLevelItem(2));
    EXPECT_EQ(screen->getSelectedLevel(), 2);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelItem::kTapSound});
    EXPECT_TRUE(showsFrame(screen->getLevelItem(2)->getFrameSprite(), LevelItem::kSelectedFrame));
    EXPECT_TRUE(showsFrame(screen->getLevelItem(4)->getFrameSprite(), LevelItem::kOpenFrame));

    // Numbers outside 1 to 10 are refused without a message, even with messages asked for. A
    // locked level inside the range does bring one up, which is why that call comes last, after
    // the check that no box is open.
    EXPECT_FALSE(screen->selectLevel(0, true));
    EXPECT_FALSE(screen->selectLevel(11, true));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(screen->selectLevel(5, true));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("EnterMapError4")}) << "asked with messages on";
}

TEST_F(LevelSelectSceneTest, ALockedLevelNamedByTheCallerLeavesTheChosenOne) {
    record().m_normalFinished = 10102;
    // Level 2 is the last one cleared, so 7 is locked and the screen keeps its own choice, level
    // 3. The preselected level must read 0 afterwards, so the refused number does not stay behind.
    LevelSelectScene* screen = showLevels(1, 1, 7);
    EXPECT_EQ(screen->getSelectedLevel(), 3);
    EXPECT_TRUE(showsFrame(screen->getLevelItem(3)->getFrameSprite(), LevelItem::kSelectedFrame));
    EXPECT_EQ(LevelSelectScene::getPreselectedLevel(), 0);
}

TEST_F(LevelSelectSceneTest, TheBossRewardsFillAtMostSixTiles) {
    // All of scene 2 is cleared, so level 4, named below, and level 1, chosen later, are both
    // open.
    record().m_normalFinished = 10210;
    LevelSelectScene* screen = showLevels(1, 2, 4);
    ASSERT_EQ(screen->getSelectedMapId(), 10204);
    struct Shown {
        int type, id, star;
        const char* icon;
        bool frame;
    };
    // The card reward naming no card is shown with what the tile had.
    const Shown shown[] = {
        {3, 5, 1, "item/item_5.png", false},
        {3, 1001, 1, "item/item_1001.png", false},
        {4, 2016, 2, "monster/langwangtou.png", true},
        {4, 0, 0, nullptr, true},
        {3, 6, 2, "item/item_6.png", true},
        {3, 13, 3, "item/item_13.png", true},
    };
    for (int tile = 1; tile <= 6; ++tile) {
        const Shown& expected = shown[tile - 1];
        LevelRewardItem* item = screen->getRewardItem(tile);
        SCOPED_TRACE(tile);
        EXPECT_EQ(item->getRewardType(), expected.type);
        EXPECT_EQ(item->getRewardId(), expected.id);
        EXPECT_EQ(item->getRewardStar(), expected.star);
        EXPECT_TRUE(item->getIcon()->isVisible());
        // The tile without an icon of its own is left out of this comparison; for it only the
        // visibility of the icon is checked.
        if (expected.icon) EXPECT_EQ(item->getIcon()->getTexture(), findTexture2D(expected.icon));
        EXPECT_EQ(item->getQualityFrame()->isVisible(), expected.frame);
    }
    for (int tile : {7, 8}) EXPECT_FALSE(screen->getRewardItem(tile)->getIcon()->isVisible()) << tile;

    // Level 1 has fewer rewards than level 4, so tiles 3 to 6, filled a moment ago, must be
    // emptied again when the level changes.
    ASSERT_TRUE(screen->selectLevel(1, false));
    EXPECT_TRUE(screen->getRewardItem(2)->getIcon()->isVisible()) << "two rewards of boss 1101";
    for (int tile = 3; tile <= 8; ++tile)
        EXPECT_FALSE(screen->getRewardItem(tile)->getIcon()->isVisible()) << tile;
}

TEST_F(LevelSelectSceneTest, QualityFramesFollowTheStar) {
    LevelSelectScene* screen = showLevels(1, 1, 0);
    LevelRewardItem* item = screen->getRewardItem(1);
    // The calls build on one another on the same tile. That star 6 leaves the frame alone can be
    // seen only because this call has put the frame for star 3 there first, and the last call then
    // has a visible frame to hide.
    item->setLevelRewardItem(3, 6, "item/item_6.png", 3);
    EXPECT_TRUE(showsFrame(item->getQualityFrame(), "n_daojukuang3_guang.png"));
    item->setLevelRewardItem(3, 6, "item/item_6.png", 6);
    EXPECT_TRUE(showsFrame(item->getQualityFrame(), "n_daojukuang3_guang.png")) << "star 6 keeps the frame";
    EXPECT_TRUE(item->getQualityFrame()->isVisible());
    item->setLevelRewardItem(3, 6, "", 1);
    EXPECT_FALSE(item->getQualityFrame()->isVisible());
    EXPECT_EQ(item->getIcon()->getTexture(), findTexture2D("item/item_6.png")) << "no icon keeps the last";
}

// Uses the rewards of map 10204: tile 3 is a card, tile 4 a card reward with id 0, and tile 5 an
// item. The tiles are tapped on one screen, so the order matters: the tile that opens nothing goes
// first, while the popup is still hidden.
TEST_F(LevelSelectSceneTest, ARewardTileOpensTheItemTooltipOrTheCardPopup) {
    record().m_normalFinished = 10210;
    LevelSelectScene* screen = showLevels(1, 2, 4);
    CardInfo* popup = screen->getCardInfo();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getShowType(), 1);
    EXPECT_FALSE(popup->getBtnOk()->isEnabled());

    tap(screen->getRewardItem(4));
    EXPECT_FALSE(popup->isVisible()) << "a card reward naming no card opens nothing";
    EXPECT_TRUE(screen->getChildren().size() > 0);

    tap(screen->getRewardItem(3));
    EXPECT_TRUE(popup->isVisible());
    // The card in the popup is made for the reward tile and is not one the player owns. Its star
    // comes from the reward, its stamina equals that star, and its level is 1.
    CreatureCard* shown = screen->getRewardItem(3)->getTemporaryCard();
    ASSERT_TRUE(shown);
    EXPECT_EQ(popup->getCard(), shown);
    EXPECT_EQ(shown->getCardData()->m_cardIndex, 2016);
    EXPECT_EQ(shown->getCardData()->m_star, 2);
    EXPECT_EQ(shown->getCardData()->m_stamina, 2);
    EXPECT_EQ(shown->getCardData()->m_level, 1);
    // The popup has to be closed before the next tile is tapped, or the tap would not reach the
    // tile.
    tap(popup->getBtnClose());
    EXPECT_FALSE(popup->isVisible()) << "the popup takes every touch while it is up";

    tap(screen->getRewardItem(5));
    ItemTips* tips = nullptr;
    // The tooltip is looked for among the screen's direct children, by its type.
    for (Node* child : screen->getChildren()) {
        if (auto* found = dynamic_cast<ItemTips*>(child)) tips = found;
    }
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getItemId(), 6);
    EXPECT_EQ(tips->getPosition(), (Point{480, 320}));
}

// Each case removes the first obstacle of the case before and keeps those after it. The single
// message shown therefore tells which check ran first: bag, card bag, hero level, then tries.
TEST_F(LevelSelectSceneTest, EnteringIsRefusedInTheOrderOfTheChecks) {
    struct Case {
        const char* name;
        bool bagFull, cardsFull, tooLow, triesUsed;
        std::string message;
    };
    const Case cases[] = {
        {"a full bag comes first", true, true, true, true, text("EnterMapError2")},
        {"then a full card bag", false, true, true, true, text("EnterMapError3")},
        {"then the level's minimum", false, false, true, true, text("LevelMinRank") + "9"},
        {"then the tries", false, false, false, true, text("EnterMapError5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero().m_items = std::make_shared<ItemManager>();
        if (c.bagFull) {
            for (int item = 1; item <= 20; ++item) hero().m_items->addItem(item, 1);
        }
        while (logic().GetCardManager()->getCards().size() > 3) logic().GetCardManager()->MoveLocalCard(200);
        // Three cards come from the fixture, so 47 fillers bring the bag to 50. They share slot
        // 200, apart from the fixture's 101 to 103, and that slot is how the loop above takes them
        // out again for the next case.
        while (c.cardsFull && logic().GetCardManager()->getCards().size() < 50) {
            auto card = std::make_shared<CardData>();
            card->m_slot = 200;
            card->m_cardIndex = 2001;
            logic().GetCardManager()->AddLocalCard(card);
        }
        record().m_normalFinished = 10205;
        record().m_count[10206] = c.triesUsed ? 10 : 0;
        // Level 6 of scene 2 needs a hero of level 9. It has to be named in the call below,
        // because at hero level 8 the screen would choose level 5 by itself.
        hero().m_level = c.tooLow ? 8 : 9;
        LevelSelectScene* screen = showLevels(1, 2, 6);
        ASSERT_EQ(screen->getSelectedLevel(), 6);
        // Counted after the screen is up, so that requests sent while it was loading do not
        // matter.
        size_t sent = server().sent().size();
        tap(screen->getEnterButton());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(server().sent().size(), sent) << "nothing sent";
    }
}

TEST_F(LevelSelectSceneTest, AnEnteredLevelOpensThePreBattleScreenAfterTheCrossFade) {
    record().m_normalFinished = 10102;
    LevelSelectScene* screen = showLevels(1, 1, 0);
    // The answer is queued before the tap, so it is there when the request goes out. The first
    // frame after the tap delivers it, which updates the records and closes the overlay; the
    // second has the pre-battle screen running and its own userMove request sent.
    server().addAnswer(gameUrl("userEnterMap"), answer("userEnterMap.xml"));
    tap(screen->getEnterButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelSelectScene::kButtonSound});
    EXPECT_EQ(bodiesOf("userEnterMap"), std::vector<std::string>{"uid=u7&diff=1&mapid=10103"});
    EXPECT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), screen);

    frames(1);
    EXPECT_EQ(record().m_totalStep, 5);
    EXPECT_EQ(logic().m_level, 3);
    EXPECT_FALSE(overlayOpen());
    frames(1);
    LevelScene* next = running<LevelScene>();
    ASSERT_TRUE(next) << "the cross-fade shows the pre-battle screen";
    EXPECT_EQ(bodiesOf("userMove"), std::vector<std::string>{"uid=u7"});
    // At 60 frames a second the fade takes 60 frames. After 59 the old screen must still be
    // running, and the next frame ends it.
    frames(59);
    EXPECT_TRUE(screen->isRunning()) << "the level selection fades out for 1.0 s";
    frames(1);
    EXPECT_FALSE(screen->isRunning());
    EXPECT_TRUE(next->isRunning());
}

// An answer of 0 and one that is not a number bring up the same refusal. A root without content
// closes the overlay without a message, and a body that is not XML gives the overlay's own error
// instead of the refusal.
TEST_F(LevelSelectSceneTest, AnEnterAnswerBelowOneOrNotANumberShowsTheRefusal) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"0", answer("userEnterMap-refused.xml"), {text("EnterMapError")}},
        {"text that is no number", answer("userEnterMap-text.xml"), {text("EnterMapError")}},
        {"a root without content: nothing", answer("root-only.xml"), {}},
        {"not XML: the overlay fails", answer("html.txt"), {text("TransferringError1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to 0 so that the check at the end shows that a refused answer wrote nothing to the
        // records; an accepted one sets it to 5.
        record().m_totalStep = 0;
        LevelSelectScene* screen = showLevels(1, 1, 0);
        fresh().addAnswer(gameUrl("userEnterMap"), c.body);
        tap(screen->getEnterButton());
        // Two frames are what an accepted answer needs to bring up the next screen, so a wrong
        // change of scene would be seen here.
        frames(2);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(running<LevelSelectScene>(), screen) << "the screen stays";
        EXPECT_EQ(record().m_totalStep, 0);
    }
}

TEST_F(LevelSelectSceneTest, AnEnterAnswerAfterTheScreenLeftOnlyUpdatesTheRecords) {
    LevelSelectScene* screen = showLevels(1, 1, 0);
    // Answers are held back from before the tap, so the reply is still outstanding when the hub
    // replaces this screen. After the release the records must change as usual, but the scene must
    // not.
    server().holdAnswers(true);
    server().addAnswer(gameUrl("userEnterMap"), answer("userEnterMap.xml"));
    tap(screen->getEnterButton());
    Director::getInstance()->replaceScene(MainScene::scene());
    frames(1);
    server().releaseAll();
    frames(2);
    EXPECT_EQ(record().m_totalStep, 5);
    EXPECT_TRUE(running<MainScene>()) << "no pre-battle screen";
}

TEST_F(LevelSelectSceneTest, LeavingReturnsToTheHubAtOnceAndBackAsksToExit) {
    LevelSelectScene* screen = showLevels(1, 1, 0);
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    ExitBox* exit = ExitBox::getExitBox();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->getParent(), screen);
    // The box is taken down and its sounds are dropped, so that the check after the tap sees the
    // sound of the leave button alone.
    exit->removeFromParent();
    takeEffects();

    // The button is found by its place on the screen, at (880, 70). If it is moved, the pointer
    // stays null and tap() reports a failure.
    ControlButton* leave = nullptr;
    for (Node* child : screen->getChildren()) {
        auto* button = dynamic_cast<ControlButton*>(child);
        if (button && button->getPosition() == Point(880, 70)) leave = button;
    }
    tap(leave);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelSelectScene::kButtonSound});
    frames(1);
    EXPECT_TRUE(running<MainScene>());
    EXPECT_FALSE(screen->isRunning()) << "no transition";
}

TEST_F(LevelSelectSceneTest, ShowingTheScreenAtTutorialStep48StartsStep49) {
    // This replaces the step 60 set by the fixture's constructor. It has to come before the screen
    // is shown, since showing it is what moves the step on to 49.
    Tutorial::setTutorialStep(48, true);
    LevelSelectScene* screen = showLevels(1, 1, 0);
    EXPECT_EQ(Tutorial::getTutorialStep(), 49);
    ASSERT_TRUE(Tutorial::getTutorial());
    EXPECT_EQ(Tutorial::getTutorial()->getParent(), screen);
}

TEST_F(LevelSelectSceneTest, ADrawnFrameShowsTheSelectedAndTheLockedTiles) {
    // Level 3 becomes the chosen level and level 4 the first locked one, which puts both kinds of
    // tile side by side in one picture.
    record().m_normalFinished = 10102;
    LevelSelectScene* screen = showLevels(1, 1, 0);
    ASSERT_EQ(screen->getSelectedLevel(), 3);
    std::string png = launched.writable() + "selectLevel.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    // Drawing is turned on for one frame only, so that there is a last frame to read pixels from.
    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    // The frames' edges, beside the boss's head, at tile 3 (selected,
    // gold) and tile 4 (locked, grey).
    auto edge = [](LevelItem* tile) { return tile->convertToWorldSpace(Point(6, 65)); };
    Point selected = edge(screen->getLevelItem(3));
    Point locked = edge(screen->getLevelItem(4));
    // The colours are copied out while drawing is still on, and the canvas is not used after it is
    // turned off. The casts to int cut the fraction off the screen position.
    Color4B gold = frame->pixel(static_cast<int>(selected.x), static_cast<int>(selected.y));
    Color4B grey = frame->pixel(static_cast<int>(locked.x), static_cast<int>(locked.y));
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_TRUE(near(gold, Color3B{0xf0, 0xc0, 0x20}))
        << int(gold.r) << "," << int(gold.g) << "," << int(gold.b);
    EXPECT_TRUE(near(grey, Color3B{0x80, 0x80, 0x80}))
        << int(grey.r) << "," << int(grey.g) << "," << int(grey.b);
}
