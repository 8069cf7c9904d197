/*
 * Checks the walk over a scene map at three levels: requests sent through a server that holds just
 * the scene server, SceneData moved directly, and a single MonsterBlock activated by hand. In the
 * server tests a player enters and selects a role first, because the scene hangs on that role;
 * entering the scene creates the map, and moves then lead to battle requests. Answers to the
 * client land in the recording network, while battle requests are caught on the remote bus, so no
 * battle is played.
 */
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Model/EventOperator.h"
#include "Model/Events/Events.h"
#include "Model/MemoryFactory.h"
#include "Model/Scene/MonsterBlock.h"
#include "Model/SceneData.h"
#include "Server/Player.h"
#include "Server/SceneSvr.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"

namespace {

// A server with the scene server alone; the battle requests it makes are
// recorded on the remote bus in place of a battle server.
class SceneSvrTest : public ::testing::Test {
protected:
    SceneSvrTest()
        : server({[] { return std::make_shared<SceneSvr>(); }}),
          battles([this](const EventCallback& c) { server.installRemoteEventHandle(c); },
                  {REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId}) {
        server.init(&network);
        server.playerEnter(1);
        auto select = REQ_SelectRole::create();
        select->pid = 1;
        select->role = std::make_shared<Role>();
        server.receiveClientEvent(select.get());
        // The test shares the role object with the server, so it can read m_scene directly after a
        // request.
        role = select->role;
        // Drops the messages of entering and selecting, so the tests count just their own.
        network.sent.clear();
    }

    void request(const std::shared_ptr<GameEvent>& event, int pid = 1) {
        // The pid names the sender, as the transport is bypassed here.
        event->pid = pid;
        server.receiveClientEvent(event.get());
    }

    RecordingNetWork network;
    ServerLogic server;
    BusRecorder battles;
    std::shared_ptr<Role> role;
};

TEST_F(SceneSvrTest, EnterSceneGivesTheRoleAWalkMapAndAnswersThroughTheRole) {
    request(REQ_EnterScene::create());

    ASSERT_NE(role->m_scene, nullptr);
    // Block 0 is where the walk begins, which leaves ten blocks to step onto.
    EXPECT_EQ(role->m_scene->m_blocks.size(), 11u);
    ASSERT_EQ(network.sent.size(), 1u);
    EXPECT_EQ(network.sent[0].id(), RSP_EnterScene::s_eventId);
    EXPECT_EQ(network.sent[0].to, 1);
    // The recording network keeps the event itself, so this compares the very scene object and not
    // a copy.
    EXPECT_EQ(std::static_pointer_cast<RSP_EnterScene>(network.sent[0].event)->scene, role->m_scene);
}

TEST_F(SceneSvrTest, TenStepsStartTenBattlesAgainstMonster101AndTheEleventhNothing) {
    request(REQ_EnterScene::create());
    for (int step = 0; step < 11; ++step) request(REQ_SceneMove::create());

    ASSERT_EQ(battles.seen.size(), 20u);
    // A step leaves two entries, create and then start: entries 6 and 7 belong to step 3. Ten
    // steps make 20, and the eleventh move, made from block 10, adds none.
    for (size_t i = 0; i < battles.seen.size(); i += 2) {
        auto create = std::static_pointer_cast<REQ_CreateBattle>(battles.seen[i].event);
        ASSERT_EQ(create->getEventId(), REQ_CreateBattle::s_eventId) << "step " << i / 2;
        EXPECT_EQ(create->pid, 1);
        EXPECT_EQ(create->npcRoleId, 101);
        EXPECT_EQ(create->mode, 0);
        EXPECT_EQ(create->opponentRole, nullptr);
        EXPECT_EQ(battles.seen[i + 1].id(), REQ_StartBattle::s_eventId) << "step " << i / 2;
        EXPECT_EQ(battles.seen[i + 1].pid, 1);
    }
    EXPECT_EQ(role->m_scene->m_currentBlock, 10);
}

// Player 1 has a role but no scene yet; player 2 never entered the server. Neither case may answer
// or start a battle.
TEST_F(SceneSvrTest, MoveBeforeEnterSceneOrWithoutRoleChangesNothing) {
    request(REQ_SceneMove::create());
    request(REQ_EnterScene::create(), 2);
    request(REQ_SceneMove::create(), 2);

    EXPECT_EQ(role->m_scene, nullptr);
    EXPECT_TRUE(battles.seen.empty());
    EXPECT_TRUE(network.sent.empty());
}

TEST_F(SceneSvrTest, EnterSceneAgainStartsTheWalkFromTheBeginning) {
    request(REQ_EnterScene::create());
    request(REQ_SceneMove::create());
    // Holding the old scene keeps its memory in use, so the new one can't get the same address and
    // pass for it.
    auto first = role->m_scene;
    request(REQ_EnterScene::create());
    EXPECT_NE(role->m_scene, first);
    EXPECT_EQ(role->m_scene->m_currentBlock, 0);
}

TEST(SceneData, OnlyTheFirstIntTravels) {
    auto answer = RSP_EnterScene::create();
    answer->scene = std::make_shared<SceneData>();
    EventOperator bus;
    answer->scene->init(&bus);
    answer->scene->m_first = 7;
    answer->scene->m_name = "walk";
    // Moves the current block off 0, so the 0 found in the copy shows that the position stayed
    // behind, like the name and the bus.
    answer->scene->move(nullptr, kLinkForward);

    auto copy = std::static_pointer_cast<RSP_EnterScene>(MemoryFactory::copyEvent(answer));
    ASSERT_NE(copy->scene, nullptr);
    EXPECT_EQ(copy->scene->m_first, 7);
    EXPECT_TRUE(copy->scene->m_blocks.empty());
    EXPECT_EQ(copy->scene->m_currentBlock, 0);
    EXPECT_EQ(copy->scene->m_name, "");
    EXPECT_EQ(copy->scene->m_bus, nullptr);
}

TEST(SceneData, MovesFollowLinksAndStopAtTheEnds) {
    EventOperator bus;
    SceneData scene;
    scene.init(&bus);
    struct Step {
        LinkDir direction;
        int expected;
    };
    // The steps build on one another: back from 0 stays at 0, two moves forward reach 2, and one
    // back gives 1.
    const Step steps[] = {{kLinkBack, 0}, {kLinkForward, 1}, {kLinkForward, 2}, {kLinkBack, 1}};
    for (const auto& step : steps) {
        scene.move(nullptr, step.direction);
        EXPECT_EQ(scene.m_currentBlock, step.expected) << "direction " << step.direction;
    }
    // Starting from block 1, nine of the 20 moves reach block 10 and the other eleven leave it
    // there.
    for (int i = 0; i < 20; ++i) scene.move(nullptr, kLinkForward);
    EXPECT_EQ(scene.m_currentBlock, 10);
    scene.m_currentBlock = 42;
    scene.move(nullptr, kLinkForward);
    EXPECT_EQ(scene.m_currentBlock, 42) << "a current block outside the map goes nowhere";
}

TEST(MonsterBlock, PostsTheBattleForTheRolesPlayerAndNothingForAnUncontrolledRole) {
    EventOperator bus;
    BusRecorder starts([&](const EventCallback& c) { bus.install(c); }, {SEV_StartPveBattle::s_eventId});
    ServerLogic server(std::vector<ServerLogic::SubSystemFactory>{});
    Player player(&server, 6);
    Role role;
    MonsterBlock block(3, 205);

    // No player controls the role yet, so this call must post nothing; the one event expected
    // below comes from the second call.
    block.active(&role, &bus);
    role.setControl(&player);
    block.active(&role, &bus);
    role.setControl(nullptr);

    ASSERT_EQ(starts.seen.size(), 1u);
    EXPECT_EQ(starts.seen[0].pid, 6);
    EXPECT_EQ(std::static_pointer_cast<SEV_StartPveBattle>(starts.seen[0].event)->monsterId, 205);
}

}  // namespace
