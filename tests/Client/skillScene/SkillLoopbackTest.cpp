// From the hub's skill button to a campaign battle, with the game server an
// HTTP server on 127.0.0.1 reached through libcurl and the battle run by the
// embedded server: the skill learnt and equipped on the screen is the one
// the hero takes into the battle.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/WidgetTest.h"
#include "Client/MainScene/MainScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

// Follows one skill, 202, from the hub through learning, equipping and closing the screen into a
// battle, checking it at each hand-over. Requests travel over real HTTP, so an answer is
// registered before the tap that needs it, and the test then waits with settled() or runUntil()
// instead of trusting a fixed number of frames. Touches are aimed at a node's centre, worked out
// here from its size and converted to world coordinates.
Point middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

class SkillLoopbackTest : public WidgetTest {
protected:
    // The host must exist before its address can become the client's domain. The role starts at
    // red 5 with 10 points, so five added levels make 10. The client holds this same role object,
    // so tests read results from m_role.
    void SetUp() override {
        WidgetTest::SetUp();
        m_hosts = std::make_unique<LoopbackHosts>();
        HttpClient::getInstance()->reset();

        ClientLogic::s_myDomain = m_hosts->host();
        DC()->setUserId("10001");
        Tutorial::setTutorialStep(91, true);
        m_role = std::make_shared<Role>();
        m_role->import(GameRes::resFindRoleData(1));
        m_role->m_party = 2;
        m_role->m_level = 20;
        m_role->m_mag_r = 5;
        m_role->m_skillPoint = 10;
        m_role->m_items = std::make_shared<ItemManager>();
        m_role->recover(-1);
        DC()->setOwnRole(m_role);
        // The hub's polls find nothing to mark.
        for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
            answer(method, "root-only.xml");
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            answer(method, "flag-1.xml");
        answer("getUserEnegy", "getUserEnegy.xml");
    }
    // The HTTP client is reset before the host it talks to is destroyed, and the base fixture goes
    // last.
    void TearDown() override {
        HttpClient::getInstance()->reset();
        m_hosts.reset();
        WidgetTest::TearDown();
    }

    // Tests name a bare method; the path in front of it is added here and in received(), and the
    // two must match.
    void answer(const std::string& method, const std::string& file) {
        m_hosts->answer("/velmora.asmx/" + method, WebClientTest::answer(file));
    }
    std::vector<Fields> received(const std::string& method) {
        return m_hosts->fieldsTo("/velmora.asmx/" + method);
    }
    // Frames until the condition holds; at most 10 s.
    template <class Condition>
    bool runUntil(Condition condition) {
        // Answers arrive in real time, so the loop sleeps 1 ms per turn to give them a chance. The
        // steady clock keeps the limit right if the system time changes. On a timeout the false
        // result lets the caller's ASSERT stop the test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            TextureCache::getInstance()->waitForAsyncLoads();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The answers of what was sent so far have arrived: no request is left.
    bool settled() {
        return runUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
    }
    template <class T>
    static T* running() {
        Scene* scene = Director::getInstance()->getRunningScene();
        // The screen is taken to be the scene's first child. The result is null when no scene
        // runs, when it has no children, or when that child is of another type, so this also tells
        // which screen is up.
        return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren()[0]) : nullptr;
    }
    void dragBetween(Node* from, Node* to) {
        Point start = middleOf(from);
        Point end = middleOf(to);
        TouchDispatcher* touches = TouchDispatcher::getInstance();
        touches->touchBegan(0, start);
        // The 20 moves cover equal parts of the way, from 0.05 of it up to 1, so the picture has
        // already reached the target when the finger lifts.
        for (int i = 1; i <= 20; ++i) touches->touchMoved(0, start + (end - start) * (i / 20.0f));
        touches->touchEnded(0, end);
    }

    std::unique_ptr<LoopbackHosts> m_hosts;
    std::shared_ptr<Role> m_role;
};

TEST_F(SkillLoopbackTest, ASkillLearntAndDraggedOntoASlotIsCastInTheNextBattle) {
    MainScene* hub = MainScene::Load();
    ASSERT_TRUE(hub);
    showScreen(hub);
    ASSERT_TRUE(settled()) << "the hub's polls answered";

    // Tapped twice before a frame runs. The second tap must not stack another skill screen, so the
    // count is the hub plus one.
    tap(hub->getButton("btnSkillView"));
    tap(hub->getButton("btnSkillView"));
    frames(1);
    auto* skills = running<SkillScene>();
    ASSERT_TRUE(skills);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "one screen over the hub";

    for (int i = 0; i < 5; ++i) tap(skills->getButton("btnAdd"));
    EXPECT_EQ(skills->getMagicValue(0), 10);
    answer("learnMagic", "learnMagic-red-10.xml");
    tap(skills->getButton("btnLearn"));
    ASSERT_TRUE(settled());
    // A finished request need not mean that the screen has handled the answer, so the end of the
    // overlay is waited for separately.
    ASSERT_TRUE(runUntil([] { return !Transferring::getTransferring(); })) << "the answer closes the overlay";
    const Fields learnt = {{"uid", "10001"}, {"w", "0"}, {"r", "5"}, {"b", "0"}, {"g", "0"}, {"bk", "0"}};
    EXPECT_EQ(received("learnMagic"), std::vector<Fields>{learnt});
    EXPECT_EQ(m_role->m_mag_r, 10);
    EXPECT_EQ(m_role->m_skillPoint, 4);

    answer("euipSkill", "euipSkill.xml");
    dragBetween(skills->getTierTile(2), skills->getSlotPicture(1));
    ASSERT_TRUE(settled());
    const Fields equipped = {{"uid", "10001"}, {"skillId", "202"}, {"slot", "1"}};
    EXPECT_EQ(received("euipSkill"), std::vector<Fields>{equipped});
    // m_skills is indexed by slot number, so slot 1 is element 1, not 0.
    ASSERT_TRUE(m_role->m_skills[1]);
    EXPECT_EQ(m_role->m_skills[1]->m_id, 202) << "kept once the server agreed";

    tap(skills->getButton("skillBtnOnClose"));
    frames(1);
    EXPECT_EQ(running<MainScene>(), hub);

    // A campaign battle as the pre-battle screen starts it.
    auto local = std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork());
    ASSERT_TRUE(local);
    // Set up before the battle is asked for, so that the request is caught on its way to the
    // embedded server.
    BusRecorder requests(
        [&](const EventCallback& c) { local->getServerLogic()->installRemoteEventHandle(c); },
        {REQ_SelectRole::s_eventId});
    DC()->m_difficulty = 1;
    DC()->m_scene = 2;
    DC()->m_level = 5;
    // A reference, so the lines below fill in the scene record itself and not a copy.
    StepEvent& step = DC()->getSceneRecord().m_stepEvent;
    step.m_type = 1;
    step.m_id = 1101;
    step.m_level = 5;
    step.m_power = 5;
    DC()->schBattleBegin(0, 0);
    ASSERT_EQ(requests.seen.size(), 1u);
    auto sent = std::dynamic_pointer_cast<REQ_SelectRole>(requests.seen[0].event);
    ASSERT_TRUE(sent && sent->role);
    ASSERT_TRUE(sent->role->m_skills[1]);
    EXPECT_EQ(sent->role->m_skills[1]->m_id, 202) << "the role as it travels to the server";

    ASSERT_TRUE(runUntil([&] { return running<BattleScene>() != nullptr; }));
    BattleScene* battle = running<BattleScene>();
    bool shown = false;
    // The hero's side is not assumed, so the first button on both sides is looked at. A button may
    // be missing, hidden or without a skill, which is checked before the id is read, and an
    // earlier hit is kept.
    for (int side = 0; side < 2; ++side) {
        SkillButton* button = battle->getSkillButton(side, 0);
        shown =
            shown || (button && button->isVisible() && button->getSkill() && button->getSkill()->m_id == 202);
    }
    EXPECT_TRUE(shown) << "on the hero's first skill button";
}

}  // namespace
