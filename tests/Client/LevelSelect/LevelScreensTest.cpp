/*
 * Sets up the player state the campaign screen tests start from, and lets them put a screen up,
 * touch it and read back what it did. The constructor writes that state into the client logic, so
 * it has to be in place before a screen is loaded. The two show methods then replace the
 * director's running scene, advance one frame and throw away the sounds heard so far, so that a
 * later takeEffects() returns what the test itself caused. Requests are read from the launched
 * application's backend until fresh() puts another in its place.
 */
#include "LevelScreensTest.h"

#include <functional>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/ScreenScene.h"
#include "Model/CardData.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/audio/Audio.h"
#include "platform/net/HttpClient.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

std::shared_ptr<CardData> ownedCard(int slot, int creature, int star) {
    auto card = std::make_shared<CardData>();
    card->m_slot = slot;
    card->m_cardIndex = creature;
    card->m_star = star;
    card->m_level = 5;
    card->m_stamina = star;
    return card;
}

}  // namespace

LevelScreensTest::LevelScreensTest() {
    logic().setUserId(kUid);
    Tutorial::setTutorialStep(60, true);
    m_hero = std::make_shared<Role>();
    m_hero->import(GameRes::resFindRoleData(1));
    m_hero->m_name = "Ayla";
    m_hero->m_party = 1;
    m_hero->m_level = kHeroLevel;
    m_hero->m_enegy = kEnergy;
    m_hero->m_diamond = kDiamonds;
    m_hero->m_items = std::make_shared<ItemManager>();
    m_hero->recover(-1);
    logic().setOwnRole(m_hero);
    const std::shared_ptr<CardManager>& cards = logic().GetCardManager();
    cards->AddLocalCard(ownedCard(101, 2001, 1));
    cards->AddLocalCard(ownedCard(102, 2003, 2));
    cards->AddLocalCard(ownedCard(103, 2008, 3));
    // card() looks the slot up in the card manager, so the cards must have been added before they
    // can be equipped.
    m_hero->SetEquipCard(0, card(101));
    m_hero->SetEquipCard(1, card(102));
    logic().installLocalEventHandle(
        EventCallback(EV_UpdateDiamend::s_eventId, EventHandler(this, &LevelScreensTest::onDiamonds)));
}

LevelScreensTest::~LevelScreensTest() {
    // The handler is bound to this object and has to come off the bus before the object goes;
    // without client logic there is no bus to take it from.
    if (launched.logic())
        logic().uninstallLocalEventHandle(
            EventCallback(EV_UpdateDiamend::s_eventId, EventHandler(this, &LevelScreensTest::onDiamonds)));
}

void LevelScreensTest::onDiamonds(GameEvent* event) {
    if (auto* diamonds = dynamic_cast<EV_UpdateDiamend*>(event)) m_diamondTotals.push_back(diamonds->diamond);
}

std::shared_ptr<CardData> LevelScreensTest::card(int slot) const {
    return launched.logic()->GetCardManager()->FindLocalCard(slot);
}

LevelSelectScene* LevelScreensTest::showLevels(int difficulty, int scene, int level) {
    logic().m_difficulty = difficulty;
    logic().m_scene = scene;
    LevelSelectScene* screen = LevelSelectScene::Load();
    EXPECT_TRUE(screen);
    if (!screen) return nullptr;
    // The reference keeps the returned pointer usable after another scene has replaced this
    // screen.
    m_shown.emplace_back(screen);
    screen->selectScene(difficulty, scene, level);
    Director::getInstance()->replaceScene(screenScene(screen));
    frames(1);
    takeEffects();
    return screen;
}

LevelScene* LevelScreensTest::showPreBattle() {
    Director::getInstance()->replaceScene(LevelScene::scene());
    frames(1);
    takeEffects();
    LevelScene* screen = running<LevelScene>();
    if (screen) m_shown.emplace_back(screen);
    return screen;
}

Point LevelScreensTest::middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

void LevelScreensTest::tap(Node* node) {
    ASSERT_TRUE(node);
    TouchDispatcher::getInstance()->tap(middleOf(node));
}

void LevelScreensTest::drag(Node* from, const Point& to) {
    ASSERT_TRUE(from);
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    Point start = middleOf(from);
    touches->touchBegan(0, start);
    // Four equal moves: from x 100 to x 300 the finger passes 150, 200, 250 and 300. The last move
    // already lands on the target, before the finger lifts, and a frame runs after each one.
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        float t = static_cast<float>(step) / kSteps;
        touches->touchMoved(0, Point(start.x + (to.x - start.x) * t, start.y + (to.y - start.y) * t));
        frames(1);
    }
    touches->touchEnded(0, to);
}

ScriptedHttpBackend& LevelScreensTest::fresh() {
    m_server = std::make_shared<ScriptedHttpBackend>();
    HttpClient::getInstance()->setBackend(m_server);
    return *m_server;
}

std::vector<MessageBox3*> LevelScreensTest::confirmations() const {
    std::vector<MessageBox3*> found;
    // A std::function, because the lambda calls itself. It walks depth first and also looks inside
    // a box it has found.
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox3*>(child)) found.push_back(box);
            walk(child);
        }
    };
    if (Scene* scene = Director::getInstance()->getRunningScene()) walk(scene);
    return found;
}

std::vector<std::string> LevelScreensTest::bodiesOf(const std::string& method,
                                                    const std::string& service) const {
    std::vector<std::string> bodies;
    // Only the backend now in use is read, so requests sent before a call to fresh() no longer
    // count.
    const ScriptedHttpBackend& current = m_server ? *m_server : launched.web();
    for (const auto& sent : current.sent()) {
        if (sent.url == gameUrl(method, service)) bodies.push_back(sent.body);
    }
    return bodies;
}

std::vector<std::string> LevelScreensTest::takeEffects() {
    const std::vector<std::string>& played = Audio::getInstance()->getPlayedEffects();
    // The played list must only grow between calls: with 3 effects seen and 5 played, the last 2
    // are returned.
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}
