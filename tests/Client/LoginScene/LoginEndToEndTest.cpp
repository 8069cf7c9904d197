// A first launch from the splash into the first opening level's battle,
// through libcurl against one HTTP server on 127.0.0.1 that plays the entry
// service and the game server; then a second launch on the settings the
// first one kept.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "Client/BattleScene/BattleScene.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/DataRecall.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/ServerSelect.h"
#include "Client/CommonUI/ServerSelectSingle.h"
#include "Client/CommonUI/ServerSelectView.h"
#include "Client/CommonUI/SplashScene.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/LaunchedApp.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebSettings.h"
#include "platform/base/Random.h"
#include "platform/controls/EditBox.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

using Fields = LoopbackHosts::Fields;

// Both services sit on the one loopback host, so the path alone tells them apart. Each prefix ends
// in a slash, so a method name can be appended as it is.
constexpr const char* kEntry = "/velmora_entrance/velmora_entrance.asmx/";
constexpr const char* kGame = "/velmora.asmx/";
// Stored before the first launch, so the uid sent with bindSid is known in advance and the second
// launch can be checked against it.
constexpr const char* kGuid = "5e4d3c2b1a0918273645546372819a0b";

// Binary mode hands the bytes on unchanged. A file that does not open yields an empty string.
std::string canned(const std::string& file) {
    std::ifstream in(std::string(VELMORA_ANSWERS) + file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Changes the first occurrence only. When the text lacks the fragment the test is marked failed
// but runs on with the text unchanged, so an edited canned answer shows up here rather than as a
// puzzling screen later.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The screen is the running scene's first child. No scene, an empty scene or a screen of another
// type all give null, which lets the tests poll this as a condition while scenes change.
template <class T>
T* runningScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() > 0 ? dynamic_cast<T*>(running->getChildren()[0]) : nullptr;
}

// Touches the node's middle through the dispatcher, so whatever lies on top can take the tap: a
// node of 100 by 40 is touched at its own point (50, 20), converted to world coordinates. The
// assertion leaves just this helper, not the calling test.
void tap(engine::Node* node) {
    ASSERT_TRUE(node);
    const engine::Size& size = node->getContentSize();
    engine::TouchDispatcher::getInstance()->tap(
        node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
}

class LoginEndToEndTest : public ::testing::Test {
protected:
    // The answers are in place before a launch can ask for them. A test that needs another answer
    // calls answer again for the same path.
    LoginEndToEndTest() {
        std::string list = "<NewDataSet>";
        // Both servers name the loopback host as their domain, so game requests arrive here
        // whichever is picked. A first launch is expected to choose 7, which makes picking 2 a
        // change the tests can see.
        for (int id : {2, 7})
            list += "<GroupServer><m_serverID>" + std::to_string(id) + "</m_serverID><m_serverName>Realm " +
                    std::to_string(id) + "</m_serverName><m_domain>" + m_hosts.host() +
                    "</m_domain><m_pvpServerIP>" + m_hosts.host() +
                    "</m_pvpServerIP><m_rating>0</m_rating></GroupServer>";
        m_hosts.answer(std::string(kEntry) + "getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
        m_hosts.answer(std::string(kEntry) + "getServerData", list + "</NewDataSet>");
        m_hosts.answer(std::string(kEntry) + "getSid", canned("getSid.xml"));
        m_hosts.answer(std::string(kEntry) + "loginByUidEx", canned("loginByUidEx.xml"));
        m_hosts.answer(std::string(kEntry) + "bindSid", canned("bindSid.xml"));
        m_hosts.answer(std::string(kGame) + "getDataCheck", canned("root-only.xml"));
        m_hosts.answer(std::string(kGame) + "getServerTime", canned("getServerTime.xml"));
        m_hosts.answer(std::string(kGame) + "loginByUid", canned("loginByUid.xml"));
        m_hosts.answer(std::string(kGame) + "registNotify", canned("registNotify.xml"));
        // Step 22, together with map 0 in the scene record below, is the state from which the
        // first test expects the road to lead into map 10101.
        m_hosts.answer(std::string(kGame) + "getUserData",
                       replaced(canned("getUserData.xml"), "<tutorialStep>5</tutorialStep>",
                                "<tutorialStep>22</tutorialStep>"));
        m_hosts.answer("/DaylyTaskService.asmx/getUserDayly", canned("getUserDayly.xml"));
        m_hosts.answer(std::string(kGame) + "getSceneRecord",
                       replaced(canned("getSceneRecord.xml"), "<mapid>10106</mapid>", "<mapid>0</mapid>"));
        m_hosts.answer(std::string(kGame) + "getCultivateRecord", canned("getCultivateRecord.xml"));
        m_hosts.answer(std::string(kGame) + "userEnterMap", canned("userEnterMap.xml"));
        m_hosts.answer(std::string(kGame) + "userMove", canned("userMove.xml"));
    }
    // The application goes first, while the client and the hosts it talks to still exist. The HTTP
    // client and the overlay are shared by the whole process, so they are reset for the next test.
    ~LoginEndToEndTest() override {
        m_launched.reset();
        engine::HttpClient::getInstance()->reset();
        Transferring::reset();
    }

    // A launch on libcurl, with the settings folder of the last launch
    // when there was one.
    void launch() {
        // Stays empty on a first launch and so also tells the two cases apart below. Otherwise it
        // is the old folder with its closing slash cut and a suffix added: "/tmp/x/" becomes
        // "/tmp/x-kept/".
        std::string kept;
        if (m_launched) {
            // Beside the folder, which goes with its launch.
            kept = m_launched->writable().substr(0, m_launched->writable().size() - 1) + "-kept/";
            std::filesystem::create_directories(kept);
            // Either file may not have been written yet, so a missing one is passed over.
            for (const char* file : {"UserDefault.xml", "SecureStore.xml"})
                if (std::filesystem::exists(m_launched->writable() + file))
                    std::filesystem::copy_file(m_launched->writable() + file, kept + file);
            // The old launch ends after the copy, because its folder goes with it. It must also be
            // gone before the next is made: the assignment below alone would construct the new
            // launch while the old one still existed.
            m_launched->shutDown();
            m_launched.reset();
        }
        m_launched = std::make_unique<LaunchedApp>(960, 640, engine::TargetPlatform::Android, false);
        // A LaunchedApp brings a scripted back end, so the client is reset after the construction;
        // done earlier, the requests would not reach m_hosts.
        engine::HttpClient::getInstance()->reset();
        if (!kept.empty()) {
            for (const auto& entry : std::filesystem::directory_iterator(kept))
                std::filesystem::copy_file(entry.path(),
                                           m_launched->writable() + entry.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove_all(kept);
            // The stores are reset once the copied files are in place, so that values are read
            // from those files and not from what was held in memory.
            engine::UserDefault::getInstance()->reset();
            engine::SecureStore::getInstance()->reset();
        } else {
            // Done on the first launch alone. On a later one the guid has to come out of the kept
            // files, which is what the first test checks at its end.
            ClientSettings::setString(ClientSettings::kBindGuid, kGuid);
        }
        // The host must be set before the surface is created, since that starts the application
        // and with it the requests.
        WebSettings::setEntryHost(m_hosts.host());
        GameLauncher::onSurfaceCreated(960, 640);
    }

    // Frames until the condition holds; at most 20 s.
    template <class Condition>
    bool runUntil(Condition condition) {
        // Real sockets take real time, so the limit is on the steady clock and not on a number of
        // frames, and the short sleep leaves the transfers room to proceed. The condition is
        // tested first: if it already holds, no frame is stepped.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            LaunchedApp::frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Needs a launch. The reference is good until the next launch() replaces the application, so
    // fetch it anew instead of keeping it.
    ClientLogic& logic() { return *m_launched->logic(); }

    // Declared before m_launched, so it is constructed first and destroyed last. One server serves
    // both launches of a test, and its list of paths runs on across them.
    LoopbackHosts m_hosts;
    std::unique_ptr<LaunchedApp> m_launched;
};

TEST_F(LoginEndToEndTest, AFreshStartLogsInAndFightsTheFirstOpeningLevelThenTheNextLaunchKeepsTheServer) {
    launch();
    ASSERT_TRUE(runUntil([] { return runningScreen<SplashScene>() != nullptr; }));
    ASSERT_TRUE(runUntil([] { return runningScreen<LoginScene>() != nullptr; })) << "past the version check";
    ASSERT_TRUE(runUntil([&] {
        return logic().getSelectedServerId() == 7 && logic().getAccountId() == "90017";
    })) << "the newest server and the device's account";
    LoginScene* screen = runningScreen<LoginScene>();
    // The fade over, nothing busy: the screen takes taps.
    ASSERT_TRUE(runUntil([&] {
        return engine::TouchDispatcher::getInstance()->isDispatchEvents() &&
               !Transferring::getTransferring() && screen->getServerSelectButton()->isVisible();
    }));

    // The recall popup sends what was typed; the code it is answered with
    // is kept and the device logs in again.
    tap(screen->getDataRecallButton());
    // The popup is looked for among the screen's direct children, where the button's handler puts
    // it.
    DataRecall* recall = nullptr;
    for (engine::Node* child : screen->getChildren())
        if (auto* found = dynamic_cast<DataRecall*>(child)) recall = found;
    ASSERT_TRUE(recall);
    // Every special character here would damage a form body if sent unescaped: "&uid=x" would read
    // as a second uid field, and the space, "=", "%" and the two-byte UTF-8 letter have to survive
    // as well. The fields compared below must give back exactly this text.
    const std::string code = "a&uid=x =%\xC3\xA9";
    recall->getCodeField()->typeText(code);
    recall->onDataRecall(nullptr);
    const std::string bind = std::string(kEntry) + "bindSid";
    // Holds a reference of its own, because the popup leaves its parent when the answer arrives
    // and could be destroyed before getParent is asked. The account id was 90017 before the recall
    // too, so the popup's leaving is the telling half of the wait.
    engine::RefPtr<DataRecall> held(recall);
    ASSERT_TRUE(runUntil([&] { return !held->getParent() && logic().getAccountId() == "90017"; }));
    EXPECT_EQ(m_hosts.fieldsOf(bind), (Fields{{"uid", kGuid}, {"sid", code}}));
    // What is kept is the code from the answer, not the typed one. The second launch finds it
    // again as the bound account.
    EXPECT_EQ(ClientSettings::getString(ClientSettings::kBindSid), "ACC-55120");
    ASSERT_TRUE(runUntil([] { return !Transferring::getTransferring(); }));

    // Server 2 from the list, then "enter".
    tap(screen->getServerSelectButton());
    ASSERT_TRUE(screen->getServerSelect());
    // The index is a position counted from zero, not a server id: this is the third row, although
    // the answer names two servers.
    tap(screen->getServerSelect()->getList()->getRows().at(2).get());
    EXPECT_EQ(logic().getSelectedServerId(), 2);
    EXPECT_FALSE(screen->getServerSelect());
    // The number of requests so far, so that the order checks below look only at what "enter"
    // causes and not at the requests of the start.
    size_t mark = m_hosts.paths().size();
    tap(screen->getEnterButton());
    // Checked with no frame stepped since the tap, so the choice is stored at once and does not
    // wait for a login to succeed.
    EXPECT_EQ(ClientSettings::getInteger(LoginScene::kLastServer), 2);

    // Both logins, the player data at step 22 and map 0, the road, and the
    // battle screen on the embedded server's board.
    ASSERT_TRUE(runUntil([] { return runningScreen<BattleScene>() != nullptr; }));
    std::vector<std::string> paths = m_hosts.paths();
    std::vector<std::string> after(paths.begin() + static_cast<long>(mark), paths.end());
    // True when b occurs somewhere after the first a; other requests may lie between. For
    // loginByUid, getDataCheck, getUserData the pair loginByUid and getUserData passes, while the
    // reverse order, or a missing a, fails.
    auto sentBefore = [&](const std::string& a, const std::string& b) {
        auto first = std::find(after.begin(), after.end(), a);
        return first != after.end() && std::find(first, after.end(), b) != after.end();
    };
    EXPECT_TRUE(sentBefore(std::string(kGame) + "loginByUid", std::string(kGame) + "getUserData"));
    EXPECT_TRUE(sentBefore(std::string(kGame) + "getSceneRecord", std::string(kGame) + "userEnterMap"));
    EXPECT_TRUE(sentBefore(std::string(kGame) + "userEnterMap", std::string(kGame) + "userMove"));
    // The names "plantform" and "langurage" are matched letter by letter as the client sends them,
    // so correcting the spelling here breaks the test.
    EXPECT_EQ(m_hosts.fieldsOf(std::string(kGame) + "loginByUid"),
              (Fields{{"uid", "90017"}, {"plantform", "vovizovo6"}, {"langurage", "zh"}}));
    // From here on the uid is the player's, 10001, and no longer the account's, 90017, that the
    // login sent.
    EXPECT_EQ(m_hosts.fieldsOf(std::string(kGame) + "userEnterMap"),
              (Fields{{"uid", "10001"}, {"diff", "1"}, {"mapid", "10101"}}));
    EXPECT_EQ(m_hosts.fieldsOf(std::string(kGame) + "userMove"), (Fields{{"uid", "10001"}}));
    BattleScene* battle = runningScreen<BattleScene>();
    // Asserted before it is dereferenced. No frame has been stepped since the battle screen was
    // found, so the comparison meets the board before play has moved on.
    ASSERT_TRUE(logic().getBattleStartBoard());
    EXPECT_EQ(battle->getBoard()->getReplay(), *logic().getBattleStartBoard())
        << "the screen shows the battle's initial board";

    // The next launch keeps the settings: server 2 is chosen again.
    launch();
    // The selected id is 0 until a server has been chosen, so the wait covers that too and not
    // just the screen. Without the kept setting the choice would be 7, as on the first launch.
    ASSERT_TRUE(runUntil([&] { return runningScreen<LoginScene>() && logic().getSelectedServerId() != 0; }));
    EXPECT_EQ(logic().getSelectedServerId(), 2);
    EXPECT_EQ(ClientSettings::getString(ClientSettings::kBindGuid), kGuid) << "the same device";
    EXPECT_EQ(logic().getBoundAccount(), "ACC-55120") << "the recalled account's code";
}

// A new player: no character in the player data, the scripted first battle
// skipped, the role class screen's introduction, a name and class 3, the
// player data again at step 20 and the road into the first opening level,
// won on automatic play; the next launch, past the tutorial, reaches the
// hub.
TEST_F(LoginEndToEndTest, ANewPlayerCreatesTheHeroAndFightsTheFirstLevelThenTheNextLaunchReachesTheHub) {
    const std::string game = kGame;
    // The player data answer changes three times along this test: no character now, step 20 before
    // the creation and step 41 before the second launch. Each has to be set before the request
    // that is to meet it.
    m_hosts.answer(game + "getUserData", canned("getUserData-no-table.xml"));
    m_hosts.answer(game + "saveTutorial", canned("root-only.xml"));
    m_hosts.answer(game + "createRole", canned("createRole.xml"));
    m_hosts.answer(game + "winBattle", canned("winBattle.xml"));
    // These are needed by the later stages, the hub among them. The closing check that no message
    // box is up depends on such requests having an answer.
    for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
        m_hosts.answer(game + method, canned("root-only.xml"));
    for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
        m_hosts.answer(game + method, canned("flag-1.xml"));
    m_hosts.answer(game + "getUserEnegy", canned("getUserEnegy.xml"));
    launch();
    ASSERT_TRUE(runUntil([&] {
        return runningScreen<LoginScene>() && logic().getSelectedServerId() == 7 &&
               logic().getAccountId() == "90017";
    }));
    LoginScene* login = runningScreen<LoginScene>();
    ASSERT_TRUE(runUntil([&] {
        return engine::TouchDispatcher::getInstance()->isDispatchEvents() &&
               !Transferring::getTransferring() && login->getServerSelectButton()->isVisible();
    }));
    tap(login->getServerSelectButton());
    tap(login->getServerSelect()->getList()->getRows().at(2).get());
    ASSERT_EQ(logic().getSelectedServerId(), 2);
    tap(login->getEnterButton());

    // The scripted first battle; its tutorial pages hold it paused before
    // the skip button has faded in, so the button's handler is called.
    ASSERT_TRUE(runUntil([] {
        BattleScene* battle = runningScreen<BattleScene>();
        return battle && battle->getSkipButton()->isVisible();
    }));
    runningScreen<BattleScene>()->onSkip(nullptr);

    // The introduction, then a name and class 3.
    ASSERT_TRUE(runUntil([] {
        CreateRoleScene* screen = runningScreen<CreateRoleScene>();
        return screen && screen->getNameField()->isVisible() &&
               engine::TouchDispatcher::getInstance()->isDispatchEvents();
    }));
    CreateRoleScene* screen = runningScreen<CreateRoleScene>();
    // The introduction has run through all its texts by itself; nothing was tapped on this screen
    // before.
    EXPECT_EQ(screen->getDemoCount(), CreateRoleScene::kDemoTexts);
    // Set before the create button is tapped, because the client asks for the player data again
    // after the creation. With the earlier answer it would still find no character.
    m_hosts.answer(game + "getUserData", replaced(canned("getUserData.xml"), "<tutorialStep>5</tutorialStep>",
                                                  "<tutorialStep>20</tutorialStep>"));
    // Like the recall code, a name whose characters must be escaped on the way and come back whole
    // in the createRole fields.
    const std::string name = "a&b =%\xC3\xA9";
    screen->getNameField()->typeText(name);
    tap(screen->getClassItem(3));
    tap(screen->getCreateButton());

    // Created: the player data again, the road, the battle on automatic
    // play and its result view.
    ASSERT_TRUE(runUntil([] { return runningScreen<BattleScene>() != nullptr; }));
    EXPECT_EQ(m_hosts.fieldsOf(game + "createRole"),
              (Fields{{"uid", "10001"}, {"name", name}, {"_class", "3"}}));
    EXPECT_EQ(m_hosts.fieldsOf(game + "userEnterMap"),
              (Fields{{"uid", "10001"}, {"diff", "1"}, {"mapid", "10101"}}));
    // An overlay may be open for another request, so only one still attached to the role screen
    // counts. That screen has been replaced by now and its pointer is merely compared, never
    // followed.
    EXPECT_FALSE(Transferring::getTransferring() && Transferring::getTransferring()->getParent() == screen)
        << "the creation's overlay closed";
    // A fixed seed makes the automatic fight draw the same random numbers on each run, so that the
    // win expected below does not depend on luck. It is undone after the fight for the sake of
    // later tests.
    engine::Random::seed(1);
    BattleScene* battle = runningScreen<BattleScene>();
    // The handler is called directly below, so the test itself waits for the moment when a player
    // could press the button.
    ASSERT_TRUE(runUntil([&] { return battle->getHostingButton()->isEnabled(); }));
    // The opening level's tutorial pages lie over the board and take the
    // taps: automatic play is switched on by its button's handler.
    battle->onHosting(nullptr);
    ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() != nullptr; })) << "the result view";
    EXPECT_TRUE(logic().isWon());
    engine::Random::reset();

    // The next launch: past the tutorial and in no level, the hub, its
    // questions answered.
    m_hosts.answer(game + "getUserData", replaced(canned("getUserData.xml"), "<tutorialStep>5</tutorialStep>",
                                                  "<tutorialStep>41</tutorialStep>"));
    launch();
    ASSERT_TRUE(runUntil([&] { return runningScreen<LoginScene>() && logic().getSelectedServerId() == 2; }));
    // The earlier pointer belonged to the launch just torn down, so the screen is fetched again.
    login = runningScreen<LoginScene>();
    ASSERT_TRUE(runUntil([&] {
        return engine::TouchDispatcher::getInstance()->isDispatchEvents() &&
               !Transferring::getTransferring() && login->getEnterButton()->isVisible();
    }));
    // The path list still holds the first launch's requests; counting from here leaves them out.
    size_t mark = m_hosts.paths().size();
    tap(login->getEnterButton());
    ASSERT_TRUE(runUntil([] {
        return runningScreen<MainScene>() && engine::TouchDispatcher::getInstance()->isDispatchEvents();
    }));
    ASSERT_TRUE(runUntil([&] {
        std::vector<std::string> paths = m_hosts.paths();
        return std::count(paths.begin() + static_cast<long>(mark), paths.end(),
                          game + "getFriendInvitation") > 0;
    })) << "the hub's questions";
    // A few more frames give a box raised by one of the answers time to appear before the children
    // are searched.
    LaunchedApp::frames(5);
    bool boxes = false;
    for (engine::Node* child : runningScreen<MainScene>()->getChildren())
        boxes = boxes || dynamic_cast<MessageBox2*>(child);
    EXPECT_FALSE(boxes);
}

}  // namespace
