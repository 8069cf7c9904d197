// Creating the character and where the player goes once the player data
// has arrived again: the road into the first opening level under the
// creation's overlay, the hub or the pre-battle screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/MainScene/MainScene.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "RoleClassFixture.h"
#include "Server/ServerLogic.h"

namespace {

// Adds a recorder of battle requests to the role class fixture. The ids are gathered in the order
// in which they reach the local server, so a test can tell whether a battle was started, how, and
// on which stage.
class RoleCreationTest : public RoleClassFixture {
protected:
    RoleCreationTest() {
        auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork());
        // EXPECT is used because googletest's fatal assertions cannot stand in a constructor.
        EXPECT_TRUE(local);
        for (unsigned short id :
             {REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId})
            local->getServerLogic()->installRemoteEventHandle(
                EventCallback(id, EventHandler(this, &RoleCreationTest::onBattleRequest)));
    }

    void onBattleRequest(GameEvent* event) {
        m_battle.push_back(event->getEventId());
        // The stage comes from the start request alone; until one arrives m_stage stays at -1,
        // which tells "no battle started" from any real stage.
        if (auto* start = dynamic_cast<REQ_StartBattle*>(event)) m_stage = start->stageId;
    }

    // The screen ready for input, a name typed, the class tapped, create
    // tapped and the answer arrived.
    CreateRoleScene* create(const char* answer, const std::string& name = "Aster", int cls = 3) {
        CreateRoleScene* screen = showCreationReady();
        answerGame("createRole", canned(answer));
        screen->getNameField()->setText(name);
        tap(screen->getClassItem(cls));
        tap(screen->getCreateButton());
        frames(1);
        return screen;
    }
    // Creation answered 0, at this tutorial step and map id: the overlay
    // waits for the player data.
    // The reloads of the player data stay unanswered (their failures would
    // close the overlay); the test raises their events.
    CreateRoleScene* created(int step, int mapId) {
        CreateRoleScene* screen = showCreationReady();
        answerGame("createRole", canned("createRole.xml"));
        // Answers are held from before the tap, so that createRole's can be let through by itself.
        // The frame after it lets the screen act on that answer and ask for the player data, whose
        // answers are still held. Holding ends before the test goes on, so later requests such as
        // userEnterMap are answered as usual.
        web().holdAnswers(true);
        tap(screen->getCreateButton());
        EXPECT_TRUE(releaseRequest(gameUrl("createRole")));
        frames(1);
        web().holdAnswers(false);
        EXPECT_TRUE(overlayOpen());
        // Step and map id are set before the data events are raised, since the routing chooses its
        // destination from them once both are in.
        Tutorial::setTutorialStep(step, true);
        logic().getSceneRecord().m_mapId = mapId;
        // Leaves the creation and its reloads out of sent(), which then lists only what the
        // routing asks for.
        markSent();
        return screen;
    }
    // Raises both events back to back in the chosen order, with no frame in between.
    void arrive(bool roleFirst) {
        if (roleFirst) logic().notify(EV_ReceiveRoleData::create());
        logic().notify(EV_ReceiveSceneData::create());
        if (!roleFirst) logic().notify(EV_ReceiveRoleData::create());
    }

    // Raises just one of the two events, so that a test can step frames while the other is still
    // due; calling it again with the opposite value completes the pair.
    void notifyFirst(bool role) {
        if (role) {
            logic().notify(EV_ReceiveRoleData::create());
        } else {
            logic().notify(EV_ReceiveSceneData::create());
        }
    }

    std::vector<unsigned short> m_battle;
    int m_stage = -1;
};

TEST_F(RoleCreationTest, CreateSendsTheTypedNameEncodedAndTheSelectedClass) {
    // The refusal keeps the list of requests to one, as a successful creation would go on to ask
    // for the player data. In the name, & becomes %26, the space +, = %3D and % %25, and the two
    // UTF-8 bytes of the accented letter become %C3%A9.
    create("createRole-name-taken.xml", "a&b =%\xC3\xA9", 3);
    ASSERT_EQ(sent(), std::vector<std::string>{gameUrl("createRole")});
    EXPECT_EQ(lastBody(gameUrl("createRole")), "uid=10001&name=a%26b+%3D%25%C3%A9&_class=3");
}

TEST_F(RoleCreationTest, AnsweredZeroTheOverlayWaitsForTheReloadedPlayerData) {
    CreateRoleScene* screen = create("createRole.xml");
    EXPECT_EQ(runningScreen<CreateRoleScene>(), screen);
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), screen);
    // The matching ticket shows that this is the overlay the client logic is waiting on, and its
    // parent that it belongs to this screen.
    EXPECT_EQ(Transferring::getTransferring()->getTicket(), logic().getLoadingTicket());
    EXPECT_EQ(sentCount(gameUrl("getUserData")), 1u);
    EXPECT_EQ(sentCount(gameUrl("getSceneRecord")), 1u);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(RoleCreationTest, RefusedCreationsShowTheirMessageOnTheScreen) {
    const struct {
        int code;
        const char* message;
    } rows[] = {
        {1, "CreateRoleError1"}, {2, "CreateRoleError2"}, {3, "CreateRoleError3"}, {4, "InvalidInputName"}};
    for (const auto& row : rows) {
        // A new back end for each row, so no answer or request of the row before is left over.
        web() = engine::ScriptedHttpBackend();
        web().addAnswer(gameUrl("createRole"), "<int>" + std::to_string(row.code) + "</int>");
        CreateRoleScene* screen = showCreationReady();
        tap(screen->getCreateButton());
        frames(1);
        EXPECT_EQ(boxTexts(screen), std::vector<std::string>{ui(row.message)}) << row.code;
        EXPECT_FALSE(overlayOpen()) << row.code;
        EXPECT_EQ(runningScreen<CreateRoleScene>(), screen) << "tries again";
    }
}

TEST_F(RoleCreationTest, MapZeroAtStepTwentyTakesTheRoadUnderTheCreationsOverlay) {
    answerGame("userEnterMap", canned("userEnterMap.xml"));
    answerGame("userMove", canned("userMove.xml"));
    created(CreateRoleScene::kRoadStep, 0);
    // Noted before the events are raised, so that the creation's overlay can later be told from
    // one opened by the battle.
    int ticket = logic().getLoadingTicket();
    // The second event sends userEnterMap at once. Its answer is handled in the next frame, which
    // sets the step total and sends userMove, and the frame after that handles the step's answer
    // and starts the battle. The checks between the frames depend on this pace.
    arrive(true);
    ASSERT_EQ(sent(), std::vector<std::string>{gameUrl("userEnterMap")});
    EXPECT_EQ(lastBody(gameUrl("userEnterMap")), "uid=10001&diff=1&mapid=10101");
    frames(1);
    EXPECT_EQ(logic().getSceneRecord().m_totalStep, 5);
    EXPECT_EQ(logic().m_level, 1);
    ASSERT_EQ(sent(), (std::vector<std::string>{gameUrl("userEnterMap"), gameUrl("userMove")}));
    ASSERT_TRUE(overlayOpen()) << "the creation's overlay stays over the map entry";
    EXPECT_EQ(Transferring::getTransferring()->getTicket(), ticket) << "and no other opened";
    frames(1);
    EXPECT_TRUE(!overlayOpen() || Transferring::getTransferring()->getTicket() != ticket)
        << "the step's answer closes it; the battle's loading may open its own";
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(m_battle, (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                     REQ_StartBattle::s_eventId}));
    EXPECT_EQ(m_stage, CreateRoleScene::kFirstLevel);
}

TEST_F(RoleCreationTest, TheRoutingWaitsForBothEventsInEitherOrderAndRunsOnce) {
    for (bool roleFirst : {true, false}) {
        SCOPED_TRACE(roleFirst ? "role data first" : "scene data first");
        // Step 21 with map 0 leads to the hub, so the arrival of MainScene marks the moment the
        // routing ran.
        CreateRoleScene* screen = created(21, 0);
        notifyFirst(roleFirst);
        frames(1);
        EXPECT_EQ(runningScreen<CreateRoleScene>(), screen) << "still waiting";
        EXPECT_TRUE(overlayOpen());
        notifyFirst(!roleFirst);
        frames(1);
        EXPECT_TRUE(runningScreen<MainScene>());
        EXPECT_FALSE(overlayOpen());
        // Both events once more, after the routing has run: they must not set off the road.
        arrive(true);
        EXPECT_EQ(sentCount(gameUrl("userEnterMap")), 0u) << "no road";
        // Plays the fade to its end, so that the next round does not begin in the middle of a
        // scene change.
        finishFade();
    }
}

// A map id splits into difficulty, scene and stage, the last two with two digits each: 20305 is 2,
// 03, 05 and 103100 is 10, 31, 00. A map id other than 0 decides by itself, as 20305 leads to the
// pre-battle screen even at step 20, where map 0 would take the road.
TEST_F(RoleCreationTest, TheMapIdAndTutorialStepChooseTheDestination) {
    const struct {
        int step, mapId;
        bool level;
        int difficulty, scene, stage;
    } rows[] = {
        {21, 0, false, 1, 1, 1},
        {41, 0, false, 1, 1, 1},
        {20, 20305, true, 2, 3, 5},
        {41, 20305, true, 2, 3, 5},
        // The event map id too leads to the pre-battle screen.
        {41, 103100, true, 10, 31, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.step) + " " + std::to_string(row.mapId));
        // Reset for each row, so that values left by the row before cannot pass for this row's
        // result, and so that a hub row can show it changed nothing.
        logic().m_difficulty = logic().m_scene = logic().m_level = 1;
        created(row.step, row.mapId);
        arrive(false);
        frames(1);
        EXPECT_EQ(sentCount(gameUrl("userEnterMap")), 0u) << "no road";
        EXPECT_FALSE(overlayOpen());
        if (row.level) {
            EXPECT_TRUE(runningScreen<LevelScene>());
        } else {
            EXPECT_TRUE(runningScreen<MainScene>());
        }
        EXPECT_EQ(logic().m_difficulty, row.difficulty);
        EXPECT_EQ(logic().m_scene, row.scene);
        EXPECT_EQ(logic().m_level, row.level ? row.stage : 1);
        // The tolerance is one and a half frames at 60 a second, as the fade can only be measured
        // in whole frames.
        EXPECT_NEAR(finishFade(), TutorialRoad::kFadeToScreen, 1.5 / 60);
    }
}

// Each row breaks the road at a later point: no answer to the map entry, an entry refused with 0,
// a step whose answer has another root, and a step without a fight. A null file name leaves that
// request without an answer, and an empty message means that no box may open.
TEST_F(RoleCreationTest, TheRoadsDeadEndsCloseTheOverlayAndLeadToTheHub) {
    const struct {
        const char* name;
        const char* enterMap;
        const char* move;
        const char* message;
    } rows[] = {
        {"map entry failed", nullptr, nullptr, "TransferringError1"},
        {"map entry 0", "userEnterMap-zero.xml", nullptr, "EnterMapError"},
        {"step without event", "userEnterMap.xml", "userMove-other-root.xml", "TaskDoneError-1"},
        {"step no fight", "userEnterMap.xml", "userMove-no-fight.xml", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        web() = engine::ScriptedHttpBackend();
        // The new back end has lost the hub's answers too; without them the hub could open boxes
        // of its own and spoil the check of the texts.
        answerHub();
        if (row.enterMap) answerGame("userEnterMap", canned(row.enterMap));
        if (row.move) answerGame("userMove", canned(row.move));
        created(CreateRoleScene::kRoadStep, 0);
        arrive(true);
        // One frame for the answer to the map entry, one for the step's, and one to spare for the
        // change to the hub.
        frames(3);
        ASSERT_TRUE(runningScreen<MainScene>());
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(boxTexts(),
                  row.message[0] ? std::vector<std::string>{ui(row.message)} : std::vector<std::string>{});
        // The hub alone is not enough: no battle request may have reached the local server on the
        // way. The list is never cleared, so this covers the earlier rows as well.
        EXPECT_TRUE(m_battle.empty());
        finishFade();
    }
}

}  // namespace
