// A live duel between two application processes through the relay on
// 127.0.0.1, frames in real time: the test program runs itself again as the
// second device (its relay and lobby in the environment). Each device goes
// from its hub to the ranking screen and its duel button; the first hosts
// the room, the second joins it, both reach the battle screen. Then the
// second device is killed: the first reports a signed win and goes on
// through the result view to a hub with the ranking pushed.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CommonUI/PvP.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Client/WebSettings.h"
#include "Model/Board/CBBInit.h"
#include "Model/GameRes.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayThread.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

// The environment of this process, which startSecond copies for the second device.
extern char** environ;

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

// Its presence makes a process the second device, and its value is the port of the first device's
// relay.
constexpr const char* kSecondDevice = "VELMORA_SECOND_DEVICE_RELAY";
// Where the second device writes the board its battle began with.
constexpr const char* kSecondBoard = "VELMORA_SECOND_DEVICE_BOARD";
constexpr const char* kGame = "/velmora.asmx/";
const char* const kHubOwn[] = {"getLastChatChannel2Time", "getUserQuest",       "GetOperationNotice",
                               "getUserCultivateState",   "getUserInformState", "getFriendInvitation"};

std::string game(const std::string& method) {
    return kGame + method;
}

// The stone types of a board, row by row.
std::string boardText(const CBBInit& board) {
    std::string text;
    for (const auto& row : board.m_TID) {
        for (int stone : row) text += std::to_string(stone) + " ";
        text += "\n";
    }
    return text;
}

// Gives the first field of that name. A missing field becomes "?", so a comparison with the
// expected value fails and shows it.
std::string valueOf(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return "?";
}

// Gives null while no scene runs, the scene is empty or its first child is of another type, so it
// can serve as a condition to wait for during scene changes.
template <class T>
T* runningLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}

void tap(Node* node) {
    ASSERT_TRUE(node);
    const Size& size = node->getContentSize();
    TouchDispatcher::getInstance()->tap(node->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
}

// Both processes build this same fixture. The environment decides which device it is, and from
// that follow the user, the hero's name, the lobby's answer and who owns the relay.
class MatchmakingTwoDevicesTest : public WebClientTest {
protected:
    MatchmakingTwoDevicesTest() {
        const char* relayPort = std::getenv(kSecondDevice);
        m_second = relayPort != nullptr;
        const bool hosts = !m_second;
        logic().setUserId(hosts ? "d1" : "d2");
        Tutorial::setTutorialStep(91, true);
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(2));
        hero->m_name = hosts ? "Ayla" : "Brana";
        hero->m_level = 20;
        hero->recover(-1);
        logic().setOwnRole(hero);
        logic().setNewRegister(false);
        for (const char* method : kHubOwn) m_hosts.answer(game(method), answer("root-only.xml"));
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            m_hosts.answer(game(method), answer("flag-1.xml"));
        m_hosts.answer(game("getUserEnegy"), answer("getUserEnegy.xml"));
        m_hosts.answer(game("GetPvPRankings"), answer("GetPvPRankings.xml"));
        m_hosts.answer(game("enterPvP"), answer("enterPvP.xml"));
        m_hosts.answer(game("hostPvP"), answer("hostPvP.xml"));
        m_hosts.answer(game("startPvP"), answer("startPvP.xml"));
        m_hosts.answer(game("leavePvP"), answer("leavePvP.xml"));
        // The lobby pairs the two devices: the first hosts, the second,
        // started once the room is hosted, joins it.
        m_hosts.answer(game("requestPvP2"), answer(hosts ? "requestPvP2-host.xml" : "requestPvP2-join.xml"));
        HttpClient::getInstance()->reset();
        // Each process talks to its own loopback game server, so the two lobbies share nothing and
        // the devices meet only at the relay.
        ClientLogic::s_myDomain = m_hosts.host();
        ClientLogic::s_myPVPServer = "127.0.0.1";
        // The relay belongs to the first device alone; the second has only the port number passed
        // to it.
        if (hosts) {
            m_relay = std::make_unique<RelayThread>(
                [](RelayServer::Options& options) { options.timeoutMs = 2000; });
        }
        GameApp::RelayOptions relay;
        relay.port = hosts ? m_relay->port() : std::atoi(relayPort);
        relay.connectAttempts = 8;
        relay.connectIntervalMs = 250;
        GameApp::setRelayOptions(relay);
    }
    // The child is stopped here as well, so a test that ends early at a failed assertion leaves no
    // second process behind. This body runs before the members are destroyed, so the relay
    // outlives the child.
    ~MatchmakingTwoDevicesTest() override {
        stopSecond();
        HttpClient::getInstance()->reset();
        Random::reset();
    }

    // Frames in real time until the condition holds; at most 60 s.
    template <class Condition>
    static bool runUntil(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Pending texture loads are finished before the frame, so what it shows does not
            // depend on loading speed.
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return true;
    }
    // From the hub to the ranking screen and its duel button.
    void searchFromTheHub() {
        // Both devices take this way, through real taps on the hub and the ranking screen.
        Director::getInstance()->replaceScene(MainScene::scene());
        MainScene* hub = nullptr;
        // A layer that is already running may not accept touches yet. The tap waits until touches
        // are dispatched and no overlay is open, otherwise it could be lost.
        ASSERT_TRUE(runUntil([&] {
            hub = runningLayer<MainScene>();
            return hub && TouchDispatcher::getInstance()->isDispatchEvents() && !overlayOpen();
        }));
        tap(hub->getButton("btnBattleView"));
        PvPScene* ranking = nullptr;
        ASSERT_TRUE(runUntil([&] {
            ranking = runningLayer<PvPScene>();
            return ranking && TouchDispatcher::getInstance()->isDispatchEvents() && !overlayOpen();
        }));
        tap(ranking->getSearchingButton());
        // No frame is stepped after the tap, so the button must open the popup within the touch
        // itself.
        ASSERT_TRUE(PvP::getPvP());
    }
    // Starts the running test program again through /proc/self/exe, which exists on Linux, and
    // limits it to the current test.
    void startSecond() {
        std::string program = "/proc/self/exe";
        std::string filter =
            "--gtest_filter=" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
            testing::UnitTest::GetInstance()->current_test_info()->name();
        // The relay's port and the board's path are handed over as variables, followed by all that
        // this process inherited.
        std::vector<std::string> env{std::string(kSecondDevice) + "=" + std::to_string(m_relay->port()),
                                     std::string(kSecondBoard) + "=" + boardFile()};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        // The pointers are taken only once env is complete, because adding a string could move the
        // earlier ones. The list ends with a null pointer, as posix_spawn expects.
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {program.data(), filter.data(), nullptr};
        // posix_spawn returns an error number rather than setting errno, so 0 is the one good
        // result.
        ASSERT_EQ(posix_spawn(&m_child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    }
    void stopSecond() {
        // Makes a second call harmless: the test stops the child and the destructor calls this
        // again. It also keeps 0 and negative ids away from kill, which would signal whole groups
        // of processes.
        if (m_child <= 0) return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        // The child has been waited for and its id may be reused, so it is forgotten.
        m_child = 0;
    }

    // Both devices get the same path: the first builds it in its writable directory, the second
    // reads it from the environment.
    std::string boardFile() const {
        return m_second ? std::getenv(kSecondBoard) : launched.writable() + "board";
    }

    bool m_second = false;
    // Null on the second device.
    std::unique_ptr<RelayThread> m_relay;
    LoopbackHosts m_hosts;
    pid_t m_child = 0;
};

// Both processes run this body up to the branch on m_second. From there the second device only
// plays, and the first one makes the checks and ends the other.
TEST_F(MatchmakingTwoDevicesTest, TwoDevicesDuelThroughTheRelayAndTheWinnerReportsTheOpponentsLoss) {
    Random::seed(3);
    searchFromTheHub();
    // A fatal assertion inside a helper leaves just the helper, so the test has to ask and stop
    // itself.
    if (HasFatalFailure()) return;
    if (m_second) {
        // The joining device: it joins, tells its board and fights until it
        // is killed.
        ASSERT_TRUE(runUntil([&] { return runningLayer<BattleScene>() && logic().getBattleStartBoard(); }));
        // The first device waits for the file to exist and then reads it at once. The board is
        // therefore written under another name, closed at the end of this statement and renamed
        // when complete.
        std::ofstream(boardFile() + ".part") << boardText(*logic().getBattleStartBoard());
        std::rename((boardFile() + ".part").c_str(), boardFile().c_str());
        // The condition never holds: this keeps the frames going until the process is killed or
        // the 60 s are over.
        runUntil([] { return false; });
        return;
    }
    // The second device's lobby tells it to join straight away, so it is started only when the
    // first device's host transport is current.
    ASSERT_TRUE(runUntil([] { return std::dynamic_pointer_cast<P2PServer>(GameApp::App()->getNetWork()); }));
    startSecond();
    ASSERT_TRUE(runUntil([&] { return !m_hosts.fieldsTo(game("startPvP")).empty(); }))
        << "the joining role reached the host's battle";
    BattleScene* battle = nullptr;
    ASSERT_TRUE(runUntil([&] {
        battle = runningLayer<BattleScene>();
        return battle != nullptr;
    }));
    EXPECT_EQ(m_hosts.fieldsOf(game("hostPvP")), (Fields{{"uid", "d1"}, {"host", "1"}}));
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(boardFile()); }))
        << "the second device's battle";
    ASSERT_TRUE(logic().getBattleStartBoard());
    std::ifstream told(boardFile());
    std::stringstream board;
    // The whole file is read as text and compared with this device's board in the same format, row
    // by row.
    board << told.rdbuf();
    EXPECT_EQ(board.str(), boardText(*logic().getBattleStartBoard())) << "one board on both devices";

    // SIGKILL leaves the second device no chance to say goodbye, so the first one has to find out
    // by itself that its opponent is gone.
    stopSecond();
    ASSERT_TRUE(runUntil([&] { return !m_hosts.fieldsTo(game("leavePvP")).empty(); })) << "the opponent lost";
    const Fields leave = m_hosts.fieldsOf(game("leavePvP"));
    EXPECT_EQ(valueOf(leave, "isWinner"), "1");
    EXPECT_EQ(valueOf(leave, "battleMod"), "1");
    // The expected key is the MD5 of the user id, the salt and the request's own sn, joined in
    // that order. The sn is taken from the request because the test does not know it beforehand.
    EXPECT_EQ(
        valueOf(leave, "key"),
        ClientLogic::stringGetMd5(std::string("d1") + WebSettings::signingSalt() + valueOf(leave, "sn")));
    ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() != nullptr; })) << "the result view";
    // Holds the view, so that shown stays valid in the loop below even after the view has closed.
    RefPtr<RewardView> shown(RewardView::getRewardView());
    // Before each frame one step is taken: an open reward item is tapped first, otherwise the OK
    // button once it is enabled and touches are dispatched. This goes on until the ranking screen
    // is the running layer, however many reward items appear.
    ASSERT_TRUE(runUntil([&] {
        if (RewardItem::getRewardItem()) {
            TouchDispatcher::getInstance()->tap(Point(100, 100));
        } else if (RewardView::getRewardView() && shown->getOkButton()->isEnabled() &&
                   TouchDispatcher::getInstance()->isDispatchEvents()) {
            tap(shown->getOkButton());
        }
        return runningLayer<PvPScene>() != nullptr;
    })) << "the hub with the ranking pushed";
}

}  // namespace
