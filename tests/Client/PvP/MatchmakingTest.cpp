/*
 * Builds the scripted world the matchmaking tests run in and keeps a record of what the popup
 * sends. The constructor sets the user, relay options, hero and screen first, then scripts the
 * default answers, so a test may call open at once. Changing an answer replaces the whole HTTP
 * back end, while the list of answers and the requests already sent are carried over. Request
 * counts therefore grow through a test, whatever is rescripted in between.
 */
#include "MatchmakingTest.h"

#include <chrono>
#include <thread>

#include "Battle/Role.h"
#include "Client/CommonUI/PvP.h"
#include "Client/GameApp.h"
#include "Client/ScreenScene.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerLogic.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Layer.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

MatchmakingTest::MatchmakingTest() {
    logic().setUserId(kUid);
    ClientLogic::s_myPVPServer = "127.0.0.1";
    GameApp::RelayOptions options;
    options.port = relay.port();
    options.connectAttempts = 4;
    options.connectIntervalMs = 250;
    GameApp::setRelayOptions(options);
    m_hero = std::make_shared<Role>();
    m_hero->m_name = "Mira";
    logic().setOwnRole(m_hero);
    m_screen = Layer::create();
    Director::getInstance()->replaceScene(screenScene(m_screen));
    lobbyAnswers("requestPvP2-waiting.xml");
    answerWith("enterPvP", "enterPvP.xml");
    answerWith("hostPvP", "hostPvP.xml");
    frames(1);
}

// The popup is reached through static functions, so it is reset here and does not carry over into
// the next test.
MatchmakingTest::~MatchmakingTest() {
    PvP::reset();
}

PvP* MatchmakingTest::open() {
    PvP::onSetPvP(m_screen, true);
    PvP* popup = PvP::getPvP();
    EXPECT_TRUE(popup);
    return popup;
}

void MatchmakingTest::lobbyAnswers(const std::string& file) {
    answerWith("requestPvP2", file);
}

// Each change makes a fresh back end, so the newest answer is the one used;
// what was sent before stays readable through the earlier back ends.
void MatchmakingTest::answerWith(const std::string& method, const std::string& file) {
    answerInTurn(method, {file});
}

// Replaces the answers of one method and rebuilds the back end from the full list. The old entry
// is kept with an empty name, which the rebuild skips, and the new one is appended.
void MatchmakingTest::answerInTurn(const std::string& method, const std::vector<std::string>& files) {
    // Copied before m_server is replaced, because the old back end may go away with its list.
    std::vector<ScriptedHttpBackend::Sent> before =
        m_server ? m_server->sent() : std::vector<ScriptedHttpBackend::Sent>();
    for (auto& [known, documents] : m_answers)
        if (known == method) known.clear();
    std::vector<std::string> documents;
    for (const std::string& file : files) documents.push_back(answer(file));
    m_answers.emplace_back(method, documents);
    m_server = std::make_shared<ScriptedHttpBackend>();
    for (const auto& [known, list] : m_answers) {
        if (known.empty()) continue;
        for (const std::string& document : list) m_server->addAnswer(gameUrl(known), document);
    }
    HttpClient::getInstance()->setBackend(m_server);
    m_sentBefore.insert(m_sentBefore.end(), before.begin(), before.end());
}

// Earlier back ends come first and the current one last, so the bodies stay in sending order and
// back() is the newest.
std::vector<std::string> MatchmakingTest::bodiesOf(const std::string& method) const {
    std::vector<std::string> bodies;
    for (const auto* list : {&m_sentBefore, &m_server->sent()}) {
        for (const auto& sent : *list)
            if (sent.url == gameUrl(method)) bodies.push_back(sent.body);
    }
    return bodies;
}

// Needs the in-process transport to be current; with a relay transport the cast gives null and the
// assertion fails.
void MatchmakingTest::recordLocalRequests() {
    auto local = std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork());
    ASSERT_TRUE(local);
    m_local = std::make_unique<BusRecorder>(
        [&](const EventCallback& e) { local->getServerLogic()->installRemoteEventHandle(e); },
        std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                              REQ_StartBattle::s_eventId});
}

std::vector<unsigned short> MatchmakingTest::localRequests() const {
    return m_local ? idsOf(m_local->seen) : std::vector<unsigned short>{};
}

bool MatchmakingTest::transportType(int type) const {
    GameApp* app = GameApp::App();
    return app && app->getNetWork() && app->getNetWork()->getNetWorkType() == type;
}

// Taps the middle of the node: for a size of 100 x 40 that is the local point (50, 20), converted
// to world space.
void MatchmakingTest::tap(Node* node) {
    ASSERT_TRUE(node);
    const Size& size = node->getContentSize();
    TouchDispatcher::getInstance()->tap(node->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
}

std::string MatchmakingTest::text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}
