// The bag against a game server on 127.0.0.1, through libcurl: opened by
// the hub's bag button handler, three places bought from page 2, a box opened and
// its presentation tapped through, and the ore it gave taken to the level
// that drops it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LaunchedApp.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ScreenScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

// The file name is appended directly to the folder, so VELMORA_ANSWERS has to end with a
// separator. A file that cannot be opened yields an empty string and no error, which then shows up
// as a failing expectation later in the test.
std::string canned(const std::string& file) {
    std::ifstream in(std::string(VELMORA_ANSWERS) + file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The game server on one loopback port: answers by path, and the bodies it
// was sent, by path.
class GameHost {
public:
    GameHost() {
        // One worker handles the requests one after another, so the bodies are recorded in the
        // order they are handled.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(1); };
        m_server.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on the server's thread while the test sets answers and reads bodies
            // on its own, so both maps are touched under the mutex.
            std::lock_guard<std::mutex> lock(m_mutex);
            // The body is recorded before the answer is looked up, so a request that ends in a 404
            // can still be checked.
            m_bodies[request.path].push_back(request.body);
            auto found = m_answers.find(request.path);
            if (found == m_answers.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "text/xml; charset=utf-8");
        });
        // Binding comes before the thread starts, so the port is known by the time host() is
        // called. The wait below keeps the constructor from returning before the server is
        // running.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~GameHost() {
        // Stopping makes the listening call return, which lets the join finish. A thread still
        // joinable when destroyed would end the program.
        m_server.stop();
        m_thread.join();
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    void answer(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path] = body;
    }
    // Returns a copy, so the caller can compare it after the lock is released. An unknown path
    // gets an empty entry and gives an empty list.
    std::vector<std::string> bodiesOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bodies[path];
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_bodies;
    std::map<std::string, std::string> m_answers;
};

// Taps the middle of the node, converted from its own space to the world's, then runs one frame. A
// failed assertion leaves this helper alone, not the calling test.
void tap(engine::Node* node) {
    ASSERT_TRUE(node);
    const engine::Size& size = node->getContentSize();
    engine::TouchDispatcher::getInstance()->tap(
        node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
    LaunchedApp::frames(1);
}

// Frames until the condition holds; at most 20 s.
template <class Condition>
bool runUntil(Condition condition) {
    // The condition is tested before the first frame, so one that already holds costs nothing. The
    // short sleep gives the server's thread and the transfer real time to progress, which frames
    // alone would not.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        LaunchedApp::frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The screen is taken to be the first child of the running scene. The result is null for no scene,
// an empty one or a screen of another type, so callers can poll it until the wanted screen
// appears.
template <class T>
T* runningScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() > 0 ? dynamic_cast<T*>(running->getChildren()[0]) : nullptr;
}

// Builds a launched client, a local server and a hero, then puts the hub on screen. The domain and
// the answers to the hub's polls are set before the hub is loaded, so its first requests already
// find them.
class BagEndToEndTest : public ::testing::Test {
protected:
    BagEndToEndTest() {
        engine::HttpClient::getInstance()->reset();
        ClientLogic::s_myDomain = m_host.host();
        std::shared_ptr<ClientLogic> logic = m_launched.logic();
        logic->setUserId("u9");
        m_hero = std::make_shared<Role>();
        m_hero->import(GameRes::resFindRoleData(1));
        m_hero->m_party = 1;
        m_hero->m_money = 1000;
        m_hero->m_diamond = 200;
        m_hero->m_items = std::make_shared<ItemManager>();
        m_hero->m_items->addItem(10, 1);
        m_hero->m_items->addItem(11, 2);
        logic->setOwnRole(m_hero);
        // Stands for no level cleared, which leaves 10101 as the one open level for the last part
        // of the test.
        logic->getSceneRecord().m_normalFinished = -1;
        // The hub's polls find nothing to mark.
        for (const char* poll : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
            m_host.answer(std::string("/velmora.asmx/") + poll, canned("root-only.xml"));
        for (const char* poll : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            m_host.answer(std::string("/velmora.asmx/") + poll, canned("flag-1.xml"));
        m_host.answer("/velmora.asmx/getUserEnegy", canned("getUserEnegy.xml"));
        // Past the tutorial: every hub button shows.
        Tutorial::setTutorialStep(91, true);
        m_hub = MainScene::Load();
        engine::Director::getInstance()->replaceScene(screenScene(m_hub));
        LaunchedApp::frames(1);
    }
    ~BagEndToEndTest() override {
        // The client is reset here, while the server still runs, because members are destroyed
        // after this body.
        engine::HttpClient::getInstance()->reset();
        Transferring::reset();
    }

    LaunchedApp m_launched;
    // Declared after m_launched and so destroyed before it, which stops the server while the
    // launched app still exists.
    GameHost m_host;
    std::shared_ptr<Role> m_hero;
    MainScene* m_hub = nullptr;
};

TEST_F(BagEndToEndTest, BuyPlacesOpenABoxAndGoWhereItsOreDrops) {
    // The answer carries the state after the purchase: 200 - 30 = 170 diamonds, the gold unchanged
    // at 1000, and 23 places in total.
    m_host.answer("/ItemService.asmx/buySlot", R"(<BuySlotResult><result>0</result><gold>1000</gold>)"
                                               R"(<diamond>170</diamond><slot>23</slot></BuySlotResult>)");
    m_host.answer("/ItemService.asmx/openBox", canned("openBox.xml"));
    m_host.answer("/velmora.asmx/userLeaveMap", canned("userLeaveMap.xml"));
    ASSERT_TRUE(m_hub);
    // The hub settled, nothing busy: it takes taps.
    ASSERT_TRUE(runUntil([] {
        return engine::TouchDispatcher::getInstance()->isDispatchEvents() && !Transferring::getTransferring();
    }));
    m_hub->onItemView(m_hub->getButton("btnItemView"));
    ASSERT_TRUE(runUntil([] { return runningScreen<ItemScene>() != nullptr; }));
    ItemScene* bag = runningScreen<ItemScene>();
    EXPECT_EQ(bag->getTile(1)->getItemSingleId(), 10);

    // Place 23 on page 2: three places for 30 diamonds.
    tap(bag->getPageRightButton());
    // Page 1 holds 20 places, so tile 3 of page 2 is place 20 + 3 = 23. Buying up to it from 20
    // takes three places at 10 diamonds each.
    tap(bag->getTile(3));
    ItemBuySlotCheck* purchase = bag->getBuySlotCheck();
    ASSERT_TRUE(purchase->isVisible());
    EXPECT_EQ(purchase->getCountLabel()->getString(), "3");
    EXPECT_EQ(purchase->getPriceLabel()->getString(), "30");
    tap(purchase->getConfirmButton());
    ASSERT_TRUE(runUntil([&] { return !purchase->isVisible(); }));
    // The request names the last place wanted, 23, and not the number of places bought.
    EXPECT_EQ(m_host.bodiesOf("/ItemService.asmx/buySlot"),
              (std::vector<std::string>{"uid=u9&iSlotNumber=23"}));
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 23);
    EXPECT_EQ(m_hero->m_diamond, 170);
    EXPECT_EQ(bag->getDiamondLabel()->getString(), "170");
    // Tile 3 is place 23, the last one bought. Tile 4 is place 24 and must stay locked.
    EXPECT_FALSE(bag->getTile(3)->isLocked());
    EXPECT_TRUE(bag->getTile(4)->isLocked());

    // Box 10 from page 1, its presentation tapped through.
    tap(bag->getPageLeftButton());
    tap(bag->getTile(1));
    tap(bag->getOpenButton());
    // Waits for the transfer display to go as well as for the presentation to come, before the
    // taps below begin.
    ASSERT_TRUE(
        runUntil([] { return RewardItem::getRewardItem() != nullptr && !Transferring::getTransferring(); }));
    EXPECT_EQ(m_host.bodiesOf("/ItemService.asmx/openBox"),
              (std::vector<std::string>{"uid=u9&boxid=10&boxGUID="}));
    // Bounded at 10 taps with 30 frames after each, so a presentation that does not close fails
    // the check below instead of hanging the test.
    for (int step = 0; step < 10 && RewardItem::getRewardItem(); ++step) {
        engine::TouchDispatcher::getInstance()->tap(engine::Point(100, 100));
        LaunchedApp::frames(30);
    }
    EXPECT_EQ(RewardItem::getRewardItem(), nullptr);
    EXPECT_EQ(m_hero->m_items->findItemNum(5), 5);
    EXPECT_EQ(m_hero->m_items->findItemNum(10), 0);
    ASSERT_TRUE(m_launched.logic()->GetCardManager()->FindLocalCard(301));
    EXPECT_EQ(m_hero->m_money, 1150);
    EXPECT_EQ(bag->getTile(1)->getItemSingleId(), 5);

    // The ore drops at 10101, open with nothing cleared.
    tap(bag->getTile(1));
    tap(bag->getGotoButton());
    ASSERT_TRUE(runUntil([] { return runningScreen<LevelSelectScene>() != nullptr; }));
    // The request reaches the server on another thread, so it gets its own wait and is not assumed
    // to have arrived with the new screen.
    ASSERT_TRUE(runUntil([&] { return !m_host.bodiesOf("/velmora.asmx/userLeaveMap").empty(); }));
    EXPECT_EQ(m_host.bodiesOf("/velmora.asmx/userLeaveMap"), (std::vector<std::string>{"uid=u9"}));
    LevelSelectScene* levels = runningScreen<LevelSelectScene>();
    // 10101 splits into difficulty 10101 / 10000 = 1, scene 101 / 100 = 1 and level 1.
    EXPECT_EQ(levels->getDifficulty(), 1);
    EXPECT_EQ(levels->getScene(), 1);
    EXPECT_FALSE(m_launched.logic()->isScreenOpen(ClientLogic::Screen::Item));
}

}  // namespace
