// The gem tab end to end: from the hub into the equipment screen, a gem
// crafted and dragged onto socket 1 against an HTTP server on 127.0.0.1
// reached through libcurl, then a campaign battle whose role, as it goes
// to the embedded server, carries the gem in part 1, socket 1.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/WidgetTest.h"
#include "Client/EquipmentScene/EquipmentGemReplace.h"
#include "Client/EquipmentScene/EquipmentGemSingle.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Model/Equipment.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

// The centre is worked out in the node's own coordinates and then turned into world ones, which is
// what the touch dispatcher is given.
Point middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

// The client's requests go through real sockets here, so answers arrive after an unknown number of
// frames. Tests therefore wait with settled or runUntil instead of running a fixed number of
// frames.
class GemTabLoopbackTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_hosts = std::make_unique<LoopbackHosts>();
        // The HTTP client and the screen's static state are shared by the whole process, so both
        // are reset before the test uses them.
        HttpClient::getInstance()->reset();
        EquipmentScene::reset();
        // The host has to exist before its address can be given to the client.
        ClientLogic::s_myDomain = m_hosts->host();
        DC()->setUserId("10001");
        Tutorial::setTutorialStep(100, true);
        m_role = std::make_shared<Role>();
        m_role->import(GameRes::resFindRoleData(1));
        m_role->m_party = 1;
        m_role->m_level = 20;
        m_role->m_money = 5000;
        m_role->m_glory = 300;
        m_role->m_items = std::make_shared<ItemManager>();
        m_role->m_items->addItem(5, 3);
        m_role->m_items->addItem(6, 1);
        // Each piece keeps its own open sockets, so the calculation runs for every piece; setting
        // the role's glory alone would not open them. With 300, sockets 1 to 3 are open.
        for (int part = 0; part < 3; ++part) {
            auto worn = std::make_shared<Equipment>();
            worn->m_part = part;
            worn->calcGemsUnlock(m_role->m_glory);
            m_role->changeEquipment(worn);
        }
        m_role->recover(-1);
        // The test keeps its own pointer to the role and reads the socketed gem from it later.
        DC()->setOwnRole(m_role);
        // The answers are in place before the hub is loaded, because its polls start with it.
        for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
            answer("velmora.asmx", method, "root-only.xml");
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            answer("velmora.asmx", method, "flag-1.xml");
        answer("velmora.asmx", "getUserEnegy", "getUserEnegy.xml");
        answer("ItemService.asmx", "composeItem", "composeItem.xml");
        answer("equipment.asmx", "replaceGem", "replaceGem-crafted.xml");
    }
    // The client is reset while the server still exists, so no request is left running against a
    // host that has gone.
    void TearDown() override {
        HttpClient::getInstance()->reset();
        m_hosts.reset();
        WidgetTest::TearDown();
    }
    // The path is put together as in "/equipment.asmx/replaceGem", the same form fieldsTo is asked
    // for later.
    void answer(const std::string& service, const std::string& method, const std::string& file) {
        m_hosts->answer("/" + service + "/" + method, WebClientTest::answer(file));
    }
    // Runs frames until the condition holds and gives up after ten seconds with false, so a lost
    // answer fails the test instead of hanging it. The condition is tested first, so one that
    // already holds costs no frame. The short sleep leaves time for the server to answer.
    template <class Condition>
    bool runUntil(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            TextureCache::getInstance()->waitForAsyncLoads();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // With nothing pending this returns at once, so it belongs after the step that sends the
    // request. It says nothing about what the screen has done with the answer, which is why some
    // steps wait for a popup as well.
    bool settled() {
        return runUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
    }
    // Looks only at the first child of the running scene. The result is null without a scene,
    // without children or when another kind of screen is there, so it also serves to ask which
    // screen is running.
    template <class T>
    static T* running() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren()[0]) : nullptr;
    }
    static void dragBetween(Node* from, Node* to) {
        // Both ends are fixed before the finger goes down, so a node that moves with the drag
        // cannot shift the target.
        Point start = middleOf(from);
        Point end = middleOf(to);
        TouchDispatcher* touches = TouchDispatcher::getInstance();
        touches->touchBegan(0, start);
        // Dividing by 20.0f keeps the fraction: step 5 is a quarter of the way. An integer
        // division would stay at the start until the last step.
        for (int i = 1; i <= 20; ++i) touches->touchMoved(0, start + (end - start) * (i / 20.0f));
        touches->touchEnded(0, end);
    }

    std::unique_ptr<LoopbackHosts> m_hosts;
    std::shared_ptr<Role> m_role;
};

TEST_F(GemTabLoopbackTest, ACraftedGemDraggedIntoSocketOneGoesIntoTheNextBattle) {
    MainScene* hub = MainScene::Load();
    ASSERT_TRUE(hub);
    showScreen(hub);
    ASSERT_TRUE(settled()) << "the hub's polls answered";
    // The first tap may go to the hub's own popup; a second one while the
    // screen is open does nothing.
    tap(hub->getButton("btnEquipmentView"));
    tap(hub->getButton("btnEquipmentView"));
    frames(1);
    auto* screen = running<EquipmentScene>();
    ASSERT_TRUE(screen);

    tap(screen->getMenuItem(EquipmentScene::kCraftingTab));
    ASSERT_EQ(screen->getCraftingGem(), 1001);
    tap(screen->getButton("btnGemCrt"));
    ASSERT_TRUE(settled());
    // The request being done is not enough; the popup is waited for separately.
    ASSERT_TRUE(runUntil([&] { return screen->getGemTips() != nullptr; })) << "the new gem's tips";
    EXPECT_EQ(screen->getGemTips()->getGemGUID(), "new-1");
    tap(screen->getGemTips()->getCloseButton());
    ASSERT_FALSE(screen->getGemTips());

    tap(screen->getMenuItem(EquipmentScene::kGemTab));
    // The bag began with only items 5 and 6, which the gem list leaves out, so the crafted gem is
    // on the first tile.
    ASSERT_EQ(screen->getGemTile(1)->getGemGUID(), "new-1");
    // The screen still shows part 1, so the drop means part 1, socket 1, as the request below
    // confirms.
    dragBetween(screen->getGemTile(1), screen->getSocket(1));
    EquipmentGemReplace* popup = screen->getReplacePopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getName(1)->getString(), "Might");
    EXPECT_EQ(popup->getAmount(1)->getString(), "4/10(+4)");
    tap(popup->getConfirmButton());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(runUntil([&] { return screen->getReplacePopup() == nullptr; }));
    ASSERT_TRUE(m_role->m_equipment[1]->getGem(1));
    EXPECT_EQ(screen->getSlotGemGUID(1), "new-1");
    // The full list of requests is compared, so crafting twice or sending another field would
    // fail.
    EXPECT_EQ(m_hosts->fieldsTo("/ItemService.asmx/composeItem"),
              (std::vector<Fields>{{{"uid", "10001"}, {"itemID", "1001"}}}));
    EXPECT_EQ(
        m_hosts->fieldsTo("/equipment.asmx/replaceGem"),
        (std::vector<Fields>{
            {{"uid", "10001"}, {"part", "1"}, {"slot", "1"}, {"gemid", "1001"}, {"gemGUID", "new-1"}}}));

    TouchDispatcher::getInstance()->tap(Point(920, 600));
    // The same hub object must come back, not a new one.
    ASSERT_TRUE(runUntil([&] { return running<MainScene>() == hub; }));

    auto local = std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork());
    ASSERT_TRUE(local);
    // The recorder is installed before the battle begins, or the role's request would pass unseen.
    BusRecorder requests(
        [&](const EventCallback& c) { local->getServerLogic()->installRemoteEventHandle(c); },
        {REQ_SelectRole::s_eventId});
    DC()->m_difficulty = 1;
    DC()->m_scene = 2;
    DC()->m_level = 5;
    // A reference, so the values below go into the scene's own record, which the battle start can
    // read.
    StepEvent& step = DC()->getSceneRecord().m_stepEvent;
    step.m_type = 1;
    step.m_id = 1101;
    step.m_level = 5;
    step.m_power = 5;
    DC()->schBattleBegin(0, 0);
    ASSERT_EQ(requests.seen.size(), 1u);
    auto sent = std::dynamic_pointer_cast<REQ_SelectRole>(requests.seen[0].event);
    ASSERT_TRUE(sent && sent->role);
    // The count is checked first because the index operator on the next line would insert an empty
    // piece for a missing part.
    ASSERT_TRUE(sent->role->m_equipment.count(1));
    std::shared_ptr<Item> socketed = sent->role->m_equipment[1]->getGem(1);
    ASSERT_TRUE(socketed) << "the gem travels with the role";
    EXPECT_EQ(socketed->m_GUID, "new-1");
    // Effect 1 with 4 is the "Might" and "(+4)" that the popup showed before the gem was
    // confirmed.
    EXPECT_EQ(socketed->m_gemEffects, (std::map<int, int>{{1, 4}}));
}

}  // namespace
