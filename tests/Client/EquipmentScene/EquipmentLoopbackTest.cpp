// The equipment screen end to end through libcurl, against one HTTP server
// on 127.0.0.1 playing the game server: from the hub into the screen, a
// level-up of part 0, the two missing materials of its next grade bought,
// the smithing to grade 2 and back to the hub.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/LaunchedApp.h"
#include "Client/MainScene/MainScene.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// The bag travels as text inside the item element of an answer, so its own markup is escaped. The
// items passed in must be escaped already; this adds only the outer element.
std::string bag(const std::string& items) {
    return "&lt;Items&gt;" + items + "&lt;/Items&gt;";
}

// The server answers on a thread of its own while the test runs frames on the main one. The
// request log and the answer table are shared between them and are touched only under the mutex.
class EquipmentLoopbackTest : public ::testing::Test {
public:
    EquipmentLoopbackTest() {
        // One worker and one request per connection: requests are served in
        // the order sent.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(1); };
        // A connection kept open would hold the single worker while idle and make the next request
        // wait.
        m_server.set_keep_alive_max_count(1);
        // One handler takes every POST path and logs the request before it looks for an answer, so
        // unanswered requests are in the log too.
        m_server.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(request.path + " " + request.body);
            // The key with the product is tried first, so buyItem?7 and buyItem?8 can answer
            // differently. A request without a productid looks up the path with a bare question
            // mark, finds nothing and falls back to the plain path.
            auto found = m_answers.find(request.path + "?" + request.get_param_value("productid"));
            if (found == m_answers.end()) found = m_answers.find(request.path);
            if (found == m_answers.end()) {
                // Requests the test has no answer for, such as the hub's polls, end here as
                // failures.
                response.status = 404;
                return;
            }
            response.set_content(found->second, "text/xml; charset=utf-8");
        });
        // The system picks a free port. Binding comes before the thread starts, so the port is
        // known to the test at once; listening blocks and needs the thread.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The client is reset before the server stops. The join must come last: a std::thread
    // destroyed while still joinable terminates the program.
    ~EquipmentLoopbackTest() override {
        HttpClient::getInstance()->reset();
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    void answer(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An answer stays in the table and serves each later request for its key; a second call
        // with the same key replaces it.
        m_answers[path] = body;
    }
    // The bodies received for these paths, in order.
    std::vector<std::string> receivedOf(const std::vector<std::string>& paths) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> found;
        for (const std::string& line : m_received) {
            for (const std::string& path : paths) {
                // Each logged line is the path, a space and the body. Matching with the space
                // compares the whole path, so a longer path that begins the same way is not taken.
                if (line.rfind(path + " ", 0) == 0) found.push_back(line);
            }
        }
        return found;
    }
    // Frames until the condition holds; at most 10 s.
    template <class Condition>
    bool runUntil(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            LaunchedApp::frames(1);
            // A short pause between frames leaves the server thread time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    template <class T>
    static T* running() {
        Scene* scene = Director::getInstance()->getRunningScene();
        // Null when there is no scene, when it is empty or when its first child is of another
        // type. The waits below use this to tell which screen is up.
        return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }
    // A failed ASSERT returns from this function only; the calling test goes on. The tap lands on
    // the middle of the node, worked out in its own coordinates and then converted to the world's.
    static void tap(Node* node) {
        ASSERT_TRUE(node);
        const Size& size = node->getContentSize();
        TouchDispatcher::getInstance()->tap(
            node->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_received;
    std::map<std::string, std::string> m_answers;
    // Declared last and so destroyed first of the members. The destructor's body has run by then,
    // with the server stopped and its thread joined.
    LaunchedApp launched;
};

TEST_F(EquipmentLoopbackTest, FromTheHubThroughALevelUpTheRemedyAndASmithingBack) {
    HttpClient::getInstance()->reset();
    ClientLogic& logic = *launched.logic();
    // Points the client at the test's server; this has to stand before the first scene sends a
    // request.
    ClientLogic::s_myDomain = "127.0.0.1:" + std::to_string(m_port);
    logic.setUserId("u7");
    Tutorial::setTutorialStep(100, true);
    auto hero = std::make_shared<Role>();
    hero->import(GameRes::resFindRoleData(1));
    hero->m_money = 5000;
    hero->m_diamond = 300;
    hero->m_items = std::make_shared<ItemManager>();
    // Parts 0 to 2 are worn and the bag is empty, so all the materials of the next grade are
    // missing.
    for (int part = 0; part < 3; ++part) {
        auto worn = std::make_shared<Equipment>();
        worn->m_part = part;
        hero->changeEquipment(worn);
    }
    logic.setOwnRole(hero);
    answer("/ItemService.asmx/getShopItemData?7",
           "<DataSet><Table><productId>7</productId><goldPrice>0</goldPrice><diamendPrice>2</diamendPrice></"
           "Table>"
           "</DataSet>");
    answer("/ItemService.asmx/getShopItemData?8",
           "<DataSet><Table><productId>8</productId><goldPrice>0</goldPrice><diamendPrice>10</diamendPrice></"
           "Table>"
           "</DataSet>");
    answer("/equipment.asmx/levelUpEquipMent",
           "<EquipmentUpResult><result>0</result><part>0</part><level>2</level><gold>4900</gold></"
           "EquipmentUpResult>");
    // The purchase answers carry the balance and the bag after each step: 300 - 5 x 2 = 290
    // diamonds, then 290 - 1 x 10 = 280. The second bag lists the ore again beside the crystal.
    answer("/ItemService.asmx/buyItem?7",
           "<BuyItemResult><result>0</result><gold>4900</gold><diamond>290</diamond><item>" +
               bag("&lt;Item itemIndex=\"5\" num=\"5\"/&gt;") + "</item></BuyItemResult>");
    answer("/ItemService.asmx/buyItem?8",
           "<BuyItemResult><result>0</result><gold>4900</gold><diamond>280</diamond><item>" +
               bag("&lt;Item itemIndex=\"5\" num=\"5\"/&gt;&lt;Item itemIndex=\"6\" num=\"1\"/&gt;") +
               "</item></BuyItemResult>");
    answer("/equipment.asmx/powerUpEquipMent",
           "<EquipmentUpResult><result>0</result><part>0</part><level>2</level><power>2</power></"
           "EquipmentUpResult>");

    Director::getInstance()->replaceScene(MainScene::scene());
    ASSERT_TRUE(runUntil([] { return running<MainScene>() != nullptr; }));
    MainScene* hub = running<MainScene>();
    // The hub without its polls answered: its button's handler.
    hub->onEquipmentView(hub->getButton("btnEquipmentView"));
    ASSERT_TRUE(runUntil([] { return running<EquipmentScene>() != nullptr; }));
    EquipmentScene* screen = running<EquipmentScene>();
    tap(screen->getMenuItem(1));
    ASSERT_EQ(screen->getShownPart(), 0);
    tap(screen->getButton("btnUpgrade"));
    // The hero is the same object the logic holds, so the level from the answer can be watched on
    // it directly.
    ASSERT_TRUE(runUntil([&] { return hero->m_equipment[0]->m_level == 2; }));
    // A separate wait, because the remedy is enabled only once the prices of both materials have
    // come in.
    ASSERT_TRUE(runUntil([&] { return screen->getButton("btnRemedy")->isEnabled(); }));
    EXPECT_EQ(screen->getCaption("labBMBtnRemedy1")->getString(), "20") << "2 x 5 + 10 x 1";
    tap(screen->getButton("btnRemedy"));
    Node* box = nullptr;
    for (Node* child : screen->getChildren()) {
        if (dynamic_cast<MessageBox3*>(child)) box = child;
    }
    // Must hold before the static_cast below. The loop above has kept the last box of this type
    // among the screen's children.
    ASSERT_TRUE(box);
    tap(static_cast<MessageBox3*>(box)->getOkButton());
    // Waits for the crystal and the last balance together, which come with the second purchase;
    // the smithing needs both materials in the bag.
    ASSERT_TRUE(runUntil([&] { return hero->m_items->findItemNum(6) == 1 && hero->m_diamond == 280; }));
    tap(screen->getButton("btnSmithing"));
    ASSERT_TRUE(runUntil([&] { return hero->m_equipment[0]->m_power == 2; }));
    // The smithing answer names no items, so the materials are taken from the bag on the client's
    // side.
    EXPECT_EQ(hero->m_items->findItemNum(5), 0) << "grade 2 took the ore and the crystal";
    EXPECT_EQ(hero->m_items->findItemNum(6), 0);
    EXPECT_EQ(screen->getCaption("name")->getString(), "Steel Sword");

    TouchDispatcher::getInstance()->tap(Point(920, 600));
    ASSERT_TRUE(runUntil([] { return running<MainScene>() != nullptr; }));
    EXPECT_FALSE(logic.isScreenOpen(ClientLogic::Screen::Equipment));
    // Only these three paths are compared; price requests and polls are left out. Their order is
    // reliable because the server works through one request at a time.
    EXPECT_EQ(receivedOf({"/equipment.asmx/levelUpEquipMent", "/ItemService.asmx/buyItem",
                          "/equipment.asmx/powerUpEquipMent"}),
              (std::vector<std::string>{"/equipment.asmx/levelUpEquipMent uid=u7&part=0",
                                        "/ItemService.asmx/buyItem uid=u7&productid=7&num=5",
                                        "/ItemService.asmx/buyItem uid=u7&productid=8&num=1",
                                        "/equipment.asmx/powerUpEquipMent uid=u7&part=0"}));
}

}  // namespace
