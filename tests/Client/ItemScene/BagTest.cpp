/*
 * Builds the state that the item tests start from and drives it as a player would. The constructor
 * gives the launched client a hero and a plain scene; the bag is then pushed over that scene, taps
 * go through the touch dispatcher, and frames are stepped so that scene changes and answers take
 * effect. Two things are shared between calls: the scripted server, once one has been put in
 * place, and the count of sound effects already handed out.
 */
#include "BagTest.h"

#include <tinyxml.h>

#include <functional>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ScreenScene.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/audio/Audio.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

BagTest::BagTest() {
    logic().setUserId(kUid);
    Tutorial::setTutorialStep(60, true);
    // The role record is imported first and the fixture's own values are written over it, so they
    // hold whatever the record contains.
    m_hero = std::make_shared<Role>();
    m_hero->import(GameRes::resFindRoleData(1));
    m_hero->m_name = "Ayla";
    m_hero->m_party = kHeroClass;
    m_hero->m_money = kGold;
    m_hero->m_diamond = kDiamonds;
    m_hero->m_coupon = kCoupons;
    m_hero->m_items = std::make_shared<ItemManager>();
    logic().setOwnRole(m_hero);
    Director::getInstance()->replaceScene(screenScene(Layer::create()));
    frames(1);
}

void BagTest::give(int index, int count) {
    m_hero->m_items->addItem(index, count);
}

void BagTest::giveGem(int index, const std::string& guid, const std::map<int, int>& effects) {
    auto gem = std::make_shared<Item>();
    gem->m_itemIndex = index;
    gem->m_GUID = guid;
    gem->m_count = 1;
    gem->m_gemEffects = effects;
    m_hero->m_items->addItem(gem);
}

void BagTest::fillOrdinary(int entries) {
    // The size is read again on every pass. An index already in the bag is skipped, because giving
    // it would raise its count and add no entry.
    for (int index = 1; m_hero->m_items->GetRegularItemSize() < entries; ++index) {
        if (!m_hero->m_items->findItem(index)) give(index, 1);
    }
}

void BagTest::addItemRecord(const std::string& xml) {
    TiXmlDocument parsed;
    parsed.Parse(xml.c_str());
    ASSERT_TRUE(parsed.RootElement()) << xml;
    TiXmlElement* root = GameRes::doc_item.RootElement();
    ASSERT_TRUE(root);
    // TinyXML inserts a copy and returns it. The table must point at that copy, which the item
    // document owns, since the parsed one is gone when this method returns.
    TiXmlNode* added = root->InsertEndChild(*parsed.RootElement());
    TiXmlElement* record = added->ToElement();
    int id = 0;
    record->QueryIntAttribute("id", &id);
    GameRes::s_itemRes[id] = record;
}

ItemScene* BagTest::showBag() {
    Director::getInstance()->pushScene(ItemScene::scene());
    frames(1);
    // Throws away the sounds of opening, so a test's next call returns only what its own taps
    // caused.
    takeEffects();
    ItemScene* bag = running<ItemScene>();
    EXPECT_TRUE(bag);
    return bag;
}

Point BagTest::middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

void BagTest::tap(Node* node) {
    ASSERT_TRUE(node);
    TouchDispatcher::getInstance()->tap(middleOf(node));
}

void BagTest::tapTile(ItemScene* bag, int tile) {
    tap(bag->getTile(tile));
    frames(1);
}

void BagTest::confirm() {
    std::vector<MessageBox3*> open = confirmations();
    ASSERT_FALSE(open.empty());
    // The last box found counts as the newest, which relies on the order in which the walk meets
    // the children.
    tap(open.back()->getOkButton());
    frames(1);
}

std::vector<MessageBox3*> BagTest::confirmations() const {
    std::vector<MessageBox3*> found;
    // Held in a std::function because the lambda calls itself. It goes through the whole tree, so
    // boxes at any depth are found, each parent before its children.
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox3*>(child)) found.push_back(box);
            walk(child);
        }
    };
    if (Scene* scene = Director::getInstance()->getRunningScene()) walk(scene);
    return found;
}

std::vector<std::string> BagTest::confirmationTexts() const {
    std::vector<std::string> texts;
    for (MessageBox3* box : confirmations())
        texts.push_back(box->getMessageLabel() ? box->getMessageLabel()->getString() : "?");
    return texts;
}

ScriptedHttpBackend& BagTest::fresh() {
    m_server = std::make_shared<ScriptedHttpBackend>();
    // From here on server() and bodiesOf() look at this back end, and requests sent to the
    // launch's own one no longer count.
    HttpClient::getInstance()->setBackend(m_server);
    return *m_server;
}

std::vector<std::string> BagTest::bodiesOf(const std::string& method, const std::string& service) const {
    std::vector<std::string> bodies;
    // The same choice as server(), which is not const and cannot be called here.
    const ScriptedHttpBackend& current = m_server ? *m_server : launched.web();
    for (const auto& sent : current.sent()) {
        if (sent.url == gameUrl(method, service)) bodies.push_back(sent.body);
    }
    return bodies;
}

void BagTest::answerWith(const std::string& method, const std::string& document, const std::string& service) {
    server().addAnswer(gameUrl(method, service), document);
}

std::vector<std::string> BagTest::takeEffects() {
    const std::vector<std::string>& played = Audio::getInstance()->getPlayedEffects();
    // With 3 effects seen and 5 played, the last 2 are returned and the mark moves to 5. This
    // needs a list that only grows.
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}

std::string BagTest::text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}
