// Leaving the result view: the next screen by kind of battle, outcome,
// tutorial and campaign progress; the campaign milestones; and the bag
// slots offered when the rewards do not fit.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CultivateScene/LootScene.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardViewFixture.h"
#include "Client/MainScene/MainScene.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/Support/StandInLog.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/store/UserDefault.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// Each test feeds a result to the view, presses its OK button through pressOk() and then looks at
// where the director ended up. Leaving takes the view out of its scene, so a test that wants to
// look at it afterwards holds a counted reference, in m_shown or in a local RefPtr.
class RewardViewExitTest : public RewardViewFixture {
protected:
    // The player waits for the animation, taps through whatever the
    // presentation shows and presses OK.
    void pressOk() {
        // The wait ends when the view runs, its OK button is enabled and the animation is not at
        // step 5. A failed assertion here returns from this helper alone, so the calling test
        // carries on with its own checks.
        ASSERT_GE(framesUntil([] {
                      return view() && view()->isRunning() && view()->getOkButton()->isEnabled() &&
                             view()->getAniStep() != 5;
                  }),
                  0);
        // Quests opened by a first clear lie over the view, so they are tapped away before OK is
        // pressed. The loop ends when no presentation is left.
        while (RewardItem::getRewardItem()) {
            tapAt(100, 100);
            frames(1);
        }
        tap(view()->getOkButton());
    }
    // The stand-in screens the way on built, in order.
    static std::vector<std::string> standInScreens() {
        std::vector<std::string> screens;
        for (const std::string& call : StandInLog::calls()) {
            // The suffix "::scene" has seven characters, and the size test keeps the subtraction
            // from wrapping on shorter names. A call such as "LootScene::scene" is kept, while the
            // bare suffix is not.
            if (call.size() > 7 && call.compare(call.size() - 7, 7, "::scene") == 0) screens.push_back(call);
        }
        return screens;
    }
    // Looks among the children of m_shown, so m_shown must be set first. The result is null when
    // the view asks nothing.
    MessageBox3* question() const {
        for (Node* child : m_shown->getChildren())
            if (auto* box = dynamic_cast<MessageBox3*>(child)) return box;
        return nullptr;
    }
    // A won campaign battle with one item, left over 98 unlocked bag slots
    // with 103 items in the bag: the question about the five that do not fit.
    void overflowFromSlot98() {
        // The bag holds 103 different items against 98 slots, so 103 - 98 = 5 do not fit. The 50
        // gold and 500 diamonds are the starting values that the purchase tests compare with.
        ItemScene::setItemAvailableSlot(98);
        for (int index = 1; index <= 103; ++index) m_hero->m_items->addItem(index, 1);
        m_hero->m_money = 50;
        m_hero->m_diamond = 500;
        campaignWin({reward(3, 1, 5)}, 0, 1);
        // Taken before OK is pressed, because question() searches this view and the tests read it
        // after it has left.
        m_shown = view();
        pressOk();
        // OK has opened the presentation of the won item. The sounds up to here are dropped so
        // that the next one heard belongs to the overflow question, and the tap below closes the
        // presentation, which brings that question up.
        takeEffects();
        tapAt(100, 100);
    }

    RefPtr<RewardView> m_shown;
};

TEST_F(RewardViewExitTest, TheNextScreenFollowsTheBattleItsOutcomeTheTutorialAndTheProgress) {
    // The defaults describe a won campaign battle on level 5 with the tutorial behind the player,
    // and a row names just what differs. Map ids in the rows read as difficulty * 10000 + scene *
    // 100 + level: scene 3, level 5 at difficulty 1 is 10305. The fields must stay in this order,
    // since designated initializers follow the declaration.
    struct Case {
        const char* name;
        bool win = true;
        int mode = 0;
        bool duelFinished = true;
        bool loot = false;
        bool spire = false;
        int step = 60;
        int difficulty = 1, scene = 1, level = 5;
        int lastEvaluation = 1;
        int normalFinished = 10105;
        int hardFinished = 0;
        // Tells a first clear from a replay. With level 5 and 4 levels cleared the win is new and
        // level 6 gets selected; with level 2 and 5 levels cleared it is a replay and level 2
        // stays selected.
        int clearedLevel = 5;
        // A nonzero id turns the row into an event boss battle, which also gives the hero a backup
        // and a friend below.
        int eventMap = 0;
        // The stand-in screens built on the way (the hub and the skill
        // screen are built), the screen shown, the level it selects and whether the event map was
        // left.
        std::vector<std::string> standIns;
        const char* running;
        // Compared just for rows that end on the level selection; other rows leave it at 0.
        int selected = 0;
        bool leavesMap = false;
    };
    const Case cases[] = {
        {.name = "a won loot battle", .mode = 2, .loot = true, .running = "loot"},
        {.name = "an online duel", .duelFinished = false, .running = "pvp"},
        {.name = "a spire climb", .win = false, .mode = 4, .spire = true, .running = "spire"},
        {.name = "a stored team", .mode = 3, .running = "pvp"},
        {.name = "tutorial step 23", .step = 23, .level = 7, .running = "skill"},
        {.name = "the second level in the tutorial", .step = 31, .level = 2, .running = "skill"},
        {.name = "the third level in the tutorial", .step = 40, .level = 3, .running = "hub"},
        {.name = "the first clear of 10110",
         .level = 10,
         .lastEvaluation = 0,
         .normalFinished = 10110,
         .clearedLevel = 9,
         .running = "hub"},
        {.name = "a replay of 10110",
         .level = 10,
         .lastEvaluation = 3,
         .normalFinished = 10110,
         .clearedLevel = 10,
         .running = "levels",
         .selected = 10},
        {.name = "10305 cleared anew",
         .scene = 3,
         .normalFinished = 10305,
         .clearedLevel = 4,
         .running = "levels",
         .selected = 6},
        {.name = "a replay of 10302",
         .scene = 3,
         .level = 2,
         .normalFinished = 10305,
         .clearedLevel = 5,
         .running = "levels",
         .selected = 2},
        {.name = "a replay of hard 20102",
         .difficulty = 2,
         .level = 2,
         .normalFinished = 10305,
         .hardFinished = 20103,
         .clearedLevel = 3,
         .running = "levels",
         .selected = 2},
        {.name = "the event boss won", .step = 23, .level = 2, .eventMap = 103100, .running = "hub"},
        {.name = "the event boss lost",
         .win = false,
         .eventMap = 103100,
         .running = "pre-battle",
         .leavesMap = true},
        {.name = "a campaign loss", .win = false, .running = "pre-battle"},
    };
    // Searches the requests sent so far in the whole test, not those of one row, which is why a
    // row compares the state before OK with the state after it.
    auto leftMap = [&] {
        return std::any_of(web().sent().begin(), web().sent().end(),
                           [](const auto& sent) { return sent.url == gameUrl("userLeaveMap"); });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one application, so the view, the transfer state and the battle flags are
        // set anew for each row. A flag left from the row before would choose the wrong screen.
        RewardView::clearRewardView();
        Transferring::reset();
        Tutorial::setTutorialStep(c.step, true);
        logic().setLastBattleMode(c.mode);
        logic().setInProcess(c.duelFinished);
        logic().setExpGained(c.loot);
        logic().setSpireUpdated(c.spire);
        logic().setEventMapId(c.eventMap);
        logic().m_difficulty = c.difficulty;
        logic().m_scene = c.scene;
        logic().m_level = c.level;
        SceneRecord& record = logic().getSceneRecord();
        record.m_normalFinished = c.normalFinished;
        record.m_hardFinished = c.hardFinished;
        record.m_clearedLevel = c.clearedLevel;
        auto backup = std::make_shared<Role>();
        // Event rows start with a backup, 30 friendship points and a friend id, so the checks
        // after leaving can see them cleared. Other rows start without them.
        m_hero->m_backupRole = c.eventMap ? backup : nullptr;
        m_hero->m_friendhood = c.eventMap ? 30 : 0;
        m_hero->m_friendUid = c.eventMap ? "f9" : "";
        if (c.win) {
            // Gold alone queues nothing for presentation, so OK goes straight to the next screen.
            campaignWin({reward(2, 10)}, 0, c.lastEvaluation);
        } else {
            RewardView::onSetFailed(nullptr, false, -1);
        }
        // The reference keeps the view alive after its removal, so its parent can still be read.
        RefPtr<RewardView> shown(view());
        frames(1);
        // Cleared once the view is up, so the log holds just what the way out builds.
        StandInLog::reset();
        const bool leftBefore = leftMap();
        pressOk();
        EXPECT_EQ(shown->getParent(), nullptr) << "the view is removed";
        EXPECT_FALSE(view());
        EXPECT_EQ(standInScreens(), c.standIns);
        EXPECT_EQ(!leftBefore && leftMap(), c.leavesMap)
            << "the pre-battle screen leaves the event map at once";
        // The new scene takes over on the next frame; before that the running layer would still be
        // the old one.
        frames(1);
        Node* running = runningLayer();
        // Turns the running layer's type into the short word used in the rows. An unexpected
        // screen gives "?", so a failure shows both words instead of two pointers.
        const std::string next = dynamic_cast<LootScene*>(running)          ? "loot"
                                 : dynamic_cast<PvPScene*>(running)         ? "pvp"
                                 : dynamic_cast<SpirePreScene*>(running)    ? "spire"
                                 : dynamic_cast<SkillScene*>(running)       ? "skill"
                                 : dynamic_cast<MainScene*>(running)        ? "hub"
                                 : dynamic_cast<LevelSelectScene*>(running) ? "levels"
                                 : dynamic_cast<LevelScene*>(running)       ? "pre-battle"
                                                                            : "?";
        EXPECT_EQ(next, c.running);
        if (auto* levels = dynamic_cast<LevelSelectScene*>(running)) {
            EXPECT_EQ(levels->getDifficulty(), c.difficulty);
            EXPECT_EQ(levels->getScene(), c.scene);
            EXPECT_EQ(levels->getSelectedLevel(), c.selected);
        }
        // The condition groups as (mode is not 0, or the duel is unfinished) ? 2 : 1. The online
        // duel has mode 0 but still counts two scenes because its duelFinished is false.
        EXPECT_EQ(Director::getInstance()->getSceneCount(), c.mode != 0 || !c.duelFinished ? 2u : 1u)
            << "other modes push their screen over the hub";
        // Leaving puts the battle state back to neutral whatever the row had set. The online duel
        // row, for one, starts with the in-process flag false and must end with it true.
        EXPECT_FALSE(logic().isWon());
        EXPECT_TRUE(logic().isInProcess());
        EXPECT_FALSE(logic().isExpGained());
        EXPECT_FALSE(logic().isSpireUpdated());
        EXPECT_EQ(logic().getEventMapId(), 0);
        EXPECT_EQ(logic().getBossHpLeft(), ClientLogic::kBossHpUnset);
        if (c.eventMap) {
            EXPECT_FALSE(m_hero->m_backupRole) << "the backup served its battle";
            EXPECT_EQ(m_hero->m_friendhood, 0);
            EXPECT_EQ(m_hero->m_friendUid, "");
        }
        // Popping checks which scene lies below and also brings the stack back to one scene, so
        // the count starts from the same place in the next row.
        if (Director::getInstance()->getSceneCount() > 1) {
            Director::getInstance()->popScene();
            frames(1);
            EXPECT_TRUE(dynamic_cast<MainScene*>(runningLayer())) << "the hub under the pushed screen";
        }
    }
}

// The settings are kept from one win to the next, so each row lists everything reached so far and
// not just what its own win adds.
TEST_F(RewardViewExitTest, CampaignMilestonesAreRecordedOnceForTheInstallation) {
    UserDefault* settings = UserDefault::getInstance();
    // A key ends in the last three digits of the finished map: 10201 gives levelOK201, hard 20810
    // gives h_levelOK810 and elite 30810 gives e_levelOK810. A record of 0 reaches nothing.
    const struct {
        int normal, hard, elite;
        std::vector<const char*> reached;
    } wins[] = {
        {10103, 0, 0, {"levelOK103"}},
        {10201, 20810, 0, {"levelOK103", "levelOK201", "h_levelOK810"}},
        {10810, 20810, 30810, {"levelOK103", "levelOK201", "levelOK810", "h_levelOK810", "e_levelOK810"}},
    };
    for (const auto& win : wins) {
        SCOPED_TRACE(win.normal);
        SceneRecord& record = logic().getSceneRecord();
        record.m_normalFinished = win.normal;
        record.m_hardFinished = win.hard;
        record.m_elitFinished = win.elite;
        campaignWin({reward(2, 10)}, 0, 1);
        frames(1);
        pressOk();
        for (const char* key : {"levelOK103", "levelOK201", "levelOK810", "h_levelOK810", "e_levelOK810"}) {
            // Compares through std::string because the list holds character pointers, and a plain
            // std::find would compare addresses instead of text.
            bool expected = std::find_if(win.reached.begin(), win.reached.end(), [&](const char* reached) {
                                return std::string(reached) == key;
                            }) != win.reached.end();
            // All five keys are checked after each win, so a milestone recorded too early fails
            // just like a lost one.
            EXPECT_EQ(settings->getBoolForKey(key), expected) << key;
        }
    }
    // The flag must still read true after the reset, so it cannot live only in the state that the
    // reset drops.
    settings->reset();
    EXPECT_TRUE(settings->getBoolForKey("levelOK103")) << "stored";
    EXPECT_TRUE(
        linesInOrder({" _levelIdx !! 103", " _levelIdx !! 0", " _levelIdx !! 201", " _levelIdx !! 810"}));
}

// Five items are over, but the offer stops at three slots. The purchase therefore asks for 98 + 3
// = 101 and leaves 5 - 3 = 2 items without a place.
TEST_F(RewardViewExitTest, OverflowFromSlot98OffersTheThreeSlotsUpToAHundredAndBuysThem) {
    web().addAnswer(gameUrl("buySlot", "ItemService.asmx"), answer("buySlot.xml"));
    overflowFromSlot98();
    MessageBox3* box = question();
    ASSERT_TRUE(box);
    EXPECT_EQ(takeEffects().front(), RewardView::kOverflowSound);
    // The question is put together from four text pieces with the numbers between them: 5 items
    // over, a price of 122 and 3 slots.
    EXPECT_EQ(box->getMessageLabel()->getString(), GameRes::resGetUIMessage("RewardRemain1") + "5" +
                                                       GameRes::resGetUIMessage("RewardRemain2") + "122" +
                                                       GameRes::resGetUIMessage("RewardRemain3") + "3" +
                                                       GameRes::resGetUIMessage("RewardRemain4"));
    EXPECT_EQ(m_shown->getOverflowCount(), 5);
    EXPECT_EQ(m_shown->getBuyableCount(), 3);

    StandInLog::reset();
    tap(box->getOkButton());
    ASSERT_EQ(web().sent().back().url, gameUrl("buySlot", "ItemService.asmx"));
    // The request carries the new total of slots, not the number bought.
    EXPECT_EQ(web().sent().back().body, "uid=u7&iSlotNumber=101");
    // The overlay covers the time between the request and its answer, which arrives with the next
    // frame.
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(overlayOpen());
    // The amounts are taken from the answer: gold goes from 50 to 900 although the slots are paid
    // in diamonds, 500 - 122 = 378.
    EXPECT_EQ(m_hero->m_money, 900);
    EXPECT_EQ(m_hero->m_diamond, 378);
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 101);
    std::vector<std::string> effects = takeEffects();
    // Searched for anywhere in the list, since other sounds may play during the same frame.
    EXPECT_NE(std::find(effects.begin(), effects.end(), RewardView::kBoughtSound), effects.end());
    EXPECT_EQ(m_shown->getParent(), nullptr) << "the view leaves";
    // The view is gone in the frame of the answer, and the bag runs one frame later.
    frames(1);
    EXPECT_TRUE(running<ItemScene>()) << "two items still do not fit: the bag";
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
}

// The purchase counts as done even when the answer carries no numbers: gold, diamonds and slots
// keep their old values, and the view leaves as after a full answer.
TEST_F(RewardViewExitTest, AnAnswerWithoutValuesChangesNothingButStillLeaves) {
    web().addAnswer(gameUrl("buySlot", "ItemService.asmx"), answer("buySlot-bare.xml"));
    overflowFromSlot98();
    tap(question()->getOkButton());
    frames(1);
    EXPECT_EQ(m_hero->m_money, 50);
    EXPECT_EQ(m_hero->m_diamond, 500);
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 98);
    EXPECT_EQ(m_shown->getParent(), nullptr);
}

// A null document registers no answer at all, and a null box means that the failure shows no
// message. In all five rows the view must stay open with its OK button usable, so the player is
// not stuck on it.
TEST_F(RewardViewExitTest, AFailedPurchaseLetsTheNextOkLeave) {
    struct Case {
        const char* name;
        const char* document;
        const char* box;
    };
    const Case cases[] = {
        {"refused", "buySlot-no-diamonds.xml", "BuySlotError1"},
        {"another code", "buySlot-other.xml", nullptr},
        {"no result", "buySlot-no-result.xml", "TransferringError1"},
        {"not XML", "html.txt", "TransferringError1"},
        {"no answer", nullptr, "TransferringError1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardView::clearRewardView();
        Transferring::reset();
        ItemScene::reset();
        // overflowFromSlot98() adds 103 items on each call, so every row needs an empty bag to
        // arrive at five items over again.
        m_hero->m_items = std::make_shared<ItemManager>();
        // A new backend for each row keeps an answer registered by an earlier row from serving the
        // row that expects none.
        auto backend = std::make_shared<ScriptedHttpBackend>();
        HttpClient::getInstance()->setBackend(backend);
        if (c.document) backend->addAnswer(gameUrl("buySlot", "ItemService.asmx"), answer(c.document));
        overflowFromSlot98();
        tap(question()->getOkButton());
        frames(1);
        EXPECT_EQ(boxTexts(), c.box ? std::vector<std::string>{GameRes::resGetUIMessage(c.box)}
                                    : std::vector<std::string>{});
        // The message is closed first so that the next tap goes to the view's own OK button.
        for (MessageBox2* box : boxes()) tap(box->getOkButton());
        // With both counts at zero there is no offer left to repeat, which is why the next OK
        // leaves instead of asking again.
        EXPECT_EQ(m_shown->getOverflowCount(), 0);
        EXPECT_EQ(m_shown->getBuyableCount(), 0);
        EXPECT_EQ(ItemScene::getItemAvailableSlot(), 98);
        EXPECT_EQ(m_hero->m_diamond, 500);
        ASSERT_TRUE(m_shown->getOkButton()->isEnabled()) << "OK no longer waits";
        EXPECT_EQ(m_shown->getParent() != nullptr, true);
        tap(m_shown->getOkButton());
        EXPECT_EQ(m_shown->getParent(), nullptr) << "the next OK leaves";
        frames(1);
    }
}

// Refusing sends no purchase, but the five items still have no place, so the way out leads to the
// bag, pushed over the hub.
TEST_F(RewardViewExitTest, DecliningTheSlotsLeavesForTheBag) {
    overflowFromSlot98();
    StandInLog::reset();
    tap(question()->getCancelButton());
    EXPECT_EQ(m_shown->getParent(), nullptr);
    EXPECT_TRUE(std::none_of(web().sent().begin(), web().sent().end(), [](const auto& sent) {
        return sent.url == gameUrl("buySlot", "ItemService.asmx");
    }));
    frames(1);
    EXPECT_TRUE(running<ItemScene>());
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
}

}  // namespace
