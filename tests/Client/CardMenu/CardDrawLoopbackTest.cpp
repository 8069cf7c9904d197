// The card draw end to end: from the hub's draw shortcut (the card menu
// never shown) against an HTTP server on 127.0.0.1 reached through
// libcurl, ten silver cards for three tickets and diamonds after the
// confirmation, revealed in two rows with their bonus card after them,
// and back to the hub with the card menu gone.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardChashaponPage.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/WidgetTest.h"
#include "Client/MainScene/MainScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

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
    for (Node* child : page->getChildren()) {
        if (dynamic_cast<ControlButton*>(child)) return child;
    }
    return nullptr;
}

class CardDrawLoopbackTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_hosts = std::make_unique<LoopbackHosts>();
        HttpClient::getInstance()->reset();
        ClientLogic::s_myDomain = m_hosts->host();
        DC()->setUserId("10001");
        Tutorial::setTutorialStep(100, true);
        m_role = std::make_shared<Role>();
        m_role->import(GameRes::resFindRoleData(1));
        m_role->m_level = 20;
        m_role->m_diamond = 1000;
        m_role->m_items = std::make_shared<ItemManager>();
        m_role->m_items->addItem(11, 3);
        m_role->recover(-1);
        DC()->setOwnRole(m_role);
        for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
            m_hosts->answer(std::string("/velmora.asmx/") + method, WebClientTest::answer("root-only.xml"));
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            m_hosts->answer(std::string("/velmora.asmx/") + method, WebClientTest::answer("flag-1.xml"));
        m_hosts->answer("/velmora.asmx/getUserEnegy", WebClientTest::answer("getUserEnegy.xml"));
        m_hosts->answer("/CardService.asmx/cashapon",
                        "<CashaponResult><result>1</result><item>11</item><itemNum>0</itemNum><gold>0</gold>"
                        "<diamond>300</diamond><freeCashapon>0</freeCashapon><firstGoldCashapon>0"
                        "</firstGoldCashapon><cashaponType>2</cashaponType><cardR>" +
                            cards(601, 10) + "</cardR><cardRBonus>" + cards(611, 1) +
                            "</cardRBonus></CashaponResult>");
    }
    void TearDown() override {
        HttpClient::getInstance()->reset();
        m_hosts.reset();
        CardMenuScene::reset();
        WidgetTest::TearDown();
    }
    template <class Condition>
    bool runUntil(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            TextureCache::getInstance()->waitForAsyncLoads();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool settled() {
        return runUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
    }
    template <class T>
    static T* running() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? dynamic_cast<T*>(scene->getChildren()[0]) : nullptr;
    }

    std::unique_ptr<LoopbackHosts> m_hosts;
    std::shared_ptr<Role> m_role;
};

TEST_F(CardDrawLoopbackTest, TenSilverCardsFromTheHubShortcutAndBack) {
    MainScene* hub = MainScene::Load();
    ASSERT_TRUE(hub);
    showScreen(hub);
    ASSERT_TRUE(settled()) << "the hub's polls answered";
    tap(hub->getButton("btnGotoCashapon"));
    tap(hub->getButton("btnGotoCashapon"));
    frames(1);
    auto* page = running<CardChashaponPage>();
    ASSERT_TRUE(page) << "the draw page alone over the hub";
    WeakRef<CardMenuScene> menu(page->getOwner());
    ASSERT_TRUE(menu.get());

    tap(page->getModeButton(CardChashaponPage::kTenCards));
    tap(page->getAltarButton(CardChashaponPage::kSilverTicket));
    MessageBox3* box = nullptr;
    for (Node* child : page->getParent()->getChildren()) {
        if (auto* found = dynamic_cast<MessageBox3*>(child)) box = found;
    }
    ASSERT_TRUE(box) << "the diamonds for seven cards are confirmed";
    tap(box->getOkButton());
    ASSERT_TRUE(settled());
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
    frames(120);
    TouchDispatcher::getInstance()->tap(Point(100, 600));
    EXPECT_FALSE(page->getSingleCard());

    tap(closeButton(page));
    ASSERT_TRUE(runUntil([&] { return running<MainScene>() == hub; }));
    frames(2);
    EXPECT_FALSE(menu.get()) << "the card menu went with its draw page";
    EXPECT_FALSE(DC()->isScreenOpen(ClientLogic::Screen::CardMenu));
}

}  // namespace
