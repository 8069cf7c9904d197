/*
 * Checks the client's logic object inside a launched app: dates and the server clock, ranks,
 * music, stored settings, the tutorial step, server events and shutdown. Each test gets its own
 * app from the fixture and reaches the logic through it, while the clock, the random source, the
 * audio and the settings stores are shared by the process. Tests that depend on one of those set
 * or reset it first. Time moves on when a test runs frames, so anything put off to the next tick
 * shows up after LaunchedApp::frames.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "Battle/Role.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LaunchedApp.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/RemoteBusRecorder.h"
#include "Model/Events/Events.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

namespace {

class ClientLogicTest : public ::testing::Test {
protected:
    // The app is a member and so is already launched here; one frame lets it finish what it left
    // for its first tick.
    ClientLogicTest() { LaunchedApp::frames(1); }
    // Runs before the app member is destroyed, so the app shuts down on the real clock.
    ~ClientLogicTest() override { engine::Clock::reset(); }

    ClientLogic& logic() { return *launched.logic(); }

    LaunchedApp launched;
};

// The whole file as one string. A file that cannot be opened gives an empty text, not an error.
std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A zone for the length of a scope: the time functions read UTC whatever
// the device's zone is.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (old) m_old = old;
        setenv("TZ", zone, 1);
        // The C library keeps the zone it has read; tzset makes it read the changed variable.
        tzset();
    }
    ~TimeZone() {
        // An unset variable and an empty one mean different things, so the flag decides between
        // removing it and putting the old text back.
        if (m_had) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

constexpr long kMay6 = 1399334400;          // 2014-05-06 00:00:00 UTC
// Seven hours, eight minutes and nine seconds are 25200 + 480 + 9 = 25689 seconds on top of kMay6.
constexpr long kMay6At070809 = 1399360089;  // 2014-05-06 07:08:09 UTC

TEST_F(ClientLogicTest, DatesAreReadAndWrittenAsUtcInEveryZone) {
    // Either separator and single digits are accepted, and a date alone means midnight. A date
    // with half a time is refused, like a text with no separators.
    const struct {
        const char* text;
        int result;
        long seconds;
    } cases[] = {
        {"2014/05/06 07:08:09", 0, kMay6At070809},
        {"2014-05-06 07:08:09", 0, kMay6At070809},
        {"2014-5-6 7:8:9", 0, kMay6At070809},
        {"2014-05-06", 0, kMay6},
        {"20140506", -1, 42},
        {"2014-05", -1, 42},
        {"2014-05-06 07:08", -1, 42},
        {"abc-de-fg", -1, 42},
        {"", -1, 42},
    };
    // POSIX names carry the sign the other way round: CST-8 is eight hours ahead of UTC. EST5EDT
    // is on summer time in May, so an hour of daylight saving slipping in would show as well.
    for (const char* zone : {"UTC0", "CST-8", "EST5EDT"}) {
        TimeZone inZone(zone);
        for (const auto& c : cases) {
            // A value no date here produces: finding it again after a failure proves that the
            // output was left untouched.
            long t = 42;
            EXPECT_EQ(ClientLogic::API_StringToTime(c.text, t), c.result) << zone << " " << c.text;
            EXPECT_EQ(t, c.seconds) << zone << " " << c.text;
        }
        std::string text;
        ClientLogic::API_TimeToString(text, kMay6At070809);
        EXPECT_EQ(text, "2014-05-06 07:08:09") << zone;
    }
}

TEST_F(ClientLogicTest, ANonDateIsLoggedWithTheText) {
    engine::LogCapture log;
    long t = 0;
    ClientLogic::API_StringToTime("20140506", t);
    EXPECT_TRUE(log.contains("strDateStr[20140506] err \n"));
}

TEST_F(ClientLogicTest, TimePassedIsToldInTheLargestUnitInEveryZone) {
    constexpr long kNow = kMay6At070809;
    // Less than a minute, and even a time 100 seconds ahead, reads "1min". Above that the largest
    // whole unit wins: 40 days are "1mo" and 400 days "1y".
    const struct {
        long ago;
        const char* text;
    } cases[] = {
        {30, "1min ago"},      {-100, "1min ago"},      {59, "1min ago"},
        {60, "1min ago"},      {5 * 60, "5min ago"},    {2 * 3600, "2h ago"},
        {3 * 86400, "3d ago"}, {40 * 86400, "1mo ago"}, {400 * 86400, "1y ago"},
    };
    for (const char* zone : {"UTC0", "CST-8"}) {
        TimeZone inZone(zone);
        engine::Clock::set(kNow);
        for (const auto& c : cases) {
            std::string date;
            ClientLogic::API_TimeToString(date, kNow - c.ago);
            EXPECT_EQ(logic().getGtimePassedNow(date), c.text) << zone << " " << c.ago;
        }
    }
}

TEST_F(ClientLogicTest, TheServerClockReplacesTheLocalOneOnceItsOffsetIsKnown) {
    engine::Clock::set(kMay6At070809);
    long t = 0;
    logic().GetTime(t);
    EXPECT_EQ(t, kMay6At070809);

    // The offset is how far the device runs ahead of the server, so it is subtracted: 07:08:09
    // becomes 06:08:09.
    logic().setServerTimeOffset(3600);
    logic().GetTime(t);
    EXPECT_EQ(t, kMay6At070809 - 3600);
    std::tm corrected{};
    logic().GetTime(corrected, true);
    // These fields hold the full year and a month counted from 1, unlike the C library's own tm,
    // so they must not be passed to mktime as they are.
    EXPECT_EQ(corrected.tm_year, 2014);
    EXPECT_EQ(corrected.tm_mon, 5);
    EXPECT_EQ(corrected.tm_mday, 6);
    EXPECT_EQ(corrected.tm_hour, 6);
    std::tm local{};
    // With false the offset is left out and the hour stays at 7.
    logic().GetTime(local, false);
    EXPECT_EQ(local.tm_hour, 7);
    std::string twoHoursAgo;
    // 04:08:09 is two hours before the server's time but three before the device's, so the text
    // shows which clock was used.
    ClientLogic::API_TimeToString(twoHoursAgo, kMay6At070809 - 3600 - 2 * 3600);
    EXPECT_EQ(logic().getGtimePassedNow(twoHoursAgo), "2h ago") << "against the server's now";
}

TEST_F(ClientLogicTest, TimeSubtractionSplitsTheSpan) {
    std::tm a{};
    a.tm_year = 2014;
    a.tm_mon = 5;
    a.tm_mday = 6;
    a.tm_hour = 7;
    a.tm_min = 8;
    a.tm_sec = 9;
    std::tm b = a;
    b.tm_mday = 3;
    b.tm_hour = 5;
    // From the 3rd at 05:08:09 to the 6th at 07:08:09 is 3 days and 2 hours, or 266400 seconds.
    // timeSub gives the same span split into fields, with zero for the year and month.
    EXPECT_EQ(ClientLogic::timeSub2(&a, &b), 3 * 86400 + 2 * 3600);
    std::tm span{};
    ClientLogic::timeSub(&a, &b, span);
    EXPECT_EQ(span.tm_year, 0);
    EXPECT_EQ(span.tm_mon, 0);
    EXPECT_EQ(span.tm_mday, 3);
    EXPECT_EQ(span.tm_hour, 2);
}

TEST_F(ClientLogicTest, VipRankIsTheLastRowReached) {
    const struct {
        int points, rank;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {499, 1}, {500, 2}, {14999, 4}, {15000, 5}, {1000000, 5}};
    // The cases stand on both sides of a threshold: 99 points are still rank 0 and 100 are rank 1.
    // Points far beyond the last row stay at rank 5.
    for (const auto& c : cases) EXPECT_EQ(logic().getVipRank(c.points), c.rank) << c.points;
}

TEST_F(ClientLogicTest, LeadershipComesFromTheLastGloryTitleThatSetsIt) {
    // A glory of -1 reaches no title and leaves the role's 7 alone. From there a value holds until
    // the next step: 149 still gives 20, and 150 gives 25.
    const struct {
        int glory, leadership;
    } cases[] = {{-1, 7}, {0, 20}, {149, 20}, {150, 25}, {599, 25}, {600, 30}, {3999, 30}, {4000, 40}};
    for (const auto& c : cases) {
        // A new role in each pass, so a value left by the pass before cannot pass for a result.
        auto role = std::make_shared<Role>();
        role->m_leader = 7;
        logic().setOwnRole(role);
        logic().calcLeadership(c.glory);
        EXPECT_EQ(role->m_leader, c.leadership) << c.glory;
    }
}

TEST_F(ClientLogicTest, TheLocalRoleIsTheOverrideWhenOneIsSet) {
    auto own = std::make_shared<Role>();
    auto other = std::make_shared<Role>();
    logic().setOwnRole(own);
    EXPECT_EQ(logic().getLocalRole(), own);
    logic().setOverrideRole(other);
    EXPECT_EQ(logic().getLocalRole(), other);
    EXPECT_EQ(IClientLogic::getInstance()->getLocalRole(), other) << "the battle model reads the same role";
}

TEST_F(ClientLogicTest, TheSameMusicTwicePlaysOnce) {
    engine::Audio* audio = engine::Audio::getInstance();
    // The recorder is shared and may already hold the music of the launch, which would otherwise
    // be counted below.
    audio->reset();
    logic().changeBGM("fight");
    logic().changeBGM("fight");
    logic().changeBGM("normal");
    std::vector<std::string> plays;
    for (const std::string& call : audio->getCalls()) {
        // rfind with position 0 tests for a prefix, so calls other than starting music are left
        // out.
        if (call.rfind("play music", 0) == 0) plays.push_back(call);
    }
    EXPECT_EQ(plays, (std::vector<std::string>{"play music music/fight.mp3 loop",
                                               "play music music/normal.mp3 loop"}));
    EXPECT_EQ(logic().getCurrentMusic(), "normal");
}

TEST_F(ClientLogicTest, TheStartSoundFollowsTheDraw) {
    // Each call takes one scripted draw: 3 picks the b sound and 4 the a sound.
    engine::ScriptedRandom draws({3, 4});
    EXPECT_EQ(logic().getStartSound(), "soundeff/system_01_b.mp3");
    EXPECT_EQ(logic().getStartSound(), "soundeff/system_01_a.mp3");
}

TEST_F(ClientLogicTest, TheDeviceGuidIsMadeOnceAndKeptInTheProtectedStore) {
    std::string guid = logic().getUDID();
    EXPECT_GE(guid.size(), 32u) << "eight values of at least four digits";
    for (char c : guid) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << guid;
    EXPECT_EQ(logic().getUDID(), guid);

    // Drops what the store holds in memory, so the next read has to come from the file.
    engine::SecureStore::getInstance()->reset();
    EXPECT_EQ(logic().getUDID(), guid) << "read back from the file";
    std::string path = engine::SecureStore::getInstance()->getFilePath();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask leaves the permission bits without the file type; 0600 lets the owner read and
    // write and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(fileText(engine::UserDefault::getInstance()->getFilePath()).find(guid), std::string::npos)
        << "never in the plain settings";
}

TEST_F(ClientLogicTest, GuidsDifferAtOneClockAndLeaveTheGameRandomnessAlone) {
    // With the clock standing still, the time cannot be what makes the hundred values differ.
    engine::Clock::set(kMay6);
    engine::Random::seed(7);
    // The first number after seed 7. The generator is seeded again and must still give this number
    // after a hundred guids, so the guids may not draw from it.
    long expected = engine::Random::next();
    engine::Random::seed(7);
    std::set<std::string> guids;
    for (int i = 0; i < 100; ++i) {
        std::string guid = logic().CreateHex();
        EXPECT_GE(guid.size(), 32u);
        EXPECT_LE(guid.size(), 64u);
        guids.insert(guid);
    }
    EXPECT_EQ(guids.size(), 100u);
    EXPECT_EQ(engine::Random::next(), expected);
}

TEST_F(ClientLogicTest, StoredKeysGoToTheirStoreAndAreFlushedAtOnce) {
    const struct {
        const char* key;
        bool secret;
    } cases[] = {{"strBindGuid", true},
                 {"currentBinSid", true},
                 {"lastPsw", true},
                 {"lastAccount", false},
                 {"svrLastUpdateTime", false}};
    for (const auto& c : cases) {
        std::string value = std::string("value-of-") + c.key;
        ClientSettings::setString(c.key, value);
        // The files are read right after the write, with no frame or flush between, so a value
        // kept only in memory would fail here.
        std::string secure = fileText(engine::SecureStore::getInstance()->getFilePath());
        std::string plain = fileText(engine::UserDefault::getInstance()->getFilePath());
        EXPECT_EQ(secure.find(value) != std::string::npos, c.secret) << c.key;
        EXPECT_EQ(plain.find(value) != std::string::npos, !c.secret) << c.key;
        EXPECT_EQ(ClientSettings::getString(c.key), value) << c.key;
    }
    ClientSettings::setInteger("lastServer", 3);
    ClientSettings::setBool("voted", true);
    // Forgets the values in memory; the number and the flag below must come back from the file. A
    // key that was not written reads as false.
    engine::UserDefault::getInstance()->reset();
    EXPECT_EQ(ClientSettings::getInteger("lastServer"), 3);
    EXPECT_TRUE(ClientSettings::getBool("voted"));
    EXPECT_FALSE(ClientSettings::getBool("levelOK103"));
}

// Taking a choice on a server that mixes the channels is in PurchaseTest.
TEST_F(ClientLogicTest, TheJavaSideGetsTheStoreWhileNoServerMixesTheChannels) {
    ClientNatives* natives = ClientNatives::getInstance();
    // The Java side talks to the logic object itself, seen through another base class, so both
    // work on the same list of choices.
    ASSERT_EQ(natives, static_cast<ClientNatives*>(&logic()));
    EXPECT_EQ(natives->isSelectMyCardPay(), 0) << "none pending";
    logic().getPayChoices() = {true, false};
    // Asking must not use up a choice: the list is the same afterwards.
    EXPECT_EQ(natives->isSelectMyCardPay(), 0);
    EXPECT_EQ(logic().getPayChoices(), (std::list<bool>{true, false})) << "the choices wait";
}

TEST_F(ClientLogicTest, TheTutorialStepOnlyRisesUnlessForced) {
    Tutorial::setTutorialStep(25, false);
    // A lower step is ignored unless the second argument forces it, so a late or repeated call
    // cannot send the player back.
    Tutorial::setTutorialStep(10, false);
    EXPECT_EQ(Tutorial::getTutorialStep(), 25);
    Tutorial::setTutorialStep(10, true);
    EXPECT_EQ(Tutorial::getTutorialStep(), 10);
    logic().resetTutorialStep();
    EXPECT_EQ(Tutorial::getTutorialStep(), 0);
    EXPECT_EQ(Tutorial::getTutorialPage(), 0);
}

TEST_F(ClientLogicTest, TheTutorialRestoreIsArmedForStepsOneToNinety) {
    const struct {
        int step;
        bool armed;
    } cases[] = {{0, false}, {1, true}, {90, true}, {91, false}};
    for (const auto& c : cases) {
        // The flag is cleared in each pass, or the one armed at step 90 would still be standing at
        // 91.
        logic().setTutorialRestorePending(false);
        Tutorial::setTutorialStep(c.step, true);
        logic().TutorialAdjust();
        EXPECT_EQ(logic().isTutorialRestorePending(), c.armed) << c.step;
    }
}

TEST_F(ClientLogicTest, RoleReadyGivesTheOwnRoleItsBattleIdAndSideAndIsDroppedWithoutOne) {
    auto ready = RSP_RoleReady::create();
    ready->roleId = 7;
    ready->side = 2;
    {
        engine::LogCapture log;
        launched.app()->receiveServerEvent(ready.get());
        EXPECT_TRUE(log.contains("RSP_RoleReady for role 7 dropped: no own role"));
    }
    auto role = std::make_shared<Role>();
    logic().setOwnRole(role);
    launched.app()->receiveServerEvent(ready.get());
    EXPECT_EQ(role->m_objectId, 7);
    EXPECT_EQ(role->m_side, 2);
}

TEST_F(ClientLogicTest, ABattleBeginWithoutItsBattleIsDropped) {
    engine::LogCapture log;
    auto begin = NTF_BattleBegin::create();
    launched.app()->receiveServerEvent(begin.get());
    EXPECT_FALSE(logic().getBattle());
    EXPECT_TRUE(log.contains("NTF_BattleBegin dropped: it carries no battle"));
}

TEST_F(ClientLogicTest, ALogoutReturnsToTheLoginScreenAtTheNextTick) {
    Tutorial::setTutorialStep(30, true);
    logic().logOut();
    // The change of screen waits for a tick, so it cannot be seen straight after logOut.
    LaunchedApp::frames(2);
    EXPECT_EQ(Tutorial::getTutorialStep(), 0);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The login screen, under the overlay of its device login.
    ASSERT_TRUE(running && running->getChildrenCount() >= 1);
    EXPECT_TRUE(dynamic_cast<LoginScene*>(running->getChildren()[0]));
}

TEST_F(ClientLogicTest, TheActionCallBackDetachesTheNodeItIsGiven) {
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    // A null child is ignored and leaves the other children in place.
    logic().removeChildCallBack(parent, nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    logic().removeChildCallBack(parent, child);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ClientLogicTest, ScreensHearTheLocalBusUntilShutdown) {
    int heard = 0;
    struct Screen {
        int* heard;
        void onRoleData(EV_ReceiveRoleData*) { ++*heard; }
    } screen{&heard};
    logic().installLocalEventHandle(EventCallback(&screen, &Screen::onRoleData));
    IClientLogic::getInstance()->notifyLocal(EV_ReceiveRoleData::create());
    logic().notify(EV_ReceiveRoleData::create());
    EXPECT_EQ(heard, 2);
    // This callback is built anew and still removes the first one, so the two are matched by
    // object and method. The screen lives on the stack and must be off the bus before the test
    // returns.
    logic().uninstallLocalEventHandle(EventCallback(&screen, &Screen::onRoleData));
    logic().notify(EV_ReceiveRoleData::create());
    EXPECT_EQ(heard, 2);
}

TEST_F(ClientLogicTest, AShutdownWithABattleRunningAndARequestInFlightIsClean) {
    auto backend = std::make_shared<engine::ScriptedHttpBackend>();
    // Holds the answer so that the request is still open when the app shuts down.
    backend->holdAnswers(true);
    engine::HttpClient::getInstance()->setBackend(backend);
    logic().runOpeningBattle();
    launched.app()->sentToServer(REQ_EnterBattleOk::create());
    ASSERT_TRUE(logic().getBattle());

    // A request retains its target until its answer has run.
    engine::RefPtr<ClientLogic> target(&logic());
    auto late = REQ_UseSkill::create();
    bool answered = false;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl("http://game.test/velmora.asmx/getUserData");
    request->setResponseCallback(
        engine::HttpRequest::Callback(std::function<void(engine::HttpClient*, engine::HttpResponse*)>(
            [target, late, &answered](auto, auto) {
                answered = true;
                target->sentToServer(late);
                target->notify(EV_ReceiveRoleData::create());
                target->tick(16);
            })));
    engine::HttpClient::getInstance()->send(request);

    launched.shutDown();
    EXPECT_FALSE(target->isActive());
    EXPECT_FALSE(target->getBattle());
    backend->releaseAll();
    LaunchedApp::frames(1);

    EXPECT_TRUE(answered);
    // The request keeps its initial pid because an inactive logic does not pass it on for sending.
    EXPECT_EQ(late->pid, -1) << "nothing is sent after shutdown";
}

}  // namespace
