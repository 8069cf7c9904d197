// The event boss's map as the player meets it: the state answer, courage,
// the runestone award, the shop and the way back, and the chain of
// requests into the boss battle, which every stop leaves.
#include <gtest/gtest.h>

#include "ActScreensTest.h"
#include "Battle/Role.h"
#include "Client/ActScene/ActScene.h"
#include "Client/ActScene/ActSceneItem.h"
#include "Client/ActScene/ActSceneView.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/Support/StandInLog.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A userMove answer that leads to a fight: the step event's id becomes the boss's role id in the
// battle request, and CurrentStep ends up in the scene record.
const char* const kFighting =
    "<StepEvent><EventType>1</EventType><EventID>1031001</EventID><CurrentStep>1</CurrentStep>"
    "<Level>30</Level><Power>30</Power></StepEvent>";

class ActSceneTest : public ActScreensTest {
protected:
    // The full hit points are fixed at 1000000 so that tests vary only what is left. Further child
    // elements go in through more.
    ActScene* showReady(int remainHp, int courage, const std::string& more = "") {
        return showMap(state("<remainHp>" + std::to_string(remainHp) + "</remainHp><baseHp>1000000</baseHp>" +
                             "<courage>" + std::to_string(courage) + "</courage>" + more));
    }
    // The map shown, the chain's answers scripted, go tapped and answered.
    ActScene* goWith(const std::string& enter, const std::string& move, const std::string& spend,
                     const std::string& cost) {
        // Hit points of 4321 and courage of 2 pass both checks of the go button, so the chain
        // always gets as far as its first request. The friendUid gives it a backup to pay for at
        // the end.
        ActScene* map = showReady(4321, 2, "<friendUid>f1</friendUid>");
        // An empty string scripts nothing for that request. Callers use it for steps the chain
        // should not reach, or to let a step fail for want of an answer.
        if (!enter.empty()) server().addAnswer(gameUrl("userEnterMap"), enter);
        if (!move.empty()) server().addAnswer(gameUrl("userMove"), move);
        if (!spend.empty()) server().addAnswer(gameUrl("spendCourage"), spend);
        if (!cost.empty()) server().addAnswer(gameUrl("costFriendBackup"), cost);
        tap(map->getButton("onActSceneGo"));
        // The requests go out one after another, each waiting for the answer before it, so the
        // chain needs several frames to run to its end.
        frames(8);
        return map;
    }
};

TEST_F(ActSceneTest, TheStateAnswerFillsTheMap) {
    ActScene* map = showMap(answer("getActScene.xml"));
    ASSERT_TRUE(map);
    EXPECT_EQ(bodiesOf("getActScene"), std::vector<std::string>{"uid=u7"});
    EXPECT_TRUE(logic().isScreenOpen(ClientLogic::Screen::EventMap));
    EXPECT_EQ(map->getRemainHp(), 612345);
    EXPECT_EQ(map->getCourage(), 3);
    // The label joins what is left and the full amount from the answer, while getRemainHp gives
    // the first number alone.
    EXPECT_EQ(map->getHpLabel()->getString(), text("ActScene7") + "612345/1000000");
    EXPECT_TRUE(map->getHpLabel()->isVisible());
    EXPECT_EQ(map->getCourageLabel()->getString(), text("ActScene8") + "3");
    EXPECT_EQ(map->getRunestoneLabel()->getString(), "42");
    EXPECT_EQ(map->getAwardLabel()->getString(), "+7");
    EXPECT_EQ(map->getFriendhoodLabel()->getString(), text("ActScene10") + "12");
    EXPECT_EQ(map->getBackupUid(), "f9");
    EXPECT_EQ(map->getRankings().size(), 3u);
    // The answer names a backup uid, f9, but carries no role for it, so the name stays blank
    // although the uid is known.
    EXPECT_EQ(map->getFriendNameLabel()->getString(), "") << "no backup role in the answer";
    ASSERT_TRUE(map->getRulesPopup());
    EXPECT_FALSE(map->getRulesPopup()->isVisible());
}

TEST_F(ActSceneTest, TheEventDayCountsDownItsLastHours) {
    // The time left is 24 hours less the time since the start. After 10 h 15 min, 13 h 45 min
    // remain and are shown as 13 whole hours; after 23 h 20 min, less than an hour remains and 40
    // minutes are shown; after 25 hours the label is hidden.
    const struct {
        long minutesAgo;
        std::string shown;
    } cases[] = {
        {10 * 60 + 15, text("ActScene12") + "13" + text("ActScene13")},
        {23 * 60 + 20, text("ActScene12") + "40" + text("ActScene14")},
        {25 * 60, ""},
    };
    for (const auto& c : cases) {
        ActScene* map = showReady(10, 1, "<actSnTime>" + minutesAgo(c.minutesAgo) + "</actSnTime>");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->getTimeLabel()->isVisible(), !c.shown.empty()) << c.minutesAgo;
        if (!c.shown.empty()) {
            EXPECT_EQ(map->getTimeLabel()->getString(), c.shown) << c.minutesAgo;
        }
    }
}

TEST_F(ActSceneTest, GoChecksTheBossBeforeTheCourage) {
    // Courage is plentiful and the boss has no hit points, so the box can only come from the boss
    // check. It must stop the chain before any request goes out and before an event map id is set.
    ActScene* map = showReady(0, 3);
    EXPECT_FALSE(map->getHpLabel()->isVisible());
    tap(map->getButton("onActSceneGo"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("SceneActError2")});
    EXPECT_TRUE(bodiesOf("userEnterMap").empty());
    EXPECT_EQ(logic().getEventMapId(), 0);
}

TEST_F(ActSceneTest, WithoutCourageGoRefusesAndTheCourageButtonOffersToBuy) {
    ActScene* map = showReady(10, 0);
    tap(map->getButton("onActSceneGo"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("SceneActError1")});
    tap(boxes()[0]->getOkButton());
    frames(1);

    // The answer's diamond value is the new total, not a price: the player goes from 100 to 80
    // because the answer says 80. Courage is likewise set to the 5 it names.
    hero().m_diamond = 100;
    server().addAnswer(gameUrl("addCourage"),
                       "<R><result>0</result><diamond>80</diamond><courage>5</courage></R>");
    tap(map->getButton("onGetCourage"));
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations()[0]->getMessageLabel()->getString(), text("ActSceneGetCourage"));
    tap(confirmations()[0]->getOkButton());
    frames(3);
    EXPECT_EQ(bodiesOf("addCourage"), std::vector<std::string>{"uid=u7"});
    EXPECT_EQ(hero().m_diamond, 80);
    EXPECT_EQ(map->getCourage(), 5);
    EXPECT_EQ(map->getCourageLabel()->getString(), text("ActScene8") + "5");

    // With courage left the button asks nothing.
    tap(map->getButton("onGetCourage"));
    EXPECT_TRUE(confirmations().empty());
}

TEST_F(ActSceneTest, ACourageAnswerWithoutDiamondsKeepsThem) {
    ActScene* map = showReady(10, 0);
    // With no diamond element in the answer the player's count must stay at kDiamonds and not fall
    // to zero, while the courage is still taken over.
    server().addAnswer(gameUrl("addCourage"), "<R><result>0</result><courage>2</courage></R>");
    tap(map->getButton("onGetCourage"));
    tap(confirmations()[0]->getOkButton());
    frames(3);
    EXPECT_EQ(hero().m_diamond, kDiamonds);
    EXPECT_EQ(map->getCourage(), 2);
}

TEST_F(ActSceneTest, TooFewDiamondsForCourageOffersTheShopInPlaceOfTheMap) {
    ActScene* map = showReady(10, 0);
    server().addAnswer(gameUrl("addCourage"), "<R><result>1</result></R>");
    tap(map->getButton("onGetCourage"));
    tap(confirmations()[0]->getOkButton());
    frames(3);
    // The first question is gone by now, so the single confirmation left is the new one about the
    // missing diamonds.
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations()[0]->getMessageLabel()->getString(), text("DiamendNotEnough"));
    StandInLog::reset();
    tap(confirmations()[0]->getOkButton());
    frames(2);
    EXPECT_TRUE(running<ShopScene>());
    // One scene on the stack means the shop took the map's place, so closing the shop does not
    // lead back to it.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u) << "replaced, not pushed";
}

TEST_F(ActSceneTest, TheAwardAnswerSetsTheRunestones) {
    // The number answered is the new total, so 37 replaces both the label's 42 and the role's 5
    // and nothing is left to collect. A negative number or a text changes nothing: the label keeps
    // 42, the role 5 and the award +7.
    const struct {
        const char* answer;
        const char* label;
        int role;
        const char* award;
    } cases[] = {
        {"<int>37</int>", "37", 37, "+0"},
        {"<int>-1</int>", "42", 5, "+7"},
        {"<string>many</string>", "42", 5, "+7"},
    };
    for (const auto& c : cases) {
        // The role's count is set again each round, because the first case leaves it at 37.
        // Starting it at 5, apart from the label's 42, shows for each of them whether it changed.
        hero().m_runestone = 5;
        ActScene* map = showMap(answer("getActScene.xml"));
        server().addAnswer(gameUrl("getActSceneAward"), c.answer);
        tap(map->getButton("onActSceneAward"));
        frames(3);
        EXPECT_EQ(bodiesOf("getActSceneAward"), std::vector<std::string>{"uid=u7"}) << c.answer;
        EXPECT_EQ(map->getRunestoneLabel()->getString(), c.label) << c.answer;
        EXPECT_EQ(hero().m_runestone, c.role) << c.answer;
        EXPECT_EQ(map->getAwardLabel()->getString(), c.award) << c.answer;
    }
}

TEST_F(ActSceneTest, TheRulesFillTheNoticeWithTheirTitle) {
    ActScene* map = showMap(answer("getActScene.xml"));
    server().addAnswer(gameUrl("GetActSceneNotice"), answer("GetOperationNotice.xml"));
    tap(map->getButton("onActSceneRule"));
    frames(3);
    // The notice is fetched with a plain GET, unlike the requests whose bodies are checked
    // elsewhere, so the test looks at the last request sent.
    ASSERT_EQ(server().sent().back().url, gameUrl("GetActSceneNotice"));
    EXPECT_FALSE(server().sent().back().post);
    EXPECT_TRUE(map->getRulesPopup()->isVisible());
    EXPECT_EQ(map->getRulesPopup()->getTheme()->getString(), text("ActScenePreRule"));
}

TEST_F(ActSceneTest, BackFromTheShopTheMapAsksAgainAndListsEachRowOnce) {
    ActScene* map = showMap(answer("getActScene.xml"));
    tap(map->getButton("onActSceneShop"));
    frames(2);
    EXPECT_EQ(ShopScene::getDisplayType(), 4) << "the shop opens on its rune tab";
    EXPECT_TRUE(running<ShopScene>());
    // The screen counts as closed while the shop covers it, although the map object itself lives
    // on below.
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::EventMap));
    Director::getInstance()->popScene();
    frames(3);
    EXPECT_EQ(running<ActScene>(), map);
    // The one canned answer serves both state requests, so the second brings the same three
    // entries. Rows that were added without clearing the old ones would show up here as six, in
    // the row list or among the view's children.
    EXPECT_EQ(bodiesOf("getActScene").size(), 2u);
    EXPECT_EQ(map->getRankings().size(), 3u);
    EXPECT_EQ(map->getRankingView()->getRows().size(), 3u);
    EXPECT_EQ(map->getRankingView()->getChildrenCount(), 3u);
}

TEST_F(ActSceneTest, ReturnPopsTheMapAndDropsTheBackup) {
    // showMap replaces the running scene and would leave nothing to return to. Here the main scene
    // is put at the bottom and the map pushed over it, so that the pop has somewhere to land.
    Director::getInstance()->replaceScene(MainScene::scene());
    frames(1);
    fresh().addAnswer(gameUrl("getActScene"), answer("getActScene.xml"));
    Director::getInstance()->pushScene(ActScene::scene());
    frames(3);
    ActScene* map = running<ActScene>();
    ASSERT_TRUE(map);
    // The backup is filled in by hand once the state answer has been handled, so all three values
    // are known to be set before the return button has to clear them.
    hero().m_backupRole = std::make_shared<Role>();
    hero().m_friendhood = 4;
    hero().m_friendUid = "f9";
    tap(map->getButton("onReturn"));
    frames(2);
    EXPECT_TRUE(running<MainScene>());
    EXPECT_FALSE(hero().m_backupRole);
    EXPECT_EQ(hero().m_friendhood, 0);
    EXPECT_EQ(hero().m_friendUid, "");
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::EventMap));
}

TEST_F(ActSceneTest, GoEntersTheEventMapStepsSpendsAndStartsTheBossBattle) {
    // Every answer is a success, so the chain runs through in order: enter the map, move a step,
    // spend courage, pay for the backup, then start the battle.
    goWith("<int>1</int>", kFighting, "<int>0</int>", "<int>0</int>");
    EXPECT_EQ(bodiesOf("userEnterMap"), std::vector<std::string>{"uid=u7&diff=1&mapid=103100"});
    EXPECT_EQ(bodiesOf("userMove"), std::vector<std::string>{"uid=u7"});
    EXPECT_EQ(bodiesOf("spendCourage"), std::vector<std::string>{"senderUID=u7"});
    EXPECT_EQ(bodiesOf("costFriendBackup"), std::vector<std::string>{"senderUID=u7&backupUID=f1"});
    EXPECT_EQ(logic().getEventMapId(), ActScene::kEventMapId);
    EXPECT_EQ(logic().getSceneRecord().m_stepEvent.m_id, 1031001);
    EXPECT_EQ(logic().getSceneRecord().m_step, 1);
    // The order counts as well as the set: the role is selected before the battle is created, and
    // the battle is created before it starts. The assertion also guards the index into the
    // recorded requests below.
    ASSERT_EQ(battleRequestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(battleRequests()[1].event);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->npcRoleId, 1031001);
    // The boss enters the battle with the hit points the map showed, 4321, and not with its full
    // 1000000, since the damage done so far carries over.
    EXPECT_EQ(create->npcHp, 4321);
    EXPECT_EQ(create->mode, 0);
}

TEST_F(ActSceneTest, EveryStopOfTheChainLeavesTheEventMap) {
    // Each row answers the chain up to the step that stops it and leaves the later steps
    // unscripted. The last row enters the map but has no answer at all for the move. A row without
    // a box key makes no claim about message boxes.
    const struct {
        const char* what;
        const char* enter;
        const char* move;
        const char* spend;
        const char* cost;
        const char* box;
    } cases[] = {
        {"enter 0", "<int>0</int>", "", "", "", nullptr},
        {"no step", "<int>1</int>", "<int>1</int>", "", "", nullptr},
        {"spend 1", "<int>1</int>", kFighting, "<int>1</int>", "", "SceneActError1"},
        {"spend 2", "<int>1</int>", kFighting, "<int>2</int>", "", nullptr},
        {"backup 1", "<int>1</int>", kFighting, "<int>0</int>", "<int>1</int>", nullptr},
        {"backup text", "<int>1</int>", kFighting, "<int>0</int>", "<string>ok</string>", nullptr},
        {"failed move", "<int>1</int>", "", "", "", nullptr},
    };
    for (const auto& c : cases) {
        // goWith shows a new map with newly scripted answers each round, so no case inherits the
        // state of the one before.
        goWith(c.enter, c.move, c.spend, c.cost);
        // Zero stands for no event map. By this point the map has been entered in all rows but the
        // first, so the id has to be taken back and not merely left unset.
        EXPECT_EQ(logic().getEventMapId(), 0) << c.what;
        EXPECT_TRUE(battleRequests().empty()) << c.what;
        if (c.box) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{text(c.box)}) << c.what;
        }
        // The campaign's own screen is opened after each stop to show that the broken-off chain
        // leaves its go button usable.
        LevelScene* campaign = showPreBattle();
        ASSERT_TRUE(campaign) << c.what;
        EXPECT_TRUE(campaign->getGoButton()->isEnabled()) << c.what;
    }
}

}  // namespace
