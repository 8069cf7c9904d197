// Where the login screen sends the player once the player data has
// arrived, and the road into an opening level with its dead ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/skillScene/SkillScene.h"
#include "LoginFixture.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerLogic.h"

namespace {

constexpr const char* kUid = "10001";
constexpr int kHeroRole = 1;

// The three opening levels are entered by a map request sent from the login screen. Level stands
// for the pre-battle screen of a campaign level, and LeaveMap for the request that leaves an event
// map.
enum class Goes { FirstLevel, SecondLevel, ThirdLevel, Skill, Hub, Level, LeaveMap };

// For the opening levels the text is also the map id that goesTo expects in the request body, so
// it is more than a label for messages.
const char* nameOf(Goes goes) {
    switch (goes) {
        case Goes::FirstLevel:
            return "10101";
        case Goes::SecondLevel:
            return "10102";
        case Goes::ThirdLevel:
            return "10103";
        case Goes::Skill:
            return "skill screen";
        case Goes::Hub:
            return "hub";
        case Goes::Level:
            return "pre-battle screen";
        case Goes::LeaveMap:
            return "leave the event map";
    }
    return "?";
}

// What the embedded battle server received.
struct Request {
    unsigned short id;
    // A field that does not belong to the received event keeps its default. Mode and hp start at
    // -1 because 0 is a value the tests expect, so a field that was never filled in stays visible.
    int npc = 0, power = 0, level = 0, mode = -1, hp = -1, stage = -1;
    std::shared_ptr<Role> role;
};

class EntryRoutingTest : public LoginFixture {
protected:
    EntryRoutingTest() {
        answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
        answerLogin();
        launch();
        // The player counts as logged in from the start. Tests can then send the data events by
        // hand instead of going through a login.
        logic().setUserId(kUid);
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(kHeroRole));
        hero->recover(-1);
        // This is the role the road hands to the battle server; the fight test compares the
        // creature ids.
        logic().setOwnRole(hero);
        // The handlers go on the server embedded in the local network, so the network has to be of
        // this type.
        auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork());
        EXPECT_TRUE(local);
        // The server goes with the application, before anything reaches
        // the recorder again.
        for (unsigned short id : kRequests)
            local->getServerLogic()->installRemoteEventHandle(
                EventCallback(id, EventHandler(this, &EntryRoutingTest::onRequest)));
    }

    void answerLogin() {
        answerEntry("getServerData", serverList({3}));
        answerEntry("getSid", canned("getSid.xml"));
        answerEntry("loginByUidEx", canned("loginByUidEx.xml"));
        // The hub a route reaches asks its own questions; nothing to show.
        for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
            answerGame(method, canned("root-only.xml"));
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            answerGame(method, canned("flag-1.xml"));
        answerGame("getUserEnegy", canned("getUserEnegy.xml"));
    }
    // The answers of an earlier row forgotten, the login's kept.
    void freshAnswers() {
        // Replacing the backend is what lets a row leave a request unanswered: an answer
        // registered by the row before would otherwise still be found.
        web() = engine::ScriptedHttpBackend();
        answerLogin();
    }

    void onRequest(GameEvent* event) {
        // Copies what the tests look at out of the event. A cast to another event type gives null,
        // so only the fields of the matching type are filled.
        Request seen{event->getEventId()};
        if (auto* select = dynamic_cast<REQ_SelectRole*>(event)) seen.role = select->role;
        if (auto* create = dynamic_cast<REQ_CreateBattle*>(event)) {
            seen.npc = create->npcRoleId;
            seen.power = create->npcPower;
            seen.level = create->npcLevel;
            seen.mode = create->mode;
            seen.hp = create->npcHp;
        }
        if (auto* start = dynamic_cast<REQ_StartBattle*>(event)) seen.stage = start->stageId;
        m_requests.push_back(seen);
    }

    // The login screen shown, at this tutorial step and with this map id in
    // the scene record.
    LoginScene* loginAt(int step, int mapId) {
        LoginScene* screen = showLogin();
        frames(1);
        // Step and map id are set once the screen is up and before any data event arrives, so they
        // are in place when the routing reads them.
        Tutorial::setTutorialStep(step, true);
        logic().getSceneRecord().m_mapId = mapId;
        // Taken last, so that requests made while showing the screen do not count as the route's.
        m_mark = web().sent().size();
        return screen;
    }
    // Turns an id back into its event, which lets a test choose the order of arrival from a list
    // of ids. An id outside kData does nothing.
    void arrive(unsigned short id) {
        if (id == EV_ReceiveRoleData::s_eventId) logic().notify(EV_ReceiveRoleData::create());
        if (id == EV_ReceiveSceneData::s_eventId) logic().notify(EV_ReceiveSceneData::create());
        if (id == EV_ReceiveDaylyData::s_eventId) logic().notify(EV_ReceiveDaylyData::create());
    }
    void arriveAll() {
        for (unsigned short id : kData) arrive(id);
    }
    // The route's requests since loginAt; those the hub sends when it is read
    // and shown are its own.
    std::vector<std::string> sent() const {
        static const char* const hubOwn[] = {
            "GetOperationNotice",    "getUserEnegy",       "getLastChatChannel2Time", "getUserQuest",
            "getUserCultivateState", "getUserInformState", "getFriendInvitation"};
        std::vector<std::string> route;
        // Drops the hub's own requests by their full address. A route that leads straight to the
        // hub therefore comes out as an empty list.
        for (const std::string& url : urlsFrom(m_mark)) {
            bool own = false;
            for (const char* method : hubOwn) own = own || url == gameUrl(method);
            if (!own) route.push_back(url);
        }
        return route;
    }

    // Where the player is going: the requests sent since loginAt and the
    // screen that is fading in.
    bool goesTo(Goes goes) {
        frames(1);
        std::vector<std::string> requests = sent();
        // True only if this is the single request of the route; a second one, even to the same
        // method, fails the check.
        auto only = [&](const char* method) { return requests == std::vector<std::string>{gameUrl(method)}; };
        switch (goes) {
            case Goes::FirstLevel:
            case Goes::SecondLevel:
            case Goes::ThirdLevel:
                // The road is still on the login screen at this point, with only the map entry
                // sent. For FirstLevel the body must read "uid=10001&diff=1&mapid=10101".
                return only("userEnterMap") && runningScreen<LoginScene>() &&
                       lastBody(gameUrl("userEnterMap")) ==
                           std::string("uid=") + kUid + "&diff=1&mapid=" + nameOf(goes);
            case Goes::LeaveMap:
                return only("userLeaveMap") &&
                       lastBody(gameUrl("userLeaveMap")) == std::string("uid=") + kUid;
            case Goes::Skill:
                // The skill screen's tutorial steps save themselves.
                requests.erase(std::remove(requests.begin(), requests.end(), gameUrl("saveTutorial")),
                               requests.end());
                return requests.empty() && runningScreen<SkillScene>() && fading();
            case Goes::Hub:
                return requests.empty() && runningScreen<MainScene>() && fading();
            case Goes::Level:
                // The pre-battle screen asks for its step as it is shown.
                return only("userMove") && runningScreen<LevelScene>() && fading();
        }
        return false;
    }

    // The hub with the one box it shows, or none.
    void expectHubWith(const std::string& text) {
        frames(1);
        ASSERT_TRUE(runningScreen<MainScene>());
        // An empty text stands for no box at all, and a second box beside the expected one fails
        // as well.
        EXPECT_EQ(boxTexts(), text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text});
        EXPECT_FALSE(overlayOpen());
        // The tolerance is 0.025 s, one and a half sixtieths of a second, because a fade ends on a
        // frame and not at its exact time.
        EXPECT_NEAR(finishFade(), TutorialRoad::kFadeToScreen, 1.5 / 60);
    }

    // Routing needs all three of these events. arriveAll sends them in this order, while the test
    // of the waiting goes through every order.
    static constexpr unsigned short kData[] = {EV_ReceiveRoleData::s_eventId, EV_ReceiveSceneData::s_eventId,
                                               EV_ReceiveDaylyData::s_eventId};
    static constexpr unsigned short kRequests[] = {REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                   REQ_StartBattle::s_eventId};
    std::vector<Request> m_requests;
    size_t m_mark = 0;
};

TEST_F(EntryRoutingTest, TheTutorialStepChoosesTheDestination) {
    // The rows sit on both sides of each change of destination: 22 and 23, 27 and 28, 31 and 32,
    // 33 and 34, 40 and 41. A boundary moved by one step makes a row fail.
    const struct {
        int step;
        Goes goes;
    } rows[] = {
        {20, Goes::FirstLevel},  {22, Goes::FirstLevel},  {23, Goes::Skill}, {27, Goes::Skill},
        {28, Goes::SecondLevel}, {31, Goes::SecondLevel}, {32, Goes::Skill}, {33, Goes::Skill},
        {34, Goes::ThirdLevel},  {40, Goes::ThirdLevel},  {41, Goes::Hub},   {90, Goes::Hub},
    };
    for (const auto& row : rows) {
        loginAt(row.step, 0);
        arriveAll();
        EXPECT_TRUE(goesTo(row.goes)) << "step " << row.step << " should go to " << nameOf(row.goes);
    }
}

TEST_F(EntryRoutingTest, PastTheOpeningLevelsTheMapIdDecides) {
    // The id is read as difficulty, two digits of scene and two digits of level: 20305 is
    // difficulty 2, scene 3, level 5, and 30810 is 3, 8, 10. Each rejected campaign-like id breaks
    // one part: 40305 the difficulty, 20905 the scene, 20311 the level and -20305 the sign.
    const struct {
        int mapId;
        Goes goes;
        int difficulty, scene, level;
    } rows[] = {
        {0, Goes::Hub, 1, 1, 1},
        {20305, Goes::Level, 2, 3, 5},
        {30810, Goes::Level, 3, 8, 10},
        {103100, Goes::LeaveMap, 1, 1, 1},
        // Any event map is left as the event-boss map is.
        {103200, Goes::LeaveMap, 1, 1, 1},
        // No campaign level: the hub.
        {7, Goes::Hub, 1, 1, 1},
        {40305, Goes::Hub, 1, 1, 1},
        {20905, Goes::Hub, 1, 1, 1},
        {20311, Goes::Hub, 1, 1, 1},
        {-20305, Goes::Hub, 1, 1, 1},
    };
    for (const auto& row : rows) {
        // Set to 1 before each row, so that an id leading elsewhere can be seen to leave all three
        // values alone.
        logic().m_difficulty = logic().m_scene = logic().m_level = 1;
        // At step 41 the tutorial no longer picks the destination, so the map id gets its say.
        loginAt(41, row.mapId);
        arriveAll();
        EXPECT_TRUE(goesTo(row.goes)) << row.mapId << " should go to " << nameOf(row.goes);
        EXPECT_EQ(logic().m_difficulty, row.difficulty) << row.mapId;
        EXPECT_EQ(logic().m_scene, row.scene) << row.mapId;
        EXPECT_EQ(logic().m_level, row.level) << row.mapId;
    }
    EXPECT_TRUE(m_log.contains("map id 7 names no campaign level: to the hub"));
    EXPECT_TRUE(m_log.contains("map id 40305 names no campaign level: to the hub"));
}

TEST_F(EntryRoutingTest, TheRoutingWaitsForTheLastOfTheThreeEventsInAnyOrder) {
    std::vector<unsigned short> order(std::begin(kData), std::end(kData));
    // next_permutation visits every order only when it starts from the sorted one; the loop then
    // runs through all six.
    std::sort(order.begin(), order.end());
    do {
        std::string name =
            std::to_string(order[0]) + "," + std::to_string(order[1]) + "," + std::to_string(order[2]);
        LoginScene* screen = loginAt(41, 0);
        arrive(order[0]);
        arrive(order[1]);
        frames(1);
        // Comparing the pointer shows that it is still the same login screen, not merely another
        // of its kind.
        EXPECT_EQ(runningScreen<LoginScene>(), screen) << name << ": still waiting";
        arrive(order[2]);
        EXPECT_TRUE(goesTo(Goes::Hub)) << name;
        // Routed once: the data events no longer reach the screen.
        arriveAll();
        frames(1);
        EXPECT_EQ(sent(), std::vector<std::string>{}) << name;
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(EntryRoutingTest, TheRoutingClosesTheLoginsLoadingOverlay) {
    answerGame("loginByUid", canned("loginByUid.xml"));
    LoginScene* screen = loginAt(41, 0);
    // The fixture has set a user id already. It is emptied so that onEnterGame really has to log
    // in and opens its overlay.
    logic().setUserId("");
    web().holdAnswers(true);
    screen->onEnterGame(nullptr);
    // Only the login is answered; the player-data requests it leads to stay held. The overlay is
    // then still waiting when the data events are sent by hand.
    ASSERT_TRUE(releaseRequest(gameUrl("loginByUid")));
    frames(1);
    ASSERT_EQ(logic().getUserId(), kUid);
    ASSERT_TRUE(overlayOpen()) << "waiting for the player data";
    // The matching ticket shows that this is the loading overlay of the login and not one opened
    // by some other request.
    ASSERT_EQ(Transferring::getTransferring()->getTicket(), logic().getLoadingTicket());
    arriveAll();
    EXPECT_FALSE(overlayOpen());
}

TEST_F(EntryRoutingTest, TheRoadEntersTheMapTakesItsStepAndStartsTheFight) {
    answerGame("userEnterMap", canned("userEnterMap.xml"));
    answerGame("userMove", canned("userMove.xml"));
    LoginScene* screen = loginAt(22, 0);
    arriveAll();
    // The map entry goes out as soon as the last event arrives, without waiting for a frame.
    ASSERT_EQ(sent(), (std::vector<std::string>{gameUrl("userEnterMap")}));
    EXPECT_EQ(screen->getRoad()->getPendingMap(), LoginScene::kFirstLevel);
    EXPECT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), screen);

    // This frame delivers the answer to the map entry. The scene record takes its number of steps
    // from it, and the first step is requested right after.
    frames(1);
    EXPECT_EQ(logic().getSceneRecord().m_totalStep, 5);
    EXPECT_EQ(logic().m_level, 1);
    ASSERT_EQ(sent(), (std::vector<std::string>{gameUrl("userEnterMap"), gameUrl("userMove")}));
    EXPECT_EQ(lastBody(gameUrl("userMove")), std::string("uid=") + kUid);
    EXPECT_TRUE(overlayOpen()) << "the step's own";

    // The second frame delivers the step. Its type and id end up in the scene record, and the id
    // 1101 comes back below as the opponent of the fight.
    frames(1);
    const StepEvent& step = logic().getSceneRecord().m_stepEvent;
    EXPECT_EQ(step.m_type, 1);
    EXPECT_EQ(step.m_id, 1101);
    EXPECT_EQ(logic().getSceneRecord().m_step, 1);
    // The pictures load on the loader's thread: the loading screen shows
    // until the last has arrived, then the battle screen opens.
    bool loading = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Loading takes real time on another thread, so frames are run until the battle screen is up,
    // for at most 20 s.
    while (!runningScreen<BattleScene>() && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        // Remembered once seen, because the loading screen has been replaced by the time the loop
        // ends.
        loading = loading || runningScreen<LoadingScene>();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters as much as the number: the role is chosen, the battle created with its
    // opponent, and only then started.
    ASSERT_EQ(m_requests.size(), 3u);
    EXPECT_EQ(m_requests[0].id, REQ_SelectRole::s_eventId);
    ASSERT_TRUE(m_requests[0].role);
    EXPECT_EQ(m_requests[0].role->m_creatureId, logic().getOwnRole()->m_creatureId);
    EXPECT_EQ(m_requests[1].id, REQ_CreateBattle::s_eventId);
    EXPECT_EQ(m_requests[1].npc, 1101);
    EXPECT_EQ(m_requests[1].power, 2);
    EXPECT_EQ(m_requests[1].level, 3);
    EXPECT_EQ(m_requests[1].mode, 0);
    EXPECT_EQ(m_requests[1].hp, 0);
    EXPECT_EQ(m_requests[2].id, REQ_StartBattle::s_eventId);
    EXPECT_EQ(m_requests[2].stage, LoginScene::kFirstLevel);
    EXPECT_TRUE(loading);
    ASSERT_TRUE(runningScreen<BattleScene>());
    // The pointer is checked first because the next comparison reads through it.
    ASSERT_TRUE(logic().getBattleStartBoard());
    EXPECT_EQ(runningScreen<BattleScene>()->getBoard()->getReplay(), *logic().getBattleStartBoard())
        << "the screen shows the battle's initial board";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EntryRoutingTest, EveryDeadEndOfTheRoadLeadsToTheHubWithItsMessage) {
    // A null answer leaves that request without one, so it fails with the transfer's own message.
    // Once an answer arrives but cannot be used, the message is that of the step which failed, and
    // an empty message means the hub shows no box.
    const struct {
        const char* name;
        const char* enterMap;
        const char* move;
        const char* message;
    } rows[] = {
        {"map entry failed", nullptr, nullptr, "TransferringError1"},
        {"map entry 0", "userEnterMap-zero.xml", nullptr, "EnterMapError"},
        {"map entry below 0", "userEnterMap-negative.xml", nullptr, "EnterMapError"},
        {"map entry no number", "userEnterMap-not-number.xml", nullptr, "EnterMapError"},
        {"map entry not XML", "html.txt", nullptr, "EnterMapError"},
        {"step failed", "userEnterMap.xml", nullptr, "TransferringError1"},
        {"step without event", "userEnterMap.xml", "userMove-other-root.xml", "TaskDoneError-1"},
        {"step not XML", "userEnterMap.xml", "html.txt", "TaskDoneError-1"},
        {"step no fight", "userEnterMap.xml", "userMove-no-fight.xml", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        freshAnswers();
        if (row.enterMap) answerGame("userEnterMap", canned(row.enterMap));
        if (row.move) answerGame("userMove", canned(row.move));
        // Step 22 with map id 0 leads into the first opening level, so every row starts on the
        // same road.
        loginAt(22, 0);
        arriveAll();
        // One frame for the map entry and one for the step. Rows that already fail at the entry do
        // not need the second.
        frames(2);
        expectHubWith(row.message[0] ? ui(row.message) : "");
        // None of the dead ends may have reached the battle server, not even with the choice of a
        // role.
        EXPECT_TRUE(m_requests.empty());
    }
}

TEST_F(EntryRoutingTest, LeavingTheEventMapEndsAtTheHub) {
    // Only a successful departure uses the fade meant for the event map. A refusal or a failed
    // request still ends at the hub, but with a box and the ordinary fade.
    const struct {
        const char* answer;
        const char* message;
        float fade;
    } rows[] = {
        {"userLeaveMap.xml", "", TutorialRoad::kFadeFromEventMap},
        {"userLeaveMap-refused.xml", "TaskDoneError-1", TutorialRoad::kFadeToScreen},
        {nullptr, "TransferringError1", TutorialRoad::kFadeToScreen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer ? row.answer : "failed");
        freshAnswers();
        if (row.answer) answerGame("userLeaveMap", canned(row.answer));
        LoginScene* screen = loginAt(41, 103100);
        arriveAll();
        // Checked before any frame runs, while the request to leave is pending and its overlay
        // lies on the login screen.
        EXPECT_EQ(Transferring::getTransferring()->getParent(), screen);
        frames(2);
        ASSERT_TRUE(runningScreen<MainScene>());
        EXPECT_EQ(boxTexts(),
                  row.message[0] ? std::vector<std::string>{ui(row.message)} : std::vector<std::string>{});
        EXPECT_FALSE(overlayOpen());
        EXPECT_NEAR(finishFade(), row.fade, 1.5 / 60);
    }
}

}  // namespace
