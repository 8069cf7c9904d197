#include "CardMenuTest.h"

#include <tinyxml.h>

#include <algorithm>

#include "Battle/Role.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/Support/StandInLog.h"
#include "Client/WebClientTest.h"
#include "Model/CardData.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

void CardMenuTest::SetUp() {
    WidgetTest::SetUp();
    ClientLogic::s_myDomain = kHost;
    logic()->setUserId("10001");
    m_role = std::make_shared<Role>();
    m_role->m_enegy = 40;
    m_role->m_money = 1200;
    m_role->m_diamond = 75;
    logic()->setOwnRole(m_role);
    StandInLog::reset();
}

void CardMenuTest::TearDown() {
    CardMenuScene::reset();
    WidgetTest::TearDown();
}

// The card returned is the one given to the collection, so a caller may go on setting fields on
// it. Stamina is set to the star count, so a star 3 card has stamina 3.
std::shared_ptr<CardData> CardMenuTest::addCard(int slot, int creatureId, int star, int level) {
    auto card = std::make_shared<CardData>();
    card->m_slot = slot;
    card->m_cardIndex = creatureId;
    card->m_star = star;
    card->m_level = level;
    card->m_stamina = star;
    logic()->GetCardManager()->appendCard(card);
    return card;
}

void CardMenuTest::addSampleCards() {
    TiXmlDocument document;
    // A failed load ends this function but not the test that called it, which would then go on
    // without the sample cards.
    ASSERT_TRUE(document.LoadFile(std::string(VELMORA_ANSWERS) + "cards-300.xml"));
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Card"); element;
         element = element->NextSiblingElement("Card")) {
        auto card = std::make_shared<CardData>();
        card->import(element);
        logic()->GetCardManager()->appendCard(card);
    }
}

void CardMenuTest::putInTeam(int teamSlot, const std::shared_ptr<CardData>& card) {
    m_role->SetEquipCard(teamSlot, card);
}

void CardMenuTest::putOnFate(int fateSlot, const std::shared_ptr<CardData>& card) {
    m_role->m_fateCards[fateSlot] = card;
}

// Writes four columns, cultivateItem1 to cultivateItem4, filling missing ones with -1: {7, 9}
// gives 7, 9, -1, -1. Slots after the fourth are dropped. The answer has to be queued before
// updateCultivateRecord asks for it.
void CardMenuTest::train(const std::vector<int>& cardSlots) {
    std::string answer = "<CultivateResult><result>0</result><isClear>0</isClear>";
    for (size_t i = 0; i < 4; ++i) {
        std::string column = "cultivateItem" + std::to_string(i + 1);
        int slot = i < cardSlots.size() ? cardSlots[i] : -1;
        answer += "<" + column + ">" + std::to_string(slot) + "</" + column + ">";
    }
    m_web->addAnswer(std::string("http://") + kHost + "/velmora.asmx/getCultivateRecord",
                     answer + "</CultivateResult>");
    logic()->updateCultivateRecord();
    frames(1);
}

CardMenuScene* CardMenuTest::openMenu(int startPage) {
    // Zero leaves the initial page as it is. The page has to be set before scene() builds the
    // menu.
    if (startPage) CardMenuScene::setInitialPage(startPage);
    Scene* scene = CardMenuScene::scene();
    m_menu = dynamic_cast<CardMenuScene*>(scene->getChildByTag(CardMenuScene::kTag));
    Director::getInstance()->pushScene(scene);
    frames(1);
    // The result is dropped on purpose: this moves the cursor past the opening's calls, so a
    // test's next takeCalls starts after them.
    takeCalls();
    return m_menu;
}

CardMenuScene* CardMenuTest::runningMenu() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<CardMenuScene*>(scene->getChildByTag(CardMenuScene::kTag)) : nullptr;
}

// Returns 0 when the list is already built. Reaching the limit records a failure but still
// returns, so a build that never ends cannot hang the test.
int CardMenuTest::buildList(int limit) {
    int stepped = 0;
    while (m_menu->isBuilding() && stepped < limit) {
        frames(1);
        ++stepped;
    }
    EXPECT_FALSE(m_menu->isBuilding()) << "the build ends within " << limit << " frames";
    return stepped;
}

// The middle is taken in the widget's own space and then converted, so it follows wherever the
// list has laid the card out. The entry must already have its widget.
Point CardMenuTest::cardPoint(size_t position) const {
    CreatureCard* card = entry(position).m_card.get();
    const Size& size = card->getContentSize();
    return card->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

std::vector<int> CardMenuTest::shownSlots() const {
    std::vector<int> slots;
    for (const MenuCard& shown : m_menu->getCards()) {
        // An entry counts when it is flagged as shown, has a widget and that widget is visible;
        // the flag alone is not enough.
        if (shown.m_shown && shown.m_card && shown.m_card->isVisible())
            slots.push_back(shown.m_card->getCardData()->m_slot);
    }
    return slots;
}

bool CardMenuTest::chosen(int cardSlot) const {
    for (const MenuCard& shown : m_menu->getCards()) {
        if (shown.m_card && shown.m_card->getCardData()->m_slot == cardSlot)
            return shown.m_chosenMark && shown.m_chosenMark->getParent() == shown.m_card.get();
    }
    return false;
}

bool CardMenuTest::selected(int cardSlot) const {
    return m_menu->isCardSelected(cardSlot);
}

int CardMenuTest::bodyGrey(size_t position) const {
    // Reads the red channel alone, which stands for the grey level as long as the tint has equal
    // channels.
    return entry(position).m_card->GetBody()->GetBody()->getColor().r;
}

void CardMenuTest::tapTab(int page) {
    MenuItem* tab = m_menu->getTab(page);
    ASSERT_TRUE(tab) << page;
    Rect area = tab->rect();
    // The tab's rectangle is in its parent's space, so the parent does the conversion.
    TouchDispatcher::getInstance()->tap(
        tab->getParent()->convertToWorldSpace(Point(area.getMidX(), area.getMidY())));
}

void CardMenuTest::press(const Point& point) {
    TouchDispatcher::getInstance()->touchBegan(0, point);
}

void CardMenuTest::moveTo(const Point& point) {
    TouchDispatcher::getInstance()->touchMoved(0, point);
}

void CardMenuTest::release(const Point& point) {
    TouchDispatcher::getInstance()->touchEnded(0, point);
}

ControlButton* CardMenuTest::closeButton(Node* screen) {
    for (Node* child : screen->getChildren()) {
        if (auto* button = dynamic_cast<ControlButton*>(child)) return button;
    }
    return nullptr;
}

MessageBox3* CardMenuTest::confirmBox() const {
    for (Node* child : m_menu->getChildren()) {
        if (auto* box = dynamic_cast<MessageBox3*>(child)) return box;
    }
    return nullptr;
}

std::string CardMenuTest::cardUrl(const std::string& method) {
    return std::string("http://") + kHost + "/CardService.asmx/" + method;
}

std::vector<std::string> CardMenuTest::bodiesOf(const std::string& method) const {
    std::vector<std::string> bodies;
    for (const auto& sent : m_web->sent()) {
        if (sent.url == cardUrl(method)) bodies.push_back(sent.body);
    }
    return bodies;
}

std::vector<std::string> CardMenuTest::takeCalls() {
    const std::vector<std::string>& calls = StandInLog::calls();
    // A log shorter than the cursor has been reset, so reading restarts at its beginning. With 5
    // seen and 8 logged the last 3 are returned; with 8 seen and 2 logged, both are.
    if (m_callsSeen > calls.size()) m_callsSeen = 0;
    std::vector<std::string> fresh(calls.begin() + static_cast<long>(m_callsSeen), calls.end());
    m_callsSeen = calls.size();
    return fresh;
}

Scene* CardMenuTest::runningScene() const {
    return Director::getInstance()->getRunningScene();
}
