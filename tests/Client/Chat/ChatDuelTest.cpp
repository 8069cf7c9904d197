// A friendly duel from the friend popup, end to end: the friend's stored
// player data start a stored-team battle at the embedded server, the
// battle screen plays it on automatic play, the leave report says it was a
// friendly duel, and the player is back on the hub.
#include <memory>

#include "Battle/Role.h"
#include "ChatTest.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CommonUI/ChatFriendMsg.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/base/Random.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Plays one friendly duel through the real client and the embedded server, with only the web
// answers canned. A tap on the popup's duel button leads to three server requests, the battle
// screen, automatic play and the leave report, and each stage is asserted before the next one
// depends on it. The fixture adds a lookup of the running battle screen and undoes the random seed
// after the test.
constexpr int kHeroData = 2;
// Bounds the wait for the leave report: a battle that never ends fails with its frame count
// instead of hanging the run.
constexpr int kFrameLimit = 120000;

class ChatDuelTest : public ChatTest {
protected:
    void TearDown() override {
        Random::reset();
        ChatTest::TearDown();
    }
    // Null while another kind of layer is running, which the wait for the battle screen relies on.
    BattleScene* battleScreen() const { return dynamic_cast<BattleScene*>(runningLayer()); }
};

TEST_F(ChatDuelTest, ADuelWithAFriendsStoredTeamIsPlayedAndReportedAsFriendly) {
    // A fixed seed makes the draws from Random the same on each run; TearDown resets it for the
    // next test.
    Random::seed(5);
    Tutorial::setTutorialStep(91, true);
    m_role->import(GameRes::resFindRoleData(kHeroData));
    m_role->m_name = "Aldric";
    m_role->recover(-1);
    answer("updateFriend", "updateFriend.xml");
    answer("onCompete", "onCompete.xml");
    answer("leavePvP", "leavePvP-refused.xml");
    openPanel();
    tapMenu(2);
    frames(1);
    ChatSingle* brana = nullptr;
    for (const auto& row : rows())
        if (row->getPlayerName() == "Brana") brana = row.get();
    ASSERT_TRUE(brana);
    tap(brana->getBtnGetName());
    auto popups = childrenOf<ChatFriendMsg>(m_hub);
    ASSERT_EQ(popups.size(), 1u);

    auto local = std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork());
    ASSERT_TRUE(local);
    // Has to listen before the tap, or the requests that the duel raises would go by unrecorded.
    BusRecorder requests(
        [&](const EventCallback& e) { local->getServerLogic()->installRemoteEventHandle(e); },
        {REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId});
    tap(popups[0]->getBtnCompete());
    frames(1);
    EXPECT_TRUE(childrenOf<ChatFriendMsg>(m_hub).empty()) << "the popup closes";
    EXPECT_TRUE(logic()->isCompete());
    // The order is part of the check, and the fixed indices 1 and 2 below rely on it.
    ASSERT_EQ(idsOf(requests.seen),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(requests.seen[1].event);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->mode, 2);
    // The opponent travels as a whole role, so the three npc fields stay zero.
    EXPECT_EQ(create->npcRoleId, 0);
    EXPECT_EQ(create->npcPower, 0);
    EXPECT_EQ(create->npcLevel, 0);
    ASSERT_TRUE(create->opponentRole);
    EXPECT_EQ(create->opponentRole->m_name, "Brana");
    auto start = std::dynamic_pointer_cast<REQ_StartBattle>(requests.seen[2].event);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->stageId, 0);

    BattleScene* screen = nullptr;
    // Waits for both the screen and touch dispatch, since the tap on the automatic play button
    // needs the two. Finishing the texture loads before each step keeps slow loading from using up
    // the 600 frames.
    for (int frame = 0; frame < 600 && !(screen && TouchDispatcher::getInstance()->isDispatchEvents());
         ++frame) {
        TextureCache::getInstance()->waitForAsyncLoads();
        frames(1);
        screen = battleScreen();
    }
    ASSERT_TRUE(screen) << "the battle screen opened";
    tap(screen->getHostingButton());
    ASSERT_TRUE(logic()->getOwnRole()->m_autoPlay);
    int frame = 0;
    for (; frame < kFrameLimit && sentCount("leavePvP") == 0; ++frame) frames(1);
    ASSERT_EQ(sentCount("leavePvP"), 1) << "no leave report after " << frame << " frames";
    EXPECT_GT(frame, 600) << "both sides fought: the friend's team is a real one";
    std::string body = lastBody("leavePvP");
    EXPECT_EQ(field(body, "battleMod"), "2");
    EXPECT_EQ(field(body, "isCompete"), "1");
    frames(3);
    EXPECT_TRUE(dynamic_cast<MainScene*>(runningLayer())) << "back on the hub";
    EXPECT_FALSE(logic()->isCompete());
}

}  // namespace
