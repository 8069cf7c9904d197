// The card draw end to end: from the hub's draw shortcut (the card menu
// never shown) against an HTTP server on 127.0.0.1 reached through
// libcurl, ten silver cards for three tickets and diamonds after the
// confirmation, revealed in two rows with their bonus card after them,
// and back to the hub with the card menu gone; then the card menu from
// the hub, a drawn card dragged into the team and saved, levelled up with
// the quick-selected food, and a campaign battle at the embedded server
// that fields it at its new level.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardChashaponPage.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardIntensifyPage.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/WidgetTest.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/Support/HubLoopback.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/base/Random.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/menus/MenuItem.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

// Builds the card list of a draw answer, with slots counting up from first: cards(601, 10) gives
// 601 to 610. The markup is escaped because it travels as text inside an element of the outer
// answer and is parsed separately. All cards share index 2003 and level 1, so only the slot tells
// them apart.
std::string cards(int first, int count) {
    std::string text = "&lt;Cards&gt;";
    for (int slot = first; slot < first + count; ++slot)
        text += "&lt;Card slot=\"" + std::to_string(slot) +
                "\" cardIndex=\"2003\" start=\"2\" level=\"1\" exp=\"0\" stamina=\"2\" awake=\"0\" "
                "gbAttend=\"0\"/&gt;";
    return text + "&lt;/Cards&gt;";
}

// The page's close button: its first button.
Node* closeButton(Node* page) {
    // Looks at direct children in their order and returns null if none is a button. A button added
    // ahead of the close button would be tapped instead.
    for (Node* child : page->getChildren()) {
        if (dynamic_cast<ControlButton*>(child)) return child;
    }
    return nullptr;
}

// Works in the node's own coordinates, so the conversion includes the node's own scale and
// position as well as those of its ancestors.
Point middleOf(Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

// The list widget of a collection slot in the card menu.
CreatureCard* listCard(CardMenuScene* menu, int cardSlot) {
    for (const auto& entry : menu->getCards()) {
        // Entries without a widget are skipped. Null means that the list shows no such card, which
        // can also be the case while it is still being built.
        if (entry.m_card && entry.m_card->getCardData()->m_slot == cardSlot) return entry.m_card.get();
    }
    return nullptr;
}

// The battle's units of a creature, on either side.
std::vector<std::shared_ptr<Creature>> unitsOf(const Battle& battle, int creatureId) {
    std::vector<std::shared_ptr<Creature>> units;
    for (const auto& team : {battle.m_team1, battle.m_team2}) {
        // A missing team ends the loop at once, and empty places in a team are skipped.
        for (int slot = 0; team && slot < CardEquipPage::kTeamSlots; ++slot) {
            std::shared_ptr<Creature> unit = team->getCreatureByIndex(slot);
            if (unit && unit->m_creatureId == creatureId) units.push_back(unit);
        }
    }
    return units;
}

class CardDrawLoopbackTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_hosts = std::make_unique<LoopbackHosts>();
        // Starts from a client without leftover requests, before the domain is pointed at the
        // local server.
        HttpClient::getInstance()->reset();
        ClientLogic::s_myDomain = m_hosts->host();
        DC()->setUserId("10001");
        Tutorial::setTutorialStep(100, true);
        m_role = std::make_shared<Role>();
        m_role->import(GameRes::resFindRoleData(1));
        m_role->m_level = 20;
        m_role->m_diamond = 1000;
        m_role->m_items = std::make_shared<ItemManager>();
        // Three tickets for a draw of ten leave seven cards to be paid in diamonds, which is what
        // brings up the confirmation.
        m_role->m_items->addItem(11, 3);
        m_role->recover(-1);
        DC()->setOwnRole(m_role);
        // Answers are registered before any screen loads, because the hub starts polling as soon
        // as it is shown.
        hub_loopback::answerHubPolls(*m_hosts);
        m_hosts->answer("/CardService.asmx/equipCard", WebClientTest::answer("equipCard-drawn.xml"));
        m_hosts->answer("/CardService.asmx/fildCard", WebClientTest::answer("fildCard-drawn.xml"));
        for (const char* method : {"userEnterMap", "userMove", "startBattleEnegy"})
            m_hosts->answer(std::string("/velmora.asmx/") + method,
                            WebClientTest::answer(std::string(method) + ".xml"));
        m_hosts->answer("/velmora.asmx/winBattle", WebClientTest::answer("winBattle-10105.xml"));
        m_role->m_leader = 10;
        SceneRecord& record = DC()->getSceneRecord();
        // Levels 10101 to 10104 count as finished, each with an evaluation of 3, so 10105 is next.
        // The level selection and the winBattle answer both depend on that.
        record.m_normalFinished = 10104;
        for (int map = 10101; map <= 10104; ++map) record.m_evaluate[map] = 3;
        // A returning player: no login bonus over the hub to take the taps.
        DC()->setNewRegister(false);
        // The balances in the answer are what the test later finds in the role: no tickets of item
        // 11 left and 300 diamonds, that is 700 of the 1000 spent, or 100 for each of the seven
        // cards without a ticket.
        m_hosts->answer(
            "/CardService.asmx/cashapon",
            "<CashaponResult><result>1</result><item>11</item><itemNum>0</itemNum><gold>5000</gold>"
            "<diamond>300</diamond><freeCashapon>0</freeCashapon><firstGoldCashapon>0"
            "</firstGoldCashapon><cashaponType>2</cashaponType><cardR>" +
                cards(601, 10) + "</cardR><cardRBonus>" + cards(611, 1) + "</cardRBonus></CashaponResult>");
    }
    void TearDown() override {
        // The client is reset while the server still exists, so no request is left talking to a
        // host that is gone. Random::reset() undoes the fixed seed of the test.
        HttpClient::getInstance()->reset();
        Random::reset();
        m_hosts.reset();
        CardMenuScene::reset();
        WidgetTest::TearDown();
    }
    template <class Condition>
    static bool runUntil(Condition condition) {
        return hub_loopback::runUntil(condition);
    }
    // True once no request is pending. It has to follow the tap that sends the request, since with
    // nothing sent it holds at once.
    bool settled() {
        return runUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
    }
    template <class T>
    static T* running() {
        // A screen is taken to be the first child of the running scene. The result is null without
        // a scene, without children or when another type of screen is there.
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren()[0]) : nullptr;
    }
    // The screen running and taking touches.
    template <class T>
    T* ready() {
        T* screen = nullptr;
        // The screen is looked up again on every try, because the running scene may change while
        // waiting. Waiting for touch dispatch matters: a tap made while it is off would be lost.
        bool found = runUntil([&] {
            screen = running<T>();
            return screen && screen->isRunning() && TouchDispatcher::getInstance()->isDispatchEvents();
        });
        return found ? screen : nullptr;
    }
    // The methods asked of both services, in arrival order, but for the
    // hub's own polls.
    std::vector<std::string> asked() {
        static const std::vector<std::string> kHubOwn = {
            "getLastChatChannel2Time", "getUserQuest",        "GetOperationNotice", "getUserCultivateState",
            "getUserInformState",      "getFriendInvitation", "getUserEnegy"};
        std::vector<std::string> methods;
        for (const std::string& path : m_hosts->paths()) {
            std::string method = path.substr(path.rfind('/') + 1);
            // Leaves out the hub's polls, whose number depends on how long the hub is shown, so
            // that the rest can be compared as an exact sequence.
            if (std::find(kHubOwn.begin(), kHubOwn.end(), method) == kHubOwn.end()) methods.push_back(method);
        }
        return methods;
    }

    std::unique_ptr<LoopbackHosts> m_hosts;
    std::shared_ptr<Role> m_role;
};

TEST_F(CardDrawLoopbackTest, TenSilverCardsFromTheHubShortcutThenTeamLevelUpAndACampaignBattle) {
    // Fixed before the hub loads, so random choices from here to the battle repeat from run to
    // run.
    Random::seed(2);
    MainScene* hub = MainScene::Load();
    ASSERT_TRUE(hub);
    showScreen(hub);
    ASSERT_TRUE(settled()) << "the hub's polls answered";
    tap(hub->getButton("btnGotoCashapon"));
    tap(hub->getButton("btnGotoCashapon"));
    frames(1);
    auto* page = running<CardChashaponPage>();
    ASSERT_TRUE(page) << "the draw page alone over the hub";
    // A weak reference does not keep the menu alive, so it can show later that the menu was really
    // freed.
    WeakRef<CardMenuScene> menu(page->getOwner());
    ASSERT_TRUE(menu.get());

    tap(page->getModeButton(CardChashaponPage::kTenCards));
    tap(page->getAltarButton(CardChashaponPage::kSilverTicket));
    MessageBox3* box = nullptr;
    // The box is added beside the page, not inside it, so it is searched for among the page's
    // siblings.
    for (Node* child : page->getParent()->getChildren()) {
        if (auto* found = dynamic_cast<MessageBox3*>(child)) box = found;
    }
    ASSERT_TRUE(box) << "the diamonds for seven cards are confirmed";
    tap(box->getOkButton());
    ASSERT_TRUE(settled());
    // An answered request does not yet mean that the cards are on show, so this waits for the ten
    // widgets as well.
    ASSERT_TRUE(runUntil([&] { return page->getTenCards().size() == 10; }));
    EXPECT_EQ(m_hosts->fieldsTo("/CardService.asmx/cashapon"),
              (std::vector<Fields>{{{"uid", "10001"}, {"ticketId", "2"}, {"type", "2"}}}));
    EXPECT_EQ(m_role->m_diamond, 300);
    EXPECT_EQ(m_role->m_items->findItemNum(11), 0);
    EXPECT_EQ(DC()->GetCardManager()->getCards().size(), 11u) << "the ten and the bonus";

    // 1.7 s and then 0.1 s for each further card, each growing in 0.45 s.
    frames(102 + 54 + 27);
    for (size_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(page->getTenCards()[i]->getScale(), 0.8f) << i;
    TouchDispatcher::getInstance()->tap(Point(100, 600));
    ASSERT_TRUE(page->getSingleCard()) << "the bonus card";
    EXPECT_EQ(page->getSingleCard()->getCardData()->m_slot, 611);
    // Two seconds for the bonus card to finish appearing before the next tap dismisses it.
    frames(120);
    TouchDispatcher::getInstance()->tap(Point(100, 600));
    EXPECT_FALSE(page->getSingleCard());

    tap(closeButton(page));
    // Compares the pointer as well: the very hub from the start has to come back, not a new one.
    ASSERT_TRUE(ready<MainScene>() == hub);
    // The hub polls again as it returns, the chat poll under an overlay
    // that takes the taps until it is answered.
    ASSERT_TRUE(settled());
    frames(2);
    EXPECT_FALSE(menu.get()) << "the card menu went with its draw page";
    EXPECT_FALSE(DC()->isScreenOpen(ClientLogic::Screen::CardMenu));

    // The card button: the menu on its team page; a drawn card dragged
    // from the list onto the second team slot and saved.
    tap(hub->getButton("btnCardMenuView"));
    tap(hub->getButton("btnCardMenuView"));
    CardMenuScene* cardMenu = ready<CardMenuScene>();
    ASSERT_TRUE(cardMenu);
    // The list is filled over several frames, so card 601 may not be there until building has
    // ended.
    ASSERT_TRUE(runUntil([&] { return !cardMenu->isBuilding(); }));
    auto* team = dynamic_cast<CardEquipPage*>(cardMenu->getPageNode());
    ASSERT_TRUE(team);
    CreatureCard* drawn = listCard(cardMenu, 601);
    ASSERT_TRUE(drawn);
    Sprite* second = team->getTeamSlot(1);
    Point from = middleOf(drawn);
    // A node's position is given in its parent's coordinates, hence the conversion through the
    // parent.
    Point to = second->getParent()->convertToWorldSpace(second->getPosition());
    TouchDispatcher::getInstance()->touchBegan(0, from);
    // The first move goes straight up, out of the list, and has to produce a drag card before the
    // finger heads for the slot.
    TouchDispatcher::getInstance()->touchMoved(0, from + Point(0, 100));
    ASSERT_TRUE(cardMenu->getDragCard()) << "the list card follows the finger";
    TouchDispatcher::getInstance()->touchMoved(0, to);
    TouchDispatcher::getInstance()->touchEnded(0, to);
    ASSERT_TRUE(team->getTeamCard(1));
    EXPECT_EQ(team->getTeamCard(1)->getCardData()->m_slot, 601);
    tap(team->getSaveButton());
    ASSERT_TRUE(settled());
    frames(2);
    // The field names count from 1 and the team slots from 0, so team slot 1 is sent as cardSlot2.
    // Empty places are sent as -1.
    EXPECT_EQ(m_hosts->fieldsTo("/CardService.asmx/equipCard"), (std::vector<Fields>{{{"uid", "10001"},
                                                                                      {"cardSlot1", "-1"},
                                                                                      {"cardSlot2", "601"},
                                                                                      {"cardSlot3", "-1"},
                                                                                      {"cardSlot4", "-1"}}}));
    ASSERT_TRUE(m_role->m_deck[1]);
    EXPECT_EQ(m_role->m_deck[1]->m_slot, 601) << "the answer's team is the deck";

    // The level-up tab: the team card as target, quick select, the feed.
    MenuItem* tab = cardMenu->getTab(CardMenuScene::kLevelUpPage);
    ASSERT_TRUE(tab);
    // The tab's rect() is in its parent's coordinates, so the tap point is converted through the
    // parent.
    TouchDispatcher::getInstance()->tap(
        tab->getParent()->convertToWorldSpace(Point(tab->rect().getMidX(), tab->rect().getMidY())));
    frames(1);
    ASSERT_TRUE(runUntil([&] { return !cardMenu->isBuilding(); }));
    auto* levelUp = dynamic_cast<CardIntensifyPage*>(cardMenu->getPageNode());
    ASSERT_TRUE(levelUp);
    TouchDispatcher::getInstance()->tap(middleOf(listCard(cardMenu, 601)));
    ASSERT_TRUE(cardMenu->getCardInfo()->getBtnOk()->isVisible());
    // Tapping the list card just opens its info; the OK button there makes it the target of the
    // level-up.
    tap(cardMenu->getCardInfo()->getBtnOk());
    frames(1);
    ASSERT_TRUE(levelUp->getTarget());
    EXPECT_EQ(levelUp->getTarget()->getCardData()->m_slot, 601);
    tap(levelUp->getSelectButton());
    tap(levelUp->getIntensifyButton());
    ASSERT_TRUE(settled());
    frames(2);
    // Quick select takes six cards, 602 to 607, and leaves out the target 601. The fields have to
    // name them in that order.
    EXPECT_EQ(m_hosts->fieldsTo("/CardService.asmx/fildCard"), (std::vector<Fields>{{{"uid", "10001"},
                                                                                     {"to", "601"},
                                                                                     {"from1", "602"},
                                                                                     {"from2", "603"},
                                                                                     {"from3", "604"},
                                                                                     {"from4", "605"},
                                                                                     {"from5", "606"},
                                                                                     {"from6", "607"}}}));
    // The drawn card came at level 1; level 6 comes from the answer to fildCard. The battle below
    // checks the same number again.
    EXPECT_EQ(DC()->GetCardManager()->FindLocalCard(601)->m_level, 6);
    // The draw's answer had set the gold to 5000, and this answer brings it down to 4000.
    EXPECT_EQ(m_role->m_money, 4000);
    // Eleven cards less the six fed leave the target 601 and the cards 608 to 611.
    EXPECT_EQ(DC()->GetCardManager()->getCards().size(), 5u) << "the six fed cards are gone";

    // Closed: the hub again, the menu gone.
    WeakRef<CardMenuScene> closedMenu(cardMenu);
    tap(closeButton(cardMenu));
    ASSERT_TRUE(ready<MainScene>() == hub);
    ASSERT_TRUE(settled());
    frames(2);
    EXPECT_FALSE(closedMenu.get());

    // The next campaign level, on automatic play: the embedded server's
    // battle fields the levelled card.
    tap(hub->getSceneButton(1));
    frames(1);
    LevelSelectScene* levels = ready<LevelSelectScene>();
    ASSERT_TRUE(levels);
    // Level 5 is map 10105, the first one after those the role has finished.
    EXPECT_EQ(levels->getSelectedLevel(), 5);
    tap(levels->getEnterButton());
    LevelScene* preBattle = nullptr;
    // The walk through the level takes time, so this waits until it stands at a fight and touches
    // are accepted again; the go button is tapped after one more second of frames.
    ASSERT_TRUE(runUntil([&] {
        preBattle = running<LevelScene>();
        return preBattle && preBattle->getWalkState() == LevelScene::kFight &&
               TouchDispatcher::getInstance()->isDispatchEvents();
    })) << "a fighting step";
    frames(60);
    tap(preBattle->getGoButton());
    BattleScene* battle = ready<BattleScene>();
    ASSERT_TRUE(battle);
    ASSERT_TRUE(DC()->getBattle());
    std::vector<std::shared_ptr<Creature>> fielded = unitsOf(*DC()->getBattle(), 2003);
    // Both teams are searched, so exactly one match also means that the other side has no creature
    // 2003 that could be taken for the team card.
    ASSERT_EQ(fielded.size(), 1u) << "the one team card";
    EXPECT_EQ(fielded[0]->m_level, 6);
    tap(battle->getHostingButton());
    // Checks the running screen as well as the view's existence, so the wait ends when the result
    // is actually on show.
    ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() && running<RewardView>(); }))
        << "the battle ends in the result view";
    // The complete list of calls in order: a repeated, missing or additional request from any of
    // the steps above makes this fail.
    EXPECT_EQ(asked(), (std::vector<std::string>{"cashapon", "equipCard", "fildCard", "userEnterMap",
                                                 "userMove", "startBattleEnegy", "winBattle"}));
}

}  // namespace
