// The offline challenge from a row of the ranking list: the count check,
// the request, and the answer that starts an in-process battle against the
// stored team, or refuses it.
#include <gtest/gtest.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/GameApp.h"
#include "Client/PvPScene/PvPRankingItem.h"
#include "Client/PvPScene/PvPScene.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "PvPTest.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {

// The fixture watches both sides of a challenge: the form bodies that leave for the game server,
// through the helpers of PvPTest, and the battle events that reach the embedded server, through
// m_requests. A test prepares an answer, taps a row's button, runs frames, and then compares the
// two.
class PvPChallengeTest : public PvPTest {
protected:
    PvPChallengeTest() {
        // The recorder is installed at the in-process server, so the app's network must be the
        // local one. A fatal assertion cannot be used in a constructor; a failed cast is reported
        // and the constructor returns before it would dereference null.
        auto local = std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork());
        EXPECT_TRUE(local);
        if (!local) return;
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& e) { local->getServerLogic()->installRemoteEventHandle(e); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId});
    }
    std::vector<unsigned short> battleRequests() const { return idsOf(m_requests->seen); }
    const std::vector<Delivery>& seen() const { return m_requests->seen; }
    // The screen with one challenge left and Ivo (p3001) as the only
    // challenger.
    PvPScene* openWithOneLeft() { return open("GetPvPRankings-no-total.xml"); }
    // Null when the list is empty.
    static PvPRankingItem* firstRow(PvPScene* screen) {
        std::vector<PvPRankingItem*> shown = rows(screen);
        return shown.empty() ? nullptr : shown.front();
    }

    std::unique_ptr<BusRecorder> m_requests;
};

TEST_F(PvPChallengeTest, WithNoChallengeLeftTheRowSaysSoAndSendsNothing) {
    PvPScene* screen = open("GetPvPRankings-limits.xml");
    // The precondition: with a challenge left, the tap below would be a different case.
    ASSERT_EQ(screen->getChallengeTime(), 0);
    tap(firstRow(screen)->getChallengeButton());
    frames(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("OffLinePvPEmpty")});
    EXPECT_TRUE(bodiesOf("OffLinePvP").empty());
    // The effects are searched for the button's sound instead of being compared with an empty
    // list, so a sound from something else does not fail the test.
    for (const std::string& effect : takeEffects()) EXPECT_NE(effect, PvPRankingItem::kButtonSound);
}

TEST_F(PvPChallengeTest, AnAcceptedChallengeStartsOneStoredTeamBattle) {
    PvPScene* screen = openWithOneLeft();
    PvPRankingItem* row = firstRow(screen);
    ASSERT_TRUE(row);
    answerWith("OffLinePvP", answer("OffLinePvP.xml"));
    tap(row->getChallengeButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PvPRankingItem::kButtonSound});
    // The request leaves with the tap itself, before any frame has run: the player is the sender
    // and the tapped row's uid is the enemy.
    EXPECT_EQ(bodiesOf("OffLinePvP"), std::vector<std::string>{"sender_uid=p1001&enemy_uid=p3001"});
    // The overlay covers the wait for the answer, which is handled in the frame after it.
    EXPECT_TRUE(overlayOpen());
    frames(1);
    // The whole list is compared, so the order counts and a repeated event fails. The assertion is
    // fatal because the three entries are read by index below.
    ASSERT_EQ(battleRequests(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    auto select = std::dynamic_pointer_cast<REQ_SelectRole>(seen()[0].event);
    ASSERT_TRUE(select && select->role);
    EXPECT_EQ(select->role->m_name, "Ayla") << "the player's own role";
    EXPECT_FALSE(select->role->m_livePvP);
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(seen()[1].event);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->mode, 2);
    // The opponent travels as a whole role in opponentRole, so the four npc fields stay 0.
    EXPECT_EQ(create->npcRoleId, 0);
    EXPECT_EQ(create->npcLevel, 0);
    EXPECT_EQ(create->npcPower, 0);
    EXPECT_EQ(create->npcHp, 0);
    ASSERT_TRUE(create->opponentRole);
    // The tapped row is Ivo's, yet the opponent is called Cassia: the team comes from the answer,
    // not from the row.
    EXPECT_EQ(create->opponentRole->m_name, "Cassia");
    EXPECT_FALSE(create->opponentRole->m_livePvP);
    auto start = std::dynamic_pointer_cast<REQ_StartBattle>(seen()[2].event);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->stageId, 0);
    // The live flag must be off on the hero too, not only on the two roles handed to the battle.
    EXPECT_FALSE(hero().m_livePvP);

    // Until the battle begins the row is still there: a second tap sends
    // no second challenge.
    ASSERT_EQ(running(), screen) << "the battle has not begun yet";
    tap(row->getChallengeButton());
    frames(1);
    EXPECT_EQ(bodiesOf("OffLinePvP").size(), 1u);
    bool loading = false;
    // The change of scene takes an open number of frames, at most 120 here. Either layer ends the
    // loop, so a loading screen that has already given way to the battle counts as well.
    for (int frame = 0; frame < 120 && !loading; ++frame) {
        frames(1);
        Scene* scene = Director::getInstance()->getRunningScene();
        Node* first = scene && scene->getChildrenCount() > 0 ? scene->getChildren().front() : nullptr;
        loading = dynamic_cast<LoadingScene*>(first) || dynamic_cast<BattleScene*>(first);
    }
    EXPECT_TRUE(loading) << "the battle's loading screen replaced the ranking";
    // Still the three events of the first tap: the second one started no battle either.
    EXPECT_EQ(battleRequests().size(), 3u);
    // Texture loads begun by the loading screen are finished here, before the fixture is taken
    // down.
    TextureCache::getInstance()->waitForAsyncLoads();
}

TEST_F(PvPChallengeTest, OtherChallengeAnswersStartNoBattle) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no challenge left", "OffLinePvP-empty.xml", {text("OffLinePvPEmpty")}},
        {"another result", "OffLinePvP-other.xml", {}},
        {"accepted without a team", "OffLinePvP-no-table.xml", {}},
        {"refused without a team", "OffLinePvP-no-table-empty.xml", {}},
        {"not XML", "html.txt", {text("TransferringError1")}},
    };
    // Only an empty count and an answer that is not XML bring a box; the other three end silently.
    // In each case the overlay must be gone and the started mark cleared, or the player could not
    // challenge again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        PvPScene* screen = openWithOneLeft();
        answerWith("OffLinePvP", answer(c.file));
        tap(firstRow(screen)->getChallengeButton());
        frames(2);
        // The recorder lives through the whole loop, so an event sent in one case would fail the
        // later ones as well.
        EXPECT_TRUE(battleRequests().empty());
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(overlayOpen());
        EXPECT_FALSE(screen->isChallengeStarted());
        // The case's screen is removed and a frame run, so the next case opens its own.
        Director::getInstance()->popScene();
        frames(1);
    }
}

}  // namespace
