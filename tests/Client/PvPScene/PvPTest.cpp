/*
 * Drives the ranking screen through the running application: the constructor logs a hero in over a
 * plain scene, and open() pushes the screen on top and steps frames until its reply is handled.
 * Requests go to the launched application's scripted server until fresh() installs another, after
 * which server(), answerWith() and bodiesOf() work on the new one. Taps pass through the touch
 * dispatcher at a node's centre, and sound effects are read as those added since the last look.
 */
#include "PvPTest.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/PvPScene/PvPRankingItem.h"
#include "Client/PvPScene/PvPRankingView.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/ScreenScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/audio/Audio.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Layer.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

PvPTest::PvPTest() {
    logic().setUserId(kUid);
    Tutorial::setTutorialStep(91, true);
    m_hero = std::make_shared<Role>();
    m_hero->import(GameRes::resFindRoleData(1));
    m_hero->m_name = "Ayla";
    m_hero->m_party = 1;
    m_hero->m_glory = kStoredGlory;
    m_hero->m_leader = kLeadership;
    m_hero->m_items = std::make_shared<ItemManager>();
    logic().setOwnRole(m_hero);
    // Leaves a plain scene at the bottom of the stack, so that popping the ranking screen returns
    // to something. The frame makes it the running scene before a test pushes onto it.
    Director::getInstance()->replaceScene(screenScene(Layer::create()));
    frames(1);
}

PvPTest::~PvPTest() {
    RewardItem::reset();
}

PvPScene* PvPTest::open(const std::string& rankingAnswer) {
    // The answer must be scripted before the push, as the screen asks for the ranking by itself
    // when it is shown.
    if (!rankingAnswer.empty()) answerWith("GetPvPRankings", answer(rankingAnswer));
    Director::getInstance()->pushScene(PvPScene::scene());
    frames(2);
    // The result is dropped on purpose: this moves the mark past the sounds of opening, and a test
    // then sees just those of its own taps.
    takeEffects();
    PvPScene* screen = running();
    EXPECT_TRUE(screen);
    return screen;
}

PvPScene* PvPTest::running() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<PvPScene*>(scene->getChildren().front());
}

std::vector<PvPRankingItem*> PvPTest::rows(PvPScene* screen) {
    std::vector<PvPRankingItem*> found;
    // The pointers are borrowed from the view. Switching lists replaces the rows, so call rows()
    // again afterwards instead of keeping the result.
    for (const auto& row : screen->getRankingView()->getRows()) found.push_back(row.get());
    return found;
}

void PvPTest::tap(Node* node) {
    ASSERT_TRUE(node);
    const Size& size = node->getContentSize();
    // The centre is given in the node's own space and turned into a world point, which is what the
    // dispatcher works with. A node covered by another may therefore not receive the tap.
    TouchDispatcher::getInstance()->tap(node->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
}

ScriptedHttpBackend& PvPTest::fresh() {
    m_server = std::make_shared<ScriptedHttpBackend>();
    HttpClient::getInstance()->setBackend(m_server);
    return *m_server;
}

void PvPTest::closeBoxes() {
    for (MessageBox2* box : boxes()) tap(box->getOkButton());
    frames(1);
}

void PvPTest::answerWith(const std::string& method, const std::string& document) {
    server().addAnswer(gameUrl(method), document);
}

std::vector<std::string> PvPTest::bodiesOf(const std::string& method) const {
    std::vector<std::string> bodies;
    // m_server is null until fresh() is called; before that the launched application's own server
    // holds the requests. After fresh(), requests sent earlier are no longer counted.
    const ScriptedHttpBackend& current = m_server ? *m_server : launched.web();
    for (const auto& sent : current.sent()) {
        if (sent.url == gameUrl(method)) bodies.push_back(sent.body);
    }
    return bodies;
}

std::vector<std::string> PvPTest::takeEffects() {
    const std::vector<std::string>& played = Audio::getInstance()->getPlayedEffects();
    // m_effectsSeen is an index into the growing list of played effects: with 5 seen and 7 played,
    // the last two are returned and the mark moves to 7.
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}

std::string PvPTest::text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void PvPTest::useGloryTable(const std::string& document) {
    TiXmlDocument& table = GameRes::getGloryDoc();
    // Parse() appends to what the document already holds, so without Clear() the old root would
    // stay first and be the one found. The table is shared by the whole process, so the change
    // outlasts the call.
    table.Clear();
    table.Parse(document.c_str());
    ASSERT_TRUE(table.RootElement()) << document;
}
