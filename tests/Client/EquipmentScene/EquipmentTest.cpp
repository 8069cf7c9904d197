/*
 * Builds the hero, the scripted server and the helpers that the equipment and gem screen tests
 * share. The constructor fits out the hero completely before handing it to the client logic, then
 * listens for diamond updates until the destructor. A test usually adjusts hero, pieces or bag
 * first, then shows a screen, queues an answer, taps and runs a frame for the answer to arrive.
 * Requests and sounds are read back from records that pile up, so fresh() and takeEffects() mark
 * where a new observation starts.
 */
#include "EquipmentTest.h"

#include <functional>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/GemScene/GemScene.h"
#include "Model/Equipment.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/audio/Audio.h"
#include "platform/net/HttpClient.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

EquipmentTest::EquipmentTest() {
    logic().setUserId(kUid);
    ClientLogic::s_myDomain = kGameHost;
    // The tutorial reacts at particular steps, such as 43 or 72; 100 keeps it from moving while a
    // test is about something else.
    Tutorial::setTutorialStep(100, true);
    m_hero = std::make_shared<Role>();
    m_hero->import(GameRes::resFindRoleData(1));
    m_hero->m_party = 1;
    m_hero->m_level = 10;
    m_hero->m_enegy = 30;
    m_hero->m_money = kGold;
    m_hero->m_diamond = kDiamonds;
    m_hero->m_items = std::make_shared<ItemManager>();
    // Just the part is set here; level and grade keep the values a new piece starts with.
    for (int part = 0; part < 3; ++part) {
        auto worn = std::make_shared<Equipment>();
        worn->m_part = part;
        m_hero->changeEquipment(worn);
    }
    m_hero->recover(-1);
    logic().setOwnRole(m_hero);
    logic().installLocalEventHandle(EventCallback(this, &EquipmentTest::onDiamonds));
}

EquipmentTest::~EquipmentTest() {
    // The client logic may already be gone, and then there is nothing to unregister from. The
    // callback must name the same object and method as the one installed.
    if (launched.logic()) logic().uninstallLocalEventHandle(EventCallback(this, &EquipmentTest::onDiamonds));
}

void EquipmentTest::onDiamonds(EV_UpdateDiamend* event) {
    m_diamondTotals.push_back(event->diamond);
}

Equipment& EquipmentTest::piece(int part) {
    // The lookup throws when the part is missing, for example after a test has erased it, instead
    // of adding an empty entry.
    return *m_hero->m_equipment.at(part);
}

void EquipmentTest::setBag(const std::vector<std::pair<int, int>>& items) {
    // The whole manager is replaced rather than emptied, so code still holding the old one would
    // not see the new items.
    m_hero->m_items = std::make_shared<ItemManager>();
    for (const auto& [index, count] : items) m_hero->m_items->addItem(index, count);
}

EquipmentScene* EquipmentTest::showEquipment() {
    Director::getInstance()->replaceScene(EquipmentScene::scene());
    frames(1);
    // Sounds from opening are dropped, so a test's first takeEffects() starts with its own
    // actions.
    takeEffects();
    return running<EquipmentScene>();
}

GemScene* EquipmentTest::showGems() {
    Director::getInstance()->replaceScene(GemScene::scene());
    frames(1);
    takeEffects();
    return running<GemScene>();
}

Point EquipmentTest::middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

void EquipmentTest::tap(Node* node) {
    // A failed assertion here leaves just this function; the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(node);
    TouchDispatcher::getInstance()->tap(middleOf(node));
}

// Walks the running scene depth first, a parent before its children, and gives an empty list when
// no scene runs. confirm() relies on this order when it takes the last box as the newest.
std::vector<MessageBox3*> EquipmentTest::confirmations() const {
    std::vector<MessageBox3*> found;
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox3*>(child)) found.push_back(box);
            walk(child);
        }
    };
    if (Scene* scene = Director::getInstance()->getRunningScene()) walk(scene);
    return found;
}

void EquipmentTest::confirm() {
    std::vector<MessageBox3*> open = confirmations();
    ASSERT_FALSE(open.empty());
    tap(open.back()->getOkButton());
}

ScriptedHttpBackend& EquipmentTest::fresh() {
    // The fixture and the HTTP client share the new backend, so bodiesOf() afterwards sees just
    // the requests sent from here on.
    m_server = std::make_shared<ScriptedHttpBackend>();
    HttpClient::getInstance()->setBackend(m_server);
    return *m_server;
}

std::vector<std::string> EquipmentTest::bodiesOf(const std::string& method,
                                                 const std::string& service) const {
    std::vector<std::string> bodies;
    // Until fresh() has been called, the requests are those of the launched application's own
    // server.
    const ScriptedHttpBackend& current = m_server ? *m_server : launched.web();
    for (const auto& sent : current.sent()) {
        if (sent.url == gameUrl(method, service)) bodies.push_back(sent.body);
    }
    return bodies;
}

std::vector<std::string> EquipmentTest::takeEffects() {
    const std::vector<std::string>& played = Audio::getInstance()->getPlayedEffects();
    // Returns what was played since the last call: with 3 seen and 5 played, the last two. This
    // needs a list that grows at its end and is not cleared in between.
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}

// The parameters take diamonds before gold, the reverse of the element order and of buyAnswer().
std::string EquipmentTest::priceAnswer(int product, int diamonds, int gold) {
    return "<DataSet><Table><productId>" + std::to_string(product) + "</productId><goldPrice>" +
           std::to_string(gold) + "</goldPrice><diamendPrice>" + std::to_string(diamonds) +
           "</diamendPrice></Table></DataSet>";
}

// The markup is escaped because the bag travels as text inside the item element of buyAnswer(), to
// be parsed as a document of its own after unescaping.
std::string EquipmentTest::bagDocument(const std::vector<std::pair<int, int>>& items) {
    std::string bag = "&lt;Items&gt;";
    for (const auto& [index, count] : items)
        bag +=
            "&lt;Item itemIndex=\"" + std::to_string(index) + "\" num=\"" + std::to_string(count) + "\"/&gt;";
    return bag + "&lt;/Items&gt;";
}

std::string EquipmentTest::buyAnswer(int result, int gold, int diamonds, const std::string& bag) {
    return "<BuyItemResult><result>" + std::to_string(result) + "</result><gold>" + std::to_string(gold) +
           "</gold><diamond>" + std::to_string(diamonds) + "</diamond><item>" + bag +
           "</item></BuyItemResult>";
}

// The answer goes to the current server, so it has to be added after any call to fresh(), which
// would discard it.
void EquipmentTest::answerPrice(int product, int diamonds, int gold) {
    server().addAnswer(gameUrl("getShopItemData", "ItemService.asmx"), priceAnswer(product, diamonds, gold));
}
