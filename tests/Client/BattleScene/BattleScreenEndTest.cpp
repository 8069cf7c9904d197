/*
 * Plays a battle screen through its end and checks what follows: the report sent to the server,
 * then the result view, the hub or an error box. Each test registers scripted answers by URL,
 * delivers an end record through the fixture, lets the end delay pass and reads the log of sent
 * requests. A few more frames then let the answers take effect. Where the state between request
 * and answer matters, the answers are held back and released one by one. The result view is
 * reached through a static accessor, so it is reset after each test and in some loops between
 * passes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "Support/BattleScreenFixture.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/Texture2D.h"

using namespace engine;

namespace {

// Serves as both the battle's NPC role id and the enemy's creature id, and comes back as bossid in
// the report's body.
constexpr int kEventBoss = 1031001;
constexpr const char* kWinBanner = "sl_shenglibiaozhi.png";
constexpr const char* kLossBanner = "sl_shibaibiaozhi.png";

// The result view's banner shows the picture file (the view drops the
// battle's cached pictures, so they are told by their files).
bool banner(const RewardView* view, const std::string& picture) {
    // A null view gives a null title and so false, which lets callers pass the accessor's result
    // without checking it first.
    Sprite* title = view ? view->getTitle() : nullptr;
    if (!title || !title->getTexture()) return false;
    const std::string& path = title->getTexture()->getPath();
    // Compares the end of the path, so the folder in front does not matter. The length test must
    // come first: the sizes are unsigned, and a path shorter than the picture's name would make
    // the subtraction wrap.
    return path.size() >= picture.size() &&
           path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
}

// Adds the steps shared by the end tests: ending a battle in a chosen mode, finding its requests
// in the log and telling which screen came after.
class BattleScreenEndTest : public BattleScreenFixture {
protected:
    // Without the reset, a result view opened by one test would still be found by the next one
    // through the static accessor.
    void TearDown() override { RewardView::reset(); }
    // A battle of the mode, ended for the winner and played to its report.
    void endBattle(int winner, int mode = 0) {
        // The mode must be in place before the record arrives, since it decides the report: 0
        // sends winBattle on a win, 2 and 3 send leavePvP, and 4 sends finishSpire together with
        // leavePvP.
        battle()->m_mode = mode;
        auto end = NTF_BattleEnd::create();
        end->winner = winner;
        deliver(end);
        // Stops just after the delay, when the report has been sent. Its answer still needs a few
        // frames, which the callers run themselves.
        seconds(BattleScene::kBattleEndDelay + 0.05f);
    }
    // Returns copies in sending order, so the newest request is at the back. The method is matched
    // at the end of the URL; callers include the slash so that a longer name with the same ending
    // does not match.
    std::vector<ScriptedHttpBackend::Sent> sentTo(const std::string& method) const {
        std::vector<ScriptedHttpBackend::Sent> found;
        for (const ScriptedHttpBackend::Sent& sent : launched.web().sent()) {
            if (sent.url.size() >= method.size() &&
                sent.url.compare(sent.url.size() - method.size(), method.size(), method) == 0)
                found.push_back(sent);
        }
        return found;
    }
    // The request's index among everything sent, for releasing its answer.
    size_t indexOf(const std::string& method) const {
        // The log also holds requests of other methods, so an index into the filtered list of
        // sentTo would release the wrong answer.
        const std::vector<ScriptedHttpBackend::Sent>& sent = launched.web().sent();
        // Searches from the newest request back, so a loop that sends the same method in every
        // pass gets the latest one. The decrement inside the condition lets the unsigned index
        // reach 0 without wrapping: with three requests it visits 2, 1 and 0.
        for (size_t i = sent.size(); i-- > 0;) {
            if (sent[i].url.find(method) != std::string::npos) return i;
        }
        // One past the last index means that no request matched.
        return sent.size();
    }
    static bool has(const std::string& body, const std::string& field) {
        return body.find(field) != std::string::npos;
    }
    // The screen now running (the incoming one during a transition).
    template <class Screen>
    static Screen* runningScreen() {
        Scene* scene = Director::getInstance()->getRunningScene();
        // An empty scene has no first child to look at. A first child of another type also gives
        // null, through the cast below.
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<Screen*>(scene->getChildren()[0]);
    }
    // Where the player went: the hub, or the PvP loss panel in the rank band
    // of a score below 900.
    bool wentTo(const std::string& where) const {
        // A name other than the two known ones gives false, so a mistyped expectation fails its
        // case instead of passing unnoticed.
        if (where == "hub") return runningScreen<MainScene>() != nullptr;
        auto* view = runningScreen<RewardView>();
        return where == "PvP loss 77" && view && banner(view, kLossBanner) &&
               view->getPvPScoreValue()->isVisible() && view->getBandHigh() == 900;
    }
};

TEST_F(BattleScreenEndTest, TheEndWaitsTwoSecondsAndATenthAfterItsRecord) {
    makeBattle();
    openScreen();
    web().addAnswer(gameUrl("winBattle"), answer("winBattle.xml"));
    auto end = NTF_BattleEnd::create();
    end->winner = kHeroId;
    deliver(end);
    EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty()) << "the end record is released at once";
    // The two waits bracket the delay: nothing is sent at 2.05 seconds, and one report is there at
    // 2.15. The queue is already empty by then, so it is not the queue that holds the report back.
    seconds(2.05f);
    EXPECT_TRUE(sentTo("/winBattle").empty());
    seconds(0.1f);
    EXPECT_EQ(sentTo("/winBattle").size(), 1u);
}

TEST_F(BattleScreenEndTest, AWinAgainstTheComputerReportsTheEvaluationByTheHerosHitPoints) {
    struct Case {
        int hp;
        const char* evaluation;
    };
    // The values sit on both sides of each step: 300 and more give 3, 150 to 299 give 2, and 149
    // gives 1.
    for (const Case& c : {Case{600, "evaluation=3"}, Case{300, "evaluation=3"}, Case{299, "evaluation=2"},
                          Case{150, "evaluation=2"}, Case{149, "evaluation=1"}}) {
        SCOPED_TRACE(c.hp);
        // A request uses up one answer, so each pass registers its own.
        web().addAnswer(gameUrl("winBattle"), answer("winBattle.xml"));
        // The log keeps the requests of earlier passes, so the new report is counted against this
        // number instead of against zero.
        size_t before = sentTo("/winBattle").size();
        makeBattle();
        openScreen();
        // Set after the screen is open and before the end record, because the evaluation is worked
        // out from the hit points the hero has at the end.
        hero()->m_hp = c.hp;
        logic().getSceneRecord().m_stepEvent.m_type = 1;
        endBattle(kHeroId);
        std::vector<ScriptedHttpBackend::Sent> sent = sentTo("/winBattle");
        ASSERT_EQ(sent.size(), before + 1) << "one report";
        // The body is matched up to the key's name, which leaves the key's value open.
        EXPECT_TRUE(has(sent.back().body, "uid=u1&key="));
        EXPECT_TRUE(has(sent.back().body, c.evaluation)) << sent.back().body;
        frames(2);
        RewardView* view = RewardView::getRewardView();
        ASSERT_TRUE(view) << "the answer opens the result view";
        EXPECT_TRUE(banner(view, kWinBanner));
        EXPECT_EQ(view->getMoneyValue()->getString(), "+150") << "the step's rewards";
        EXPECT_EQ(view->getTile(1)->getItemSingleId(), 1);
        EXPECT_EQ(view->getQueuedDiamonds(), 1u);
        EXPECT_FALSE(overlayOpen());
        EXPECT_TRUE(logic().isWon());
        EXPECT_TRUE(sentTo("/updateBossHP").empty()) << "no boss in this level";
    }
}

TEST_F(BattleScreenEndTest, ALossAgainstTheComputerShowsTheFailedView) {
    makeBattle();
    openScreen();
    // Takes away the sounds made while the screen opened, so that the list taken at the end
    // belongs to the loss.
    takeEffects();
    endBattle(kEnemyId);
    // A loss here sends no winBattle, so there is no answer to wait for and the view is already up
    // without further frames.
    EXPECT_TRUE(sentTo("/winBattle").empty());
    RewardView* view = RewardView::getRewardView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(banner(view, kLossBanner));
    EXPECT_EQ(view->getExpValue()->getString(), "+0") << "the campaign's loss panel";
    EXPECT_FALSE(view->getPvPScoreValue()->isVisible());
    EXPECT_FALSE(logic().isWon());
    std::vector<std::string> sounds = takeEffects();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "soundeff/soundeff_0007.mp3"), sounds.end());
}

TEST_F(BattleScreenEndTest, AFriendsBackupWinsForThePlayer) {
    makeBattle();
    openScreen();
    web().addAnswer(gameUrl("winBattle"), answer("winBattle.xml"));
    auto backup = std::make_shared<Role>();
    backup->import(GameRes::resFindRoleData(3));
    backup->m_objectId = 7;
    // The override must be set before the end record: winner 7 is not the hero's own id and counts
    // as a win through this role.
    logic().setOverrideRole(backup);
    endBattle(7);
    EXPECT_EQ(sentTo("/winBattle").size(), 1u) << "the backup's id counts as the player's";
    EXPECT_EQ(logic().getLocalRole(), logic().getOwnRole()) << "the override is cleared";
}

// Runs the same battle once won and once lost, since the boss's damage is reported in both cases.
TEST_F(BattleScreenEndTest, TheEventBossIsToldItsDamageWonOrLost) {
    for (int winner : {kHeroId, kEnemyId}) {
        SCOPED_TRACE(winner == kHeroId ? "won" : "lost");
        web().addAnswer(gameUrl("winBattle"), answer("winBattle.xml"));
        web().addAnswer(gameUrl("updateBossHP"), answer("updateBossHP.xml"));
        size_t before = sentTo("/updateBossHP").size();
        makeBattle();
        openScreen();
        battle()->m_npcRoleId = kEventBoss;
        enemy()->m_creatureId = kEventBoss;
        enemy()->m_baseHp = 3000;
        // The reported damage is the base hit points minus those left: 3000 - 1800 = 1200.
        enemy()->m_hp = 1800;
        std::shared_ptr<Role> own = logic().getOwnRole();
        own->m_friendUid = "f9";
        own->m_backupRole = std::make_shared<Role>();
        // The answer clears the stored boss totals, so it is held back until the total of 3000 has
        // been read.
        web().holdAnswers(true);
        endBattle(winner);
        std::vector<ScriptedHttpBackend::Sent> sent = sentTo("/updateBossHP");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().body, "uid=u1&bossid=1031001&damage=1200&backupUid=f9");
        EXPECT_EQ(logic().getBossHpTotal(), 3000);
        web().release(indexOf("/updateBossHP"));
        web().holdAnswers(false);
        frames(2);
        // From here on the answer has been handled: the event points are stored, the borrowed
        // backup and its owner's id are dropped, and both boss totals are back to their unset
        // mark.
        EXPECT_EQ(own->m_eventPoints, 42);
        EXPECT_FALSE(own->m_backupRole);
        EXPECT_TRUE(own->m_friendUid.empty());
        EXPECT_EQ(logic().getBossHpTotal(), ClientLogic::kBossHpUnset);
        EXPECT_EQ(logic().getBossHpLeft(), ClientLogic::kBossHpUnset);
        RewardView::reset();
    }
}

TEST_F(BattleScreenEndTest, ASpireBattleReportsTheSpireThenLeavesEachWithItsOverlay) {
    makeBattle();
    openScreen();
    std::shared_ptr<Role> own = logic().getOwnRole();
    own->m_spireMarker = 0;
    own->m_coupon = 10;
    // One card lies in the player's range of slots and one in the friend's. Both start with
    // stamina 5, so the difference after the battle comes from the slot alone.
    for (int slot : {3, 60}) {
        auto card = std::make_shared<CardData>();
        card->m_slot = slot;
        card->m_stamina = 5;
        own->m_spireCards[slot] = card;
    }
    // The spire's answer empties the card map, so the cards are kept here to read their stamina
    // afterwards.
    auto mine = own->m_spireCards[3];
    auto friends = own->m_spireCards[60];
    web().addAnswer(gameUrl("finishSpire", "CardService.asmx"), answer("finishSpire.xml"));
    web().addAnswer(gameUrl("leavePvP"), answer("leavePvP-won.xml"));
    // Holding both answers lets them arrive one at a time, which shows that each closes its own
    // overlay and not the other's.
    web().holdAnswers(true);
    endBattle(kHeroId, 4);
    std::vector<ScriptedHttpBackend::Sent> spire = sentTo("/finishSpire");
    std::vector<ScriptedHttpBackend::Sent> leave = sentTo("/leavePvP");
    ASSERT_EQ(spire.size(), 1u);
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_EQ(spire[0].body, "uid=u1&iswin=1");
    EXPECT_TRUE(has(leave[0].body, "uid=u1&isWinner=1&battleMod=4&key="));
    EXPECT_TRUE(has(leave[0].body, "&isCompete=0"));
    EXPECT_TRUE(sentTo("/winBattle").empty());

    EXPECT_TRUE(overlayOpen());
    web().release(indexOf("/finishSpire"));
    frames(2);
    EXPECT_TRUE(overlayOpen()) << "the spire's answer leaves the leave's overlay open";
    EXPECT_EQ(mine->m_stamina, 4) << "the player's spire card tired";
    EXPECT_EQ(friends->m_stamina, 5) << "the friend's card did not";
    EXPECT_TRUE(own->m_spireCards.empty());
    EXPECT_EQ(own->m_spireMarker, -1);
    EXPECT_EQ(own->m_coupon, 25);
    EXPECT_TRUE(logic().isSpireUpdated());
    web().release(indexOf("/leavePvP"));
    // The second answer closes the last overlay and opens the result view, which takes its score,
    // loot and activity from the leave's answer.
    frames(2);
    EXPECT_FALSE(overlayOpen());
    RewardView* view = RewardView::getRewardView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(banner(view, kWinBanner));
    EXPECT_EQ(view->getPvPScoreValue()->getString(), "1210");
    EXPECT_EQ(view->getPvPGloryValue()->getString(), "0");
    EXPECT_EQ(view->getMoneyValue()->getString(), "+300") << "the loot's gold";
    EXPECT_EQ(view->getQueuedDiamonds(), 1u) << "the activity's";
    EXPECT_EQ(logic().getActivityManager()->getActivitys().size(), 1u);
    EXPECT_TRUE(logic().isExpGained());
    EXPECT_EQ(own->m_exp, 40);
}

TEST_F(BattleScreenEndTest, OnlyTheValuesASpireAnswerCarriesApply) {
    makeBattle();
    openScreen();
    std::shared_ptr<Role> own = logic().getOwnRole();
    own->m_spireMarker = 0;
    own->m_coupon = 10;
    web().addAnswer(gameUrl("finishSpire", "CardService.asmx"), answer("finishSpire-no-coupon.xml"));
    endBattle(kEnemyId, 4);
    frames(2);
    EXPECT_EQ(own->m_coupon, 10) << "no coupon, no change";
    // -1 marks a value the answer did not carry. The rank was in it and is stored, while the
    // coupon gain and the ranking stay at -1. The player's spire marker is cleared to -1 all the
    // same.
    EXPECT_EQ(m_screen->getSpireCouponGain(), -1);
    EXPECT_EQ(m_screen->getSpireRank(), 3);
    EXPECT_EQ(m_screen->getSpireRanking(), -1);
    EXPECT_EQ(own->m_spireMarker, -1);
}

TEST_F(BattleScreenEndTest, LeavingABattleOfAnotherKindByItsAnswer) {
    struct Case {
        const char* name;
        const char* file;
        int winner;
        const char* shown;
    };
    // Both hub cases name the player as winner, so it is the unusable answer, not the battle's
    // result, that leads to the hub.
    const Case cases[] = {
        {"a stored team lost, with the answer's score", "leavePvP-lost.xml", kEnemyId, "PvP loss 77"},
        {"a refused leave goes to the hub", "leavePvP-refused.xml", kHeroId, "hub"},
        {"an answer that is no XML goes to the hub", "html.txt", kHeroId, "hub"},
    };
    // Each request takes the next answer.
    for (const Case& c : cases) web().addAnswer(gameUrl("leavePvP"), answer(c.file));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardView::reset();
        makeBattle();
        openScreen();
        // Switched off by hand so that the next check means something: the flag is true again
        // right after the end, before any frame is run for the answer.
        logic().setInProcess(false);
        endBattle(c.winner, 2);
        EXPECT_TRUE(logic().isInProcess());
        frames(3);
        EXPECT_TRUE(wentTo(c.shown));
        EXPECT_TRUE(logic().isInProcess());
        EXPECT_TRUE(GameApp::App()->getNetWork()) << "back on the in-process transport";
    }
}

TEST_F(BattleScreenEndTest, AFailedLeaveIsOfferedAgainAndRetried) {
    makeBattle();
    openScreen();
    // Registered before the good answer, so the first leave fails and the retry succeeds.
    web().addFailure(gameUrl("leavePvP"), "connection refused");
    web().addAnswer(gameUrl("leavePvP"), answer("leavePvP-lost.xml"));
    endBattle(kEnemyId, 3);
    frames(2);
    std::vector<MessageBox2*> failures = boxes();
    ASSERT_EQ(failures.size(), 1u);
    // No result is shown while the box is waiting, since the outcome is not known until a leave
    // has been answered.
    EXPECT_FALSE(RewardView::getRewardView());
    tap(failures[0]->getOkButton());
    frames(3);
    EXPECT_EQ(sentTo("/leavePvP").size(), 2u) << "its retry is the leave again";
    EXPECT_TRUE(wentTo("PvP loss 77"));
}

TEST_F(BattleScreenEndTest, SurrenderAsksFirst) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        makeBattle();
        openScreen();
        // Drops the requests recorded so far, so the count below covers this surrender alone.
        m_requests.clear();
        m_screen->surrender();
        MessageBox3* box = nullptr;
        // Keeps the first box found among the children; later children no longer change it.
        for (Node* child : m_screen->getChildren()) box = box ? box : dynamic_cast<MessageBox3*>(child);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getMessageLabel()->getString(), GameRes::resGetUIMessage("BattleSurrender", true));
        tap(confirm ? box->getOkButton() : box->getCancelButton());
        frames(1);
        // Surrendering by itself just opens the question. The request to end the battle follows
        // from OK, and Cancel sends none.
        EXPECT_EQ(m_requests.count(EV_RequestBattleEnd::s_eventId), confirm ? 1u : 0u);
    }
}

}  // namespace
