/*
 * Drives the login screen against scripted web answers and checks the requests it sends, the
 * client state it leaves behind and what its nodes show. The fixture launches with an up-to-date
 * version answer, and loggedInDevice then scripts the server list, recall code and device login
 * before it shows the screen and steps one frame to let them arrive. An answer therefore has to be
 * scripted before the step that asks for it. The log of sent requests keeps growing within a test,
 * so tests that compare requests note its length first and look at what follows that mark.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Client/ClientSettings.h"
#include "Client/CommonUI/DataRecall.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/ServerSelect.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/LoginScene/LoginScene.h"
#include "LoginFixture.h"
#include "Model/Events/Events.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"

namespace {

using engine::Node;

class LoginSceneTest : public LoginFixture {
protected:
    LoginSceneTest() {
        // Has to come before launch(), since the launch itself sends the version check.
        answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
        launch();
    }

    // The screen over a server list of these ids, the recall code and the
    // device login answered.
    LoginScene* loggedInDevice(const std::vector<int>& servers,
                               const std::vector<std::string>& messages = {}) {
        // Scripted before showLogin(), which sends the first of these requests. With a recall code
        // already stored the screen skips getSid, and that answer goes unused.
        answerEntry("getServerData", serverList(servers, messages));
        answerEntry("getSid", canned("getSid.xml"));
        answerEntry("loginByUidEx", canned("loginByUidEx.xml"));
        LoginScene* screen = showLogin();
        frames(1);
        return screen;
    }

    // Null counts as hidden, so a node that was not bound fails an expectation of being shown
    // instead of crashing the test.
    static bool shown(Node* node) { return node && node->isVisible(); }
};

TEST_F(LoginSceneTest, TheScreenShowsItsCaptionsAndVersionAndKeepsTheAccountFormHidden) {
    LoginScene* screen = loggedInDevice({3, 8});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getServerSelectCaption()->getString(), ui("LoginUI5"));
    EXPECT_EQ(screen->getEnterCaption()->getString(), ui("LoginUI6"));
    EXPECT_EQ(screen->getVersionLabel()->getString(), "Ver.1.8");
    EXPECT_EQ(screen->getServerSelectButton()->getOpacity(), 0) << "its caption is what shows";
    EXPECT_TRUE(shown(screen->getDataRecallButton()));
    EXPECT_EQ(screen->getDataRecallCaption()->getString(), ui("DataRecallTitle"));
    EXPECT_TRUE(shown(screen->getEnterButton()) && screen->getEnterButton()->isEnabled());
    // The form mixes node types, so the cast below picks out the buttons. Visibility and the
    // enabled flag are separate states, and a hidden button has to be switched off as well.
    std::vector<Node*> form = screen->getAccountForm();
    ASSERT_EQ(form.size(), 12u);
    for (size_t i = 0; i < form.size(); ++i) {
        ASSERT_TRUE(form[i]) << "bound " << i;
        EXPECT_FALSE(form[i]->isVisible()) << i;
        if (auto* button = dynamic_cast<engine::ControlButton*>(form[i]))
            EXPECT_FALSE(button->isEnabled()) << i;
    }
    // Compares the tail alone, as the directory in front of it depends on where the resources lie.
    // The path must be at least as long as the 16 characters of the suffix, because the
    // subtraction is unsigned.
    const std::string& music = engine::Audio::getInstance()->getBackgroundMusic();
    EXPECT_EQ(music.substr(music.size() - std::string("music/normal.mp3").size()), "music/normal.mp3");
}

// The first row has no stored recall code, so getSid is asked and its ACC-77812 becomes the bound
// account. The second row has ACC-1 stored: getSid is left out and ACC-1 stays bound. In both,
// getDataCheck goes to the game host after the device login.
TEST_F(LoginSceneTest, ShowingTheScreenListsTheServersAndLogsTheDeviceIn) {
    const struct {
        const char* storedCode;
        std::vector<std::string> sent;
        const char* boundCode;
    } rows[] = {
        {"",
         {entryUrl("getServerData"), entryUrl("getSid"), entryUrl("loginByUidEx"), gameUrl("getDataCheck")},
         "ACC-77812"},
        {"ACC-1", {entryUrl("getServerData"), entryUrl("loginByUidEx"), gameUrl("getDataCheck")}, "ACC-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.storedCode);
        ClientSettings::setString(ClientSettings::kBindSid, row.storedCode);
        // The second row's requests are appended to those of the first, so each row compares from
        // its own mark.
        size_t mark = web().sent().size();
        loggedInDevice({3});
        EXPECT_EQ(urlsFrom(mark), row.sent);
        EXPECT_EQ(lastBody(entryUrl("loginByUidEx")),
                  std::string("uid=") + kGuid + "&plantform=vovizovo6&langurage=zh");
        EXPECT_EQ(logic().getAccountId(), "90017");
        EXPECT_EQ(logic().getBoundAccount(), row.boundCode);
        EXPECT_FALSE(overlayOpen());
        EXPECT_TRUE(boxes().empty());
    }
}

// One list of servers and what the line should look like for it. The flag line covers both labels,
// while button covers the list button, its enabled state and its caption. The texts are compared
// even where the labels are hidden: the list {4} still fills them with its server.
struct ServerLine {
    const char* name;
    std::vector<int> servers;
    bool back, line, button;
    const char* id;
    const char* serverName;
};

// Takes WithParamInterface rather than TestWithParam, because LoginFixture already brings the test
// base class and TestWithParam would add a second one.
class LoginServerLineTest : public LoginSceneTest, public ::testing::WithParamInterface<ServerLine> {};

TEST_P(LoginServerLineTest, TheServerLineFollowsTheSizeOfTheList) {
    const ServerLine& row = GetParam();
    LoginScene* screen = loggedInDevice(row.servers);
    EXPECT_EQ(shown(screen->getServerBack()), row.back);
    EXPECT_EQ(shown(screen->getServerIdLabel()), row.line);
    EXPECT_EQ(shown(screen->getServerNameLabel()), row.line);
    EXPECT_EQ(shown(screen->getServerSelectButton()), row.button);
    EXPECT_EQ(screen->getServerSelectButton()->isEnabled(), row.button);
    EXPECT_EQ(shown(screen->getServerSelectCaption()), row.button);
    EXPECT_EQ(screen->getServerIdLabel()->getString(), row.id);
    EXPECT_EQ(screen->getServerNameLabel()->getString(), row.serverName);
}

// The list {3, 8, 5} selects 8, so neither the first nor the last entry decides but the highest
// id. The bytes C2 A0 are a no-break space in UTF-8, and the escape ends before the R because that
// is no hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(Lists, LoginServerLineTest,
                         ::testing::Values(
                             // None: the line stays, without its backdrop or list button.
                             ServerLine{"None", {}, false, true, false, "", ""},
                             // One: nothing to choose, and nothing of the line shown.
                             ServerLine{"One", {4}, false, false, false, "4\xC2\xA0Realm", "S4"},
                             ServerLine{"Two", {3, 8}, true, true, true, "8\xC2\xA0Realm", "S8"},
                             ServerLine{"Three", {3, 8, 5}, true, true, true, "8\xC2\xA0Realm", "S8"}),
                         [](const ::testing::TestParamInfo<ServerLine>& info) {
                             // Becomes part of the test's name, so it must be unique within the
                             // suite and made of letters and digits.
                             return std::string(info.param.name);
                         });

TEST_F(LoginSceneTest, EnterBeforeTheDeviceLoginAnsweredSendsNothingToTheGameServerButKeepsTheServer) {
    answerEntry("getServerData", serverList({3, 8}));
    // Holding the answers and releasing just the server list produces the state between the two:
    // server 8 is selected, but no account id has come. Enter then asks for the time, sends no
    // loginByUid, and still stores 8 as the last server.
    web().holdAnswers(true);
    showLogin();
    ASSERT_TRUE(releaseRequest(entryUrl("getServerData")));
    frames(1);
    ASSERT_EQ(logic().getSelectedServerId(), 8);
    size_t mark = web().sent().size();
    runningScreen<LoginScene>()->onEnterGame(nullptr);
    EXPECT_EQ(urlsFrom(mark), (std::vector<std::string>{gameUrl("getServerTime")}));
    EXPECT_EQ(ClientSettings::getInteger(LoginScene::kLastServer), 8);
}

TEST_F(LoginSceneTest, EnterTwiceQuicklyLogsInOnce) {
    LoginScene* screen = loggedInDevice({3, 8});
    // Drops the sounds made so far, so that the comparison at the end sees those of the two
    // presses.
    takeEffects();
    tap(screen->getEnterButton());
    EXPECT_TRUE(overlayOpen()) << "the login's overlay takes the next taps";
    // Called directly because the overlay would swallow a second tap. The first press has spent
    // the account id, so this one asks for the time again, giving two getServerTime, but has
    // nothing to log in with and leaves loginByUid at one.
    screen->onEnterGame(nullptr);
    EXPECT_EQ(sentCount(gameUrl("getServerTime")), 2u);
    EXPECT_EQ(sentCount(gameUrl("loginByUid")), 1u);
    EXPECT_EQ(lastBody(gameUrl("loginByUid")), "uid=90017&plantform=vovizovo6&langurage=zh");
    EXPECT_EQ(logic().getAccountId(), "");
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{LoginScene::kEnterSound, LoginScene::kEnterSound}));
}

TEST_F(LoginSceneTest, ASystemMessageShowsOncePerChangeOfSelectionAsText) {
    const std::string markup = "<b>Maintenance</b> at noon & later";
    // Messages pair with servers by position: 3 has the markup, 8 an empty text and 9 "Welcome".
    // Server 9 is selected at the start, so its message comes first. The escaped entities are
    // decoded once by the XML reader, and the resulting tags must appear in the box as plain
    // characters.
    LoginScene* screen =
        loggedInDevice({3, 8, 9}, {"&lt;b&gt;Maintenance&lt;/b&gt; at noon &amp; later", "", "Welcome"});
    // Thirty frames leave time for a repeated box to turn up. Boxes are not dismissed here, so
    // boxTexts accumulates over the steps.
    frames(30);
    EXPECT_EQ(boxTexts(screen), (std::vector<std::string>{"Welcome"}));
    screen->selectServer(8);
    frames(30);
    EXPECT_EQ(boxTexts(screen).size(), 1u) << "server 8 has none";
    screen->selectServer(3);
    frames(30);
    EXPECT_EQ(boxTexts(screen), (std::vector<std::string>{"Welcome", markup}));
    // Selecting the server that is already selected is no change, so the count stays at two.
    screen->selectServer(3);
    frames(30);
    EXPECT_EQ(boxTexts(screen).size(), 2u);
}

// The update address has three states. "wait" means the version is still unknown, so enter asks
// for it and the server list again; an address opens the update box; an empty one lets the login
// through.
TEST_F(LoginSceneTest, TheVersionGateDecidesWhatEnterDoes) {
    const std::string update = "https://update.velmora.test/1.9";
    const struct {
        const char* url;
        std::vector<std::string> sent;
        size_t boxes;
    } rows[] = {
        {"wait", {gameUrl("getServerTime"), entryUrl("getUpdateUrlNew"), entryUrl("getServerData")}, 0},
        {update.c_str(), {gameUrl("getServerTime")}, 1},
        {"", {gameUrl("getServerTime"), gameUrl("loginByUid")}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        // Cleared for each row so that a stored 8 can come from this row's press alone. The stored
        // ACC-1 keeps getSid out and is the code the update box quotes.
        ClientSettings::setInteger(LoginScene::kLastServer, 0);
        ClientSettings::setString(ClientSettings::kBindSid, "ACC-1");
        LoginScene* screen = loggedInDevice({3, 8});
        logic().setUpdateUrl(row.url);
        size_t mark = web().sent().size();
        tap(screen->getEnterButton());
        EXPECT_EQ(urlsFrom(mark), row.sent);
        // A non-empty address, "wait" included, leaves the stored server at 0; the empty one
        // stores the selected 8.
        EXPECT_EQ(ClientSettings::getInteger(LoginScene::kLastServer), row.url[0] ? 0 : 8);
        ASSERT_EQ(boxes().size(), row.boxes);
        if (!row.boxes) continue;
        EXPECT_EQ(boxTexts()[0], ui("needUpdate") + ui("noticeRecallCode") + "ACC-1");
        boxes()[0]->onMessageOk();
        EXPECT_EQ(m_opened, (std::vector<std::string>{update}));
        EXPECT_EQ(boxes().size(), 1u) << "the box stays for its link";
        // Taken away by hand, so that one box after the next tap means a new one was opened.
        boxes()[0]->removeFromParent();
        tap(screen->getEnterButton());
        EXPECT_EQ(boxes().size(), 1u) << "enter shows it again";
    }
}

TEST_F(LoginSceneTest, EnterWithoutAServerOnlyAsksForTheListAgain) {
    // The stored 5 differs from the selected 0, which shows whether enter overwrites the stored
    // choice when the list is empty.
    ClientSettings::setInteger(LoginScene::kLastServer, 5);
    LoginScene* screen = loggedInDevice({});
    ASSERT_EQ(logic().getSelectedServerId(), 0);
    size_t mark = web().sent().size();
    tap(screen->getEnterButton());
    EXPECT_EQ(urlsFrom(mark), (std::vector<std::string>{entryUrl("getServerData")}));
    EXPECT_EQ(ClientSettings::getInteger(LoginScene::kLastServer), 5) << "the stored choice stays";
    EXPECT_EQ(logic().getAccountId(), "90017") << "not spent";
}

// The event's text goes back to where the failed login took it from: kind 1 puts acc-5 into the
// account id and kind 2 into the sid. Kind 3 uses neither and repeats the device login. Without a
// game host, the server list is asked for first in each case.
TEST_F(LoginSceneTest, AConfirmedLoginTimeOutRestoresWhatTheLoginConsumed) {
    const struct {
        int kind;
        bool host;
        std::vector<std::string> sent;
        const char* accountId;
        const char* sid;
    } rows[] = {
        {1, true, {}, "acc-5", ""},
        {1, false, {entryUrl("getServerData")}, "acc-5", ""},
        {2, true, {}, "90017", "acc-5"},
        {2, false, {entryUrl("getServerData")}, "90017", "acc-5"},
        {3, true, {entryUrl("loginByUidEx")}, "90017", ""},
        {3, false, {entryUrl("getServerData"), entryUrl("loginByUidEx")}, "90017", ""},
    };
    for (const auto& row : rows) {
        // Packs both fields into one number for the failure message: kind 2 with a host reads 21,
        // without one 20.
        SCOPED_TRACE(row.kind * 10 + row.host);
        loggedInDevice({3, 8});
        logic().setSid("");
        if (!row.host) ClientLogic::s_myDomain.clear();
        auto event = EV_LoginFailed::create();
        event->kind = row.kind;
        event->text = "acc-5";
        size_t mark = web().sent().size();
        logic().notify(event);
        EXPECT_EQ(urlsFrom(mark), row.sent);
        EXPECT_EQ(logic().getAccountId(), row.accountId);
        EXPECT_EQ(logic().getSid(), row.sid);
    }
}

TEST_F(LoginSceneTest, WithoutItsLayoutTheSceneIsEmpty) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    files->setSearchPaths({launched.writable()});
    engine::Scene* scene = LoginScene::scene();
    // Put back before the first assertion, since a failing ASSERT returns at once and would leave
    // the global search paths changed for later tests.
    files->setSearchPaths(paths);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LoginSceneTest, BackTwiceOpensOneExitBox) {
    LoginScene* screen = loggedInDevice({3, 8});
    takeEffects();
    screen->keyBackClicked();
    screen->keyBackClicked();
    size_t open = 0;
    // Adds one for each child of that type, so a second box on the screen would show as 2.
    for (Node* child : screen->getChildren()) open += dynamic_cast<ExitBox*>(child) != nullptr;
    EXPECT_EQ(open, 1u);
    EXPECT_EQ(ExitBox::getExitBox()->getParent(), screen);
    EXPECT_EQ(takeEffects().size(), 2u) << "each opening sounds";
}

TEST_F(LoginSceneTest, TheServerButtonOpensOneServerList) {
    LoginScene* screen = loggedInDevice({3, 8});
    tap(screen->getServerSelectButton());
    ServerSelect* popup = screen->getServerSelect();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getParent(), screen);
    // The list is still open at this tap; the screen must keep the same popup rather than replace
    // it or stack another.
    tap(screen->getServerSelectButton());
    size_t lists = 0;
    for (Node* child : screen->getChildren()) lists += dynamic_cast<ServerSelect*>(child) != nullptr;
    EXPECT_EQ(lists, 1u);
    EXPECT_EQ(screen->getServerSelect(), popup);
}

TEST_F(LoginSceneTest, TheRecallButtonOpensThePopupInTheMiddle) {
    LoginScene* screen = loggedInDevice({3, 8});
    tap(screen->getDataRecallButton());
    DataRecall* popup = nullptr;
    for (Node* child : screen->getChildren())
        if (auto* found = dynamic_cast<DataRecall*>(child)) popup = found;
    ASSERT_TRUE(popup);
    // Half of the 960 by 640 screen in each direction.
    EXPECT_EQ(popup->getPosition(), engine::Point(480, 320));
}

// Near-white ink: the labels' text on the placeholder pictures.
int inkIn(engine::Canvas& frame, const engine::Rect& area) {
    int ink = 0;
    // The far edges are left out, so a 60 by 20 area covers 1200 pixels.
    for (int x = static_cast<int>(area.origin.x); x < area.origin.x + area.size.width; ++x) {
        for (int y = static_cast<int>(area.origin.y); y < area.origin.y + area.size.height; ++y) {
            engine::Color4B c = frame.pixel(x, y);
            // All three channels must pass 200. The enter button's own colour has red 208 but
            // green 134, so it does not count as ink.
            ink += c.r > 200 && c.g > 200 && c.b > 200;
        }
    }
    return ink;
}

TEST_F(LoginSceneTest, DrawnTheScreenShowsEnterAndTheServersNameInPlace) {
    LoginScene* screen = loggedInDevice({3, 8});
    engine::Director* director = engine::Director::getInstance();
    ASSERT_TRUE(director->snapshot(launched.writable() + "login.png"));
    engine::Canvas frame(960, 640);
    director->drawScene(frame);
    // "enter": its picture's colour at the button's corner, its caption's
    // ink in the middle.
    engine::Color4B corner = frame.pixel(376, 42);
    EXPECT_EQ(corner.r, 0xd0);
    EXPECT_EQ(corner.g, 0x86);
    EXPECT_EQ(corner.b, 0x2a);
    EXPECT_GT(inkIn(frame, engine::Rect(450, 60, 60, 20)), 20);
    // The server's name on its line: more ink than the line without it.
    const engine::Rect name(460, 138, 40, 24);
    // The scene is drawn a second time with just this label emptied. Bright pixels of the
    // background count in both drawings and cancel out, leaving the name's own ink as the
    // difference.
    int named = inkIn(frame, name);
    screen->getServerNameLabel()->setString("");
    engine::Canvas unnamed(960, 640);
    director->drawScene(unnamed);
    EXPECT_GT(named, inkIn(unnamed, name) + 20);
}

}  // namespace
