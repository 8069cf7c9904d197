// The three economies of the level selection: sweeping a three-star level,
// resetting a level's tries, and the scene's star boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebSettings.h"
#include "LevelScreensTest.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "platform/base/Random.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// The salt holds "=", "&" and "+", which have a meaning in a form body. It is fed only into the
// MD5 input of the expected key, so none of these characters should turn up raw in a request.
constexpr const char* kSalt = "Salt=&+14chars";
// The id packs difficulty, scene and level as 1 * 10000 + 2 * 100 + 6, matching the showLevels(1,
// 2, 6) call that selects it.
constexpr int kSweptMap = 10206;

// Expected texts are read from the same message table the screens use, so a change of wording
// there does not break these tests.
std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

std::string sweepAnswer(int result) {
    return "<getStepRewardResult><result>" + std::to_string(result) + "</result></getStepRewardResult>";
}

// Works on its own copy and swaps the first match only. The answer must contain exactly this
// element with 10206 in it: otherwise find gives npos and replace throws std::out_of_range.
std::string withLevelId(std::string answer, int levelId) {
    const std::string from = "<levelID>10206</levelID>";
    answer.replace(answer.find(from), from.size(), "<levelID>" + std::to_string(levelId) + "</levelID>");
    return answer;
}

}  // namespace

class SweepResetStarBoxTest : public LevelScreensTest {
protected:
    // The salt is set before each test body runs, because the first tap on the sweep button may
    // already sign a request.
    SweepResetStarBoxTest() { WebSettings::setSigningSalt(kSalt); }

    // Returns a reference, so tests both arrange and check the live record of the game logic
    // through it.
    SceneRecord& record() { return logic().getSceneRecord(); }
    // Level 6 of scene 2, swept at three stars, with today's tries played.
    LevelSelectScene* showSweepable(int played = 1) {
        // The state is written before the screen is opened. A test that changes the record
        // afterwards has to call updateLevelInfo to make the screen follow.
        hero().m_level = 9;
        // 10205 is the level just before the swept one, so clearing 10206 moves this mark by
        // exactly one level.
        record().m_normalFinished = 10205;
        record().m_evaluate[kSweptMap] = 3;
        record().m_count[kSweptMap] = played;
        LevelSelectScene* screen = showLevels(1, 2, 6);
        // Guards the other tests: if the screen selected another map, their checks on kSweptMap
        // would look at the wrong entry.
        EXPECT_EQ(screen->getSelectedMapId(), kSweptMap);
        return screen;
    }
    // A helper that returns a value cannot use ASSERT, so a wrong count is recorded as a failure
    // and the run goes on. With no box open it returns null, which is why callers follow it with
    // ASSERT_TRUE before tapping.
    MessageBox3* onlyConfirmation() {
        std::vector<MessageBox3*> open = confirmations();
        EXPECT_EQ(open.size(), 1u);
        return open.empty() ? nullptr : open.front();
    }
    static std::string confirmationText(MessageBox3* box) { return box->getMessageLabel()->getString(); }
};

TEST_F(SweepResetStarBoxTest, WithTicketsTheSweepIsSentAtOnceAndSigned) {
    // The ticket amount is static and not part of the hero or the record, so it is set here
    // separately.
    LevelSelectScene::setReapAmount(3);
    LevelSelectScene* screen = showSweepable();
    // The draw has to be scripted before the tap, since the request is built during it. 1234
    // reaches the body as sn 234, its last three digits.
    ScriptedRandom draws{1234};
    tap(screen->getReapButton());
    EXPECT_TRUE(confirmations().empty());
    // The key is the MD5 of user id, salt and serial joined without separators, here
    // "u7Salt=&+14chars234". The order matters: any other order gives another digest.
    std::string key = ClientLogic::stringGetMd5(std::string(kUid) + kSalt + "234");
    EXPECT_EQ(bodiesOf("reapBattle"), std::vector<std::string>{"uid=u7&key=" + key + "&sn=234&mapID=10206"});
    EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelSelectScene::kButtonSound});
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), running<LevelSelectScene>()->getParent())
        << "on the running scene";
}

TEST_F(SweepResetStarBoxTest, WithoutTicketsTheSweepIsAskedFirst) {
    // No ticket amount is set, so the test relies on it being zero at this point.
    LevelSelectScene* screen = showSweepable();
    tap(screen->getReapButton());
    MessageBox3* ask = onlyConfirmation();
    ASSERT_TRUE(ask);
    EXPECT_EQ(confirmationText(ask), text("LevelReapCheck1"));
    tap(ask->getCancelButton());
    frames(1);
    EXPECT_TRUE(confirmations().empty());
    EXPECT_TRUE(bodiesOf("reapBattle").empty()) << "Cancel sends nothing";

    // A cancelled question must not block the next one. The new box is fetched again because the
    // old pointer belongs to the box that was closed.
    tap(screen->getReapButton());
    ask = onlyConfirmation();
    ASSERT_TRUE(ask);
    tap(ask->getOkButton());
    // Exactly one request also confirms that the cancelled attempt left none behind.
    EXPECT_EQ(bodiesOf("reapBattle").size(), 1u);
}

TEST_F(SweepResetStarBoxTest, ASweepIsRefusedWhenBagsAreFullOrTriesUsedUp) {
    struct Case {
        const char* name;
        bool bagFull;
        int played;
        const char* message;
    };
    // The full bag case has its tries used up as well, so both refusals apply to it. That it shows
    // EnterMapError2 fixes the order: the bag is checked before the tries.
    const Case cases[] = {
        {"a full bag", true, 10, "EnterMapError2"},
        {"no tries left", false, 10, "EnterMapError5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item store for each round keeps the twenty items of the full bag case from
        // refusing the next one too.
        hero().m_items = std::make_shared<ItemManager>();
        // Twenty different ids with one piece each fill the bag. The flag sits in the loop
        // condition, so the other case adds nothing.
        for (int item = 1; c.bagFull && item <= 20; ++item) hero().m_items->addItem(item, 1);
        // One ticket keeps the question about sweeping without tickets out of the way, so what
        // shows up is the refusal itself.
        LevelSelectScene::setReapAmount(1);
        LevelSelectScene* screen = showSweepable(c.played);
        tap(screen->getReapButton());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{text(c.message)});
        EXPECT_TRUE(bodiesOf("reapBattle").empty());
    }
}

TEST_F(SweepResetStarBoxTest, ASweptFightAppliesItsRewardsAndOpensOneResultView) {
    LevelSelectScene::setReapAmount(3);
    LevelSelectScene* screen = showSweepable();
    // Gold and experience are added to what the hero has, so they are compared with the values
    // before the tap.
    int gold = hero().m_money;
    int experience = hero().m_exp;
    server().addAnswer(gameUrl("reapBattle"), answer("reapBattle.xml"));
    tap(screen->getReapButton());
    // Drops the button sound of the tap, leaving only the sound played when the answer arrives for
    // the next check.
    takeEffects();
    frames(1);

    EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelSelectScene::kSweepSound});
    // The counters are taken over from the answer and not computed here: the tries played go from
    // 1 to 4, which adding one for this sweep could not give.
    EXPECT_EQ(hero().m_diamond, 77);
    EXPECT_EQ(m_diamondTotals, std::vector<int>{77});
    EXPECT_EQ(LevelSelectScene::getReapAmount(), 2);
    EXPECT_EQ(hero().m_enegy, 24);
    EXPECT_EQ(record().m_count[kSweptMap], 4);
    EXPECT_TRUE(logic().isWon());
    EXPECT_EQ(record().m_step, 5);
    EXPECT_EQ(logic().m_level, 6);
    EXPECT_EQ(hero().m_money, gold + 150);
    EXPECT_EQ(hero().m_items->findItemNum(5), 2);
    EXPECT_EQ(hero().m_exp, experience + 30);
    EXPECT_EQ(record().m_normalFinished, 10206);
    // The rewards have been paid by now, and emptying the event keeps them from being applied a
    // second time.
    EXPECT_EQ(record().m_stepEvent.m_type, 0) << "the step event is spent";
    EXPECT_EQ(record().m_stepEvent.m_level, 1);
    EXPECT_TRUE(record().m_stepEvent.m_rewards.empty());
    EXPECT_EQ(logic().getLastBattleMode(), 0);

    RewardView* view = RewardView::getRewardView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getMoneyValue()->getString(), "+150");
    EXPECT_EQ(view->getExpValue()->getString(), "+30");
    EXPECT_EQ(view->getQueuedItems(), 1u);
    EXPECT_EQ(view->getTile(1)->getItemSingleId(), 5);
    // The view exists as soon as the answer is handled, but it becomes the running scene only with
    // the next frame.
    frames(1);
    EXPECT_EQ(running<RewardView>(), view);
}

TEST_F(SweepResetStarBoxTest, ASweptLevelRaisesOnlyItsOwnDifficulty) {
    struct Case {
        const char* name;
        int levelId;
        int normal, hard, elite;
    };
    // The leading digit of the level id picks the mark to raise: 1 normal, 2 hard, 3 elite. The
    // mark never goes down: 20103 is below the hard clear of 20105, so 20105 stays.
    const Case cases[] = {
        {"a new normal level", 10206, 10206, 20105, 0},
        {"a hard level below the hard clear", 20103, 10205, 20105, 0},
        {"a new hard level", 20106, 10205, 20106, 0},
        {"an elite level", 30101, 10205, 20105, 30101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hard and elite marks are put back for each round because the later cases raise them.
        // showSweepable does the same for the normal mark.
        record().m_hardFinished = 20105;
        record().m_elitFinished = 0;
        LevelSelectScene::setReapAmount(1);
        LevelSelectScene* screen = showSweepable();
        // Only the answer changes, while the selected map stays 10206. The cleared level is
        // therefore taken from the answer and not from the selection.
        fresh().addAnswer(gameUrl("reapBattle"), withLevelId(answer("reapBattle.xml"), c.levelId));
        tap(screen->getReapButton());
        frames(1);
        EXPECT_EQ(record().m_normalFinished, c.normal);
        EXPECT_EQ(record().m_hardFinished, c.hard);
        EXPECT_EQ(record().m_elitFinished, c.elite);
        // The result view is held statically, so it is dropped before the next round sweeps again.
        RewardView::reset();
    }
}

TEST_F(SweepResetStarBoxTest, ASweptStepThatIsNoFightKeepsTheScreen) {
    LevelSelectScene::setReapAmount(1);
    LevelSelectScene* screen = showSweepable();
    server().addAnswer(gameUrl("reapBattle"), answer("reapBattle-walk.xml"));
    tap(screen->getReapButton());
    // Two frames, as in the fight test: one for the answer and one in which a result view would
    // have become the running scene.
    frames(2);
    EXPECT_EQ(hero().m_diamond, 90);
    EXPECT_EQ(LevelSelectScene::getReapAmount(), 0);
    EXPECT_EQ(hero().m_enegy, 18);
    EXPECT_EQ(record().m_count[kSweptMap], 3);
    EXPECT_EQ(record().m_step, 6);
    EXPECT_TRUE(logic().isWon());
    // Unlike a fight, this step is not carried out by the sweep, so its event stays in the record
    // while the counters above are still taken over.
    EXPECT_EQ(record().m_stepEvent.m_type, 2) << "kept";
    EXPECT_EQ(record().m_normalFinished, 10205) << "no level cleared";
    EXPECT_FALSE(RewardView::getRewardView());
    EXPECT_EQ(running<LevelSelectScene>(), screen);
}

TEST_F(SweepResetStarBoxTest, ASweepAnswerKeepsTheValuesItLeavesOut) {
    LevelSelectScene::setReapAmount(3);
    LevelSelectScene* screen = showSweepable(1);
    server().addAnswer(gameUrl("reapBattle"), answer("reapBattle-bare.xml"));
    tap(screen->getReapButton());
    frames(1);
    // A missing element must not be read as zero, which would wipe the hero's diamonds. The same
    // holds for tickets, energy and tries below.
    EXPECT_EQ(hero().m_diamond, kDiamonds);
    EXPECT_TRUE(m_diamondTotals.empty()) << "no total is invented";
    EXPECT_EQ(LevelSelectScene::getReapAmount(), 3);
    EXPECT_EQ(hero().m_enegy, kEnergy);
    EXPECT_EQ(record().m_count[kSweptMap], 1);
}

TEST_F(SweepResetStarBoxTest, SweepRefusalsShowTheirMessages) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> boxes;
        std::string confirmation;
    };
    // Codes 1, 3 and 4 give a plain message, 2 asks a question, and an unknown code stays silent.
    // The case with another root carries code 1 yet shows nothing, so the root name is checked
    // before the result is read.
    const Case cases[] = {
        {"1", sweepAnswer(1), {text("SelectLevelError1")}, ""},
        {"2: diamonds", sweepAnswer(2), {}, text("DiamendNotEnough")},
        {"3", sweepAnswer(3), {text("SelectLevelError2")}, ""},
        {"4", sweepAnswer(4), {text("SelectLevelError3")}, ""},
        {"another code", sweepAnswer(9), {}, ""},
        {"another root", "<StepReward><result>1</result></StepReward>", {}, ""},
        {"not XML", answer("html.txt"), {text("TransferringError1")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSelectScene::setReapAmount(1);
        LevelSelectScene* screen = showSweepable();
        fresh().addAnswer(gameUrl("reapBattle"), c.body);
        tap(screen->getReapButton());
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes);
        std::vector<MessageBox3*> asked = confirmations();
        // The size has to be asserted before asked[0] is used.
        ASSERT_EQ(asked.size(), c.confirmation.empty() ? 0u : 1u);
        if (!asked.empty()) EXPECT_EQ(confirmationText(asked[0]), c.confirmation);
        EXPECT_EQ(hero().m_diamond, kDiamonds);
        // The waiting overlay closes after every one of these answers, also those that show no
        // message.
        EXPECT_FALSE(overlayOpen());
    }
}

TEST_F(SweepResetStarBoxTest, TooFewDiamondsLeadToTheShopOverTheHub) {
    LevelSelectScene::setReapAmount(1);
    LevelSelectScene* screen = showSweepable();
    server().addAnswer(gameUrl("reapBattle"), sweepAnswer(2));
    tap(screen->getReapButton());
    frames(1);
    MessageBox3* ask = onlyConfirmation();
    ASSERT_TRUE(ask);
    // Confirming the lack of diamonds is what opens the shop.
    tap(ask->getOkButton());
    frames(1);
    EXPECT_TRUE(running<ShopScene>());
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "the shop over the hub";
    // Going back from the shop reaches the hub and not the level selection, so that screen was
    // replaced and not kept underneath.
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_TRUE(running<MainScene>());
}

TEST_F(SweepResetStarBoxTest, TheResetPriceFollowsTheResetsMadeToday) {
    struct Case {
        const char* name;
        bool recorded;
        int resets;
        int price;
        int left;
    };
    // The price goes by the resets already made: 10 for the first, 30 for the second and third, 50
    // for the fourth and fifth. What is left is 5 minus the resets made, so 3 resets give a price
    // of 50 and 2 left.
    const Case cases[] = {
        {"none recorded", false, 0, 10, 5},
        {"0", true, 0, 10, 5},
        {"1", true, 1, 30, 4},
        {"2", true, 2, 30, 3},
        {"3", true, 3, 50, 2},
        {"4", true, 4, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A map without an entry must count as zero resets, so the first case needs the table
        // really empty.
        record().m_reset.clear();
        if (c.recorded) record().m_reset[kSweptMap] = c.resets;
        // Ten played uses up the day's tries, the state in which the reset button is shown.
        LevelSelectScene* screen = showSweepable(10);
        ASSERT_TRUE(screen->getResetButton()->isVisible());
        tap(screen->getResetButton());
        MessageBox3* ask = onlyConfirmation();
        ASSERT_TRUE(ask);
        EXPECT_EQ(confirmationText(ask), text("SelectLevelHint2") + std::to_string(c.price) +
                                             text("SelectLevelHint3") + "(" + std::to_string(c.left) +
                                             " resets left today)");
    }

    // With all five resets used there is no price to offer, so a plain message replaces the
    // question.
    record().m_reset[kSweptMap] = 5;
    LevelSelectScene* screen = showSweepable(10);
    tap(screen->getResetButton());
    EXPECT_TRUE(confirmations().empty());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("SelectLevelHint1")});
}

TEST_F(SweepResetStarBoxTest, AResetHintThatDoesNotFitItsValueStillReads) {
    // The message table is downloaded: its placeholders may not match.
    GameRes::s_uimessages["SelectLevelHint4"] = "(%s of %d left%n)";
    LevelSelectScene* screen = showSweepable(10);
    tap(screen->getResetButton());
    MessageBox3* ask = onlyConfirmation();
    ASSERT_TRUE(ask);
    // The single value 5 fills the first placeholder although that is %s, the second finds no
    // value and becomes empty, which leaves two spaces, and %n stays as written. Handing such a
    // text to printf would be undefined behaviour.
    EXPECT_EQ(confirmationText(ask),
              text("SelectLevelHint2") + "10" + text("SelectLevelHint3") + "(5 of  left%n)");
}

TEST_F(SweepResetStarBoxTest, APaidResetRestoresTheTriesAndTheNextCostsMore) {
    LevelSelectScene* screen = showSweepable(10);
    server().addAnswer(gameUrl("resetLevelCount"), answer("resetLevelCount.xml"));
    tap(screen->getResetButton());
    MessageBox3* ask = onlyConfirmation();
    ASSERT_TRUE(ask);
    ASSERT_NE(confirmationText(ask).find("10"), std::string::npos);
    tap(ask->getOkButton());
    // The reset request carries no sn and no key, and spells its parameter "mapid" where the sweep
    // uses "mapID".
    EXPECT_EQ(bodiesOf("resetLevelCount"), std::vector<std::string>{"uid=u7&mapid=10206"});
    EXPECT_TRUE(overlayOpen());
    frames(1);

    EXPECT_EQ(hero().m_diamond, 70);
    EXPECT_TRUE(m_diamondTotals.empty()) << "the reset tells no one";
    EXPECT_EQ(record().m_count[kSweptMap], 0);
    // at() throws if the entry is missing, so this also checks that a map without any recorded
    // reset gets one.
    EXPECT_EQ(record().m_reset.at(kSweptMap), 1) << "the first reset is recorded";
    // The label shows the tries left, 10 minus the 0 now played.
    EXPECT_EQ(screen->getTriesLabel()->getString(), text("SelectLevel9") + "10");
    EXPECT_FALSE(screen->getResetButton()->isVisible());
    EXPECT_FALSE(screen->getResetButton()->isEnabled());
    EXPECT_FALSE(screen->getResetCaption()->isVisible());

    // Uses the tries up again behind the screen's back, so updateLevelInfo is needed to bring the
    // reset button back. The one recorded reset then leads to the price of 30 and 4 left.
    record().m_count[kSweptMap] = 10;
    screen->updateLevelInfo(false);
    frames(1);
    tap(screen->getResetButton());
    ask = onlyConfirmation();
    ASSERT_TRUE(ask);
    EXPECT_EQ(confirmationText(ask),
              text("SelectLevelHint2") + "30" + text("SelectLevelHint3") + "(4 resets left today)");
}

TEST_F(SweepResetStarBoxTest, ResetRefusalsShowTheirMessages) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> boxes;
        std::string confirmation;
        int diamonds;
        int played;
    };
    // The root name does not matter here, unlike for the sweep: "R" with code 0 still restores the
    // tries. That case also shows that a missing diamond total leaves the hero's amount alone.
    const Case cases[] = {
        {"1: no resets left",
         answer("resetLevelCount-no-resets.xml"),
         {text("SelectLevelHint1")},
         "",
         kDiamonds,
         10},
        {"2: diamonds",
         answer("resetLevelCount-no-diamonds.xml"),
         {},
         text("DiamendNotEnough"),
         kDiamonds,
         10},
        {"another code", "<R><result>7</result></R>", {}, "", kDiamonds, 10},
        {"0 without diamonds keeps them", "<R><result>0</result></R>", {}, "", kDiamonds, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSelectScene* screen = showSweepable(10);
        fresh().addAnswer(gameUrl("resetLevelCount"), c.body);
        tap(screen->getResetButton());
        MessageBox3* ask = onlyConfirmation();
        ASSERT_TRUE(ask);
        tap(ask->getOkButton());
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes);
        // The question about the price is closed by now, so what is counted here is only a box
        // raised by the answer.
        std::vector<MessageBox3*> asked = confirmations();
        ASSERT_EQ(asked.size(), c.confirmation.empty() ? 0u : 1u);
        if (!asked.empty()) EXPECT_EQ(confirmationText(asked[0]), c.confirmation);
        EXPECT_EQ(hero().m_diamond, c.diamonds);
        EXPECT_EQ(record().m_count[kSweptMap], c.played);
    }
}

TEST_F(SweepResetStarBoxTest, AStarBoxPaysItsDiamondsAndShowsItselfClaimed) {
    struct Case {
        const char* name;
        std::string body;
        int gained;
        int claimedBox;
    };
    // Box 2 is tapped in every round, yet 15 marks no box. The claimed box is thus derived from
    // the amount paid and not from the button that was tapped.
    const Case cases[] = {
        {"20: the second box, a new record", answer("getSceneStarReward.xml"), 20, 2},
        {"0: nothing", answer("getSceneStarReward-refused.xml"), 0, 0},
        {"15: diamonds without a box", "<int>15</int>", 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Claims, stars, diamonds and the presented reward all outlive a round, so each is put
        // back before the next one.
        record().m_starReward.clear();
        // Without any stars no box is reached, which makes the request below one the client could
        // have held back.
        record().m_evaluate.clear();
        hero().m_diamond = kDiamonds;
        m_diamondTotals.clear();
        RewardItem::reset();
        LevelSelectScene* screen = showLevels(1, 1, 0);
        fresh().addAnswer(gameUrl("getSceneStarReward"), c.body);
        tap(screen->getStarBox(2));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelSelectScene::kButtonSound});
        EXPECT_EQ(bodiesOf("getSceneStarReward"),
                  std::vector<std::string>{"uid=u7&diff=1&scene=1&boxIndex=2"})
            << "sent for a box not reached: the server decides";
        frames(1);
        EXPECT_EQ(hero().m_diamond, kDiamonds + c.gained);
        // The new total is announced once when something was gained, and not at all for 0.
        EXPECT_EQ(m_diamondTotals, c.gained ? std::vector<int>{kDiamonds + c.gained} : std::vector<int>{});
        EXPECT_EQ(RewardItem::getRewardItem() != nullptr, c.gained > 0) << "the diamonds presented";
        // The key joins difficulty and scene as 1 * 100 + 1.
        auto boxes = record().m_starReward.find(101);
        // An entry appears for any gain, so 15 creates one with all three boxes unclaimed, while 0
        // creates none.
        ASSERT_EQ(boxes != record().m_starReward.end(), c.gained > 0);
        if (c.gained > 0) {
            EXPECT_EQ(boxes->second->m_boxState1, 0);
            EXPECT_EQ(boxes->second->m_boxState2, c.claimedBox == 2 ? 1 : 0);
            EXPECT_EQ(boxes->second->m_boxState3, 0);
        }
        // Box numbers start at 1, so a claimedBox of 0 matches none and all three must stay
        // enabled.
        for (int box = 1; box <= 3; ++box)
            EXPECT_EQ(screen->getStarBox(box)->isEnabled(), box != c.claimedBox) << "box " << box;
        if (c.claimedBox) {
            ControlButton* claimed = screen->getStarBox(c.claimedBox);
            // The claimed look belongs to the disabled state of the button, so it shows only
            // because the box was disabled as well.
            EXPECT_EQ(claimed->getBackgroundSpriteForState(ControlState::Disabled)->getSpriteFrame(),
                      findFrame(LevelSelectScene::kClaimedBoxFrame));
        }
    }
}
