// The card menu's tabs and hosted pages: switching, the start page, the
// draw and construct scenes and the way back, page 8, unsaved team
// changes, the tutorial's moves, money, the back key and closing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "CardMenuTest.h"
#include "Client/CardMenu/CardAwakePage.h"
#include "Client/CardMenu/CardChashaponPage.h"
#include "Client/CardMenu/CardConstructPage.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardEvolvePage.h"
#include "Client/CardMenu/CardExtractPage.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardIntensifyPage.h"
#include "Client/CardMenu/CardTransferPage.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/Guild/GBAttend.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

// Pages 1 to 4 and 6 are nodes inside the menu, 5 and 7 are pushed as scenes of their own, and
// page 8 has no tab. The tests watch the page number, the page node, the tabs and the running
// scene together, as these must change in step.
class CardMenuPagesTest : public CardMenuTest {
protected:
    bool menuOpenFlag() const { return logic()->isScreenOpen(ClientLogic::Screen::CardMenu); }
    // Tabs count from 1, so the opacity of page p is at index p - 1. A lit title has 255, the
    // others 120.
    std::vector<int> titleOpacities() const {
        std::vector<int> opacities;
        for (int page = 1; page <= CardMenuScene::kTabs; ++page)
            opacities.push_back(m_menu->getTabTitle(page)->getOpacity());
        return opacities;
    }
};

// No start page is set, so the team page is the one that opens. The detail popup already exists at
// this point, hidden and with its button off, and is reused for each card shown.
TEST_F(CardMenuPagesTest, TheMenuOpensOnTheTeamPageWithItsTextsMoneyAndAHiddenDetailPopup) {
    addCard(1, 2001);
    openMenu();
    ASSERT_TRUE(m_menu);
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kTeamPage);
    auto* team = dynamic_cast<CardEquipPage*>(m_menu->getPageNode());
    ASSERT_TRUE(team);
    EXPECT_EQ(team->getOwner(), m_menu);
    // The position is the lower left corner: 50 + 860 / 2 = 480 and 205 + 230 / 2 = 320 give the
    // middle of the screen.
    EXPECT_EQ(team->getPosition(), Point(50, 205)) << "860 x 230, centred";
    EXPECT_TRUE(m_menu->getTab(1)->isSelected());
    EXPECT_EQ(m_menu->getTabTitle(4)->getString(), "Transfer");
    EXPECT_EQ(titleOpacities(), (std::vector<int>{255, 120, 120, 120, 120, 120, 120}));
    EXPECT_EQ(m_menu->getEnergyLabel()->getString(), "40");
    EXPECT_EQ(m_menu->getGoldLabel()->getString(), "1200");
    EXPECT_EQ(m_menu->getDiamondLabel()->getString(), "75");
    EXPECT_TRUE(menuOpenFlag());

    CardInfo* info = m_menu->getCardInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getParent(), m_menu);
    EXPECT_EQ(info->getZOrder(), CardMenuScene::kCardInfoZOrder);
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(info->getShowType(), CardMenuScene::kCardInfoShowType);
    EXPECT_FALSE(info->getBtnOk()->isEnabled());
}

// The rows go 2, 3, 4, 6 and back to 1, each starting from the page before it. The team page comes
// last because its tab does nothing while it is already shown. Pages 5 and 7 are left to the scene
// tests.
TEST_F(CardMenuPagesTest, EachTabHostsItsPageWithTheMenuAsOwner) {
    openMenu();
    const struct {
        int page;
        std::function<CardMenuScene*(Node*)> owner;
    } kCases[] = {
        {2, [](Node* page) { return dynamic_cast<CardIntensifyPage*>(page)->getOwner(); }},
        {3, [](Node* page) { return dynamic_cast<CardEvolvePage*>(page)->getOwner(); }},
        {4,
         [this](Node* page) {
             EXPECT_TRUE(dynamic_cast<CardTransferPage*>(page));
             // The transfer page is reached through the menu's drag manager, which it sets to card
             // mode with two slots. The owner is therefore read from the manager and not from the
             // page.
             EXPECT_EQ(m_menu->getDragManager()->getMode(), CardDragManager::kCardMode);
             EXPECT_EQ(m_menu->getDragManager()->getSlots().size(), 2u);
             return m_menu->getDragManager()->getOwner();
         }},
        {6, [](Node* page) { return dynamic_cast<CardExtractPage*>(page)->getOwner(); }},
        {1, [](Node* page) { return dynamic_cast<CardEquipPage*>(page)->getOwner(); }},
    };
    // Follows the path so that each row can check both getLastPage and that the title just left
    // went dark.
    int before = CardMenuScene::kTeamPage;
    for (const auto& c : kCases) {
        takeEffects();
        tapTab(c.page);
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{CardMenuScene::kTabSound})) << c.page;
        EXPECT_EQ(m_menu->getPage(), c.page);
        EXPECT_EQ(m_menu->getLastPage(), before);
        // The row's function uses the result of a cast without a check, so a missing page has to
        // end the test here.
        ASSERT_TRUE(m_menu->getPageNode()) << c.page;
        EXPECT_EQ(c.owner(m_menu->getPageNode()), m_menu) << c.page;
        for (int tab = 1; tab <= CardMenuScene::kTabs; ++tab)
            EXPECT_EQ(m_menu->getTab(tab)->isSelected(), tab == c.page) << c.page << ", tab " << tab;
        EXPECT_EQ(m_menu->getTabTitle(c.page)->getOpacity(), 255);
        EXPECT_EQ(m_menu->getTabTitle(before)->getOpacity(), 120);
        before = c.page;
    }
    // Extract and team were opened after transfer without starting the manager, so its mode shows
    // what transfer left behind.
    EXPECT_EQ(m_menu->getDragManager()->getMode(), CardDragManager::kNotStarted)
        << "the transfer page reset the drag manager as it left";
}

// The list is finished before the tap, so a restart would show as isBuilding. Comparing the node's
// address shows that the page was not torn down and built again.
TEST_F(CardMenuPagesTest, TheTabOfTheShownPageStaysSelectedAndRebuildsNothing) {
    addCard(1, 2001);
    openMenu();
    buildList();
    Node* page = m_menu->getPageNode();
    tapTab(1);
    EXPECT_EQ(m_menu->getPageNode(), page);
    EXPECT_TRUE(m_menu->getTab(1)->isSelected());
    EXPECT_FALSE(m_menu->isBuilding()) << "the list is not restarted";
}

// The first press is used up by closing the tip, and the same press repeated then changes the
// page. The menu must forget its pointer as it removes the tip, or later presses would be
// swallowed too.
TEST_F(CardMenuPagesTest, ATabPressWhileAnItemTipIsOpenOnlyClosesTheTip) {
    openMenu();
    ItemTips* tips = ItemTips::Load();
    ASSERT_TRUE(tips);
    // Two links are made: the menu shows the tip as its child and remembers it through
    // setItemTips. Closing has to undo both.
    m_menu->addChild(tips);
    m_menu->setItemTips(tips);
    tapTab(2);
    EXPECT_FALSE(tips->getParent());
    EXPECT_FALSE(m_menu->getItemTips());
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kTeamPage);
    tapTab(2);
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kLevelUpPage);

    // This tip is only remembered, not added as a child, since the event concerns nothing but the
    // menu's pointer.
    m_menu->setItemTips(ItemTips::Load());
    logic()->notify(EV_ItemTipsClose::create());
    EXPECT_FALSE(m_menu->getItemTips()) << "a tip that closed itself is forgotten";
}

// For each view the test leaves twice, by a tab and by the close button. Cancel must send nothing
// and stay; OK must send one request of that view's kind and then go on to where the player was
// heading.
TEST_F(CardMenuPagesTest, UnsavedChangesOfTheTeamPageAreAskedAboutBeforeLeaving) {
    const struct {
        int view;
        const char* text;
        const char* save;
    } kCases[] = {
        {CardEquipPage::kTeamView, "Your team has changes that are not saved. Save them and go on?",
         "equipCard"},
        {CardEquipPage::kFateView, "Your fate cards have changes that are not saved. Save them and go on?",
         "setFateCard"},
    };
    // Five stars, so that the same card can stand on fate as well as in the team.
    std::shared_ptr<CardData> card = addCard(1, 2001, 5);
    m_web->addAnswer(cardUrl("equipCard"), "<EquipCardResult><result>0</result></EquipCardResult>");
    m_web->addAnswer(cardUrl("setFateCard"), "<SetFateCardResult>true</SetFateCardResult>");
    // The saved team or fate slots differ from the page's.
    auto unsave = [&](int view) {
        // Changes the role's saved data and not the page, which is enough, as the question comes
        // from comparing the two. The view is set first because it decides which of them is
        // compared.
        auto* team = dynamic_cast<CardEquipPage*>(m_menu->getPageNode());
        team->setView(view);
        if (view == CardEquipPage::kTeamView) {
            // Puts in the opposite of what the page shows: the card if slot 3 is empty there,
            // nothing if it is filled. The second call for the same menu therefore makes a
            // difference too.
            putInTeam(3, team->getTeamCard(3) ? nullptr : card);
        } else {
            putOnFate(1, card);
        }
    };
    for (const auto& c : kCases) {
        openMenu();
        unsave(c.view);
        tapTab(3);
        MessageBox3* box = confirmBox();
        ASSERT_TRUE(box) << c.text;
        EXPECT_EQ(box->getMessageLabel()->getString(), c.text);
        EXPECT_EQ(m_menu->getPage(), CardMenuScene::kTeamPage);
        // The box is gone one frame after the tap. The page and the request list are both checked,
        // so a cancel that saved quietly would be noticed.
        tap(box->getCancelButton());
        frames(1);
        EXPECT_FALSE(confirmBox());
        EXPECT_EQ(m_menu->getPage(), CardMenuScene::kTeamPage) << "cancel stays";
        EXPECT_TRUE(bodiesOf(c.save).empty());

        tapTab(3);
        tap(confirmBox()->getOkButton());
        // No frame runs between the tap on OK and these checks: the answer is handled and the page
        // switched within the tap.
        EXPECT_EQ(bodiesOf(c.save).size(), 1u) << c.text;
        EXPECT_EQ(m_menu->getPage(), CardMenuScene::kEvolvePage);
        frames(2);

        // The close button asks the same.
        tapTab(1);
        unsave(c.view);
        tap(closeButton(m_menu));
        ASSERT_TRUE(confirmBox());
        EXPECT_EQ(runningMenu(), m_menu);
        tap(confirmBox()->getOkButton());
        frames(1);
        // The web has recorded since the start of the row, so this is the tab's save plus the one
        // from closing.
        EXPECT_EQ(bodiesOf(c.save).size(), 2u);
        EXPECT_EQ(runningScene(), m_scene) << "saved, then closed";
        frames(2);
        // A new web has neither recorded requests nor answers, so the counts start at zero for the
        // next view and both answers must be added again.
        freshWeb();
        m_web->addAnswer(cardUrl("equipCard"), "<EquipCardResult><result>0</result></EquipCardResult>");
        m_web->addAnswer(cardUrl("setFateCard"), "<SetFateCardResult>true</SetFateCardResult>");
        // The saved team and fate cards are emptied so that the next row's menu opens without a
        // difference left by this one.
        m_role->m_deck.clear();
        m_role->m_fateCards.clear();
    }
}

// The counterpart of the test above: the question depends on a difference, not merely on leaving
// the team page.
TEST_F(CardMenuPagesTest, WithoutChangesTheTeamPageIsLeftAtOnce) {
    openMenu();
    tapTab(2);
    EXPECT_FALSE(confirmBox());
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kLevelUpPage);
    EXPECT_TRUE(takeCalls().empty()) << "nothing saved";
}

// The sound is due with the tap itself, while the scene changes on the next frame. The flag must
// be cleared as well, since other code asks it whether the menu is open.
TEST_F(CardMenuPagesTest, CloseSoundsPopsTheMenuAndClearsItsFlag) {
    openMenu();
    takeEffects();
    tap(closeButton(m_menu));
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{CardMenuScene::kCloseSound}));
    frames(1);
    EXPECT_EQ(runningScene(), m_scene);
    EXPECT_FALSE(menuOpenFlag());
}

// The back key does not close the menu; it puts the exit box on it as a child.
TEST_F(CardMenuPagesTest, TheBackKeyOpensTheExitBoxOnTheMenu) {
    openMenu();
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    ASSERT_TRUE(ExitBox::getExitBox());
    EXPECT_EQ(ExitBox::getExitBox()->getParent(), m_menu);
}

// The start page is a static value that outlives the menu, so it is set back to 0 once read, or
// the next opening would land there again. Values such as 0, 8, -1 and 99 fall back to page 1.
// Page 5 pushes a scene and has its own test.
TEST_F(CardMenuPagesTest, AStartPageIsUsedOnceAndOneOutsideOneToSevenOpensTheTeamPage) {
    const struct {
        int stored;
        int page;
    } kCases[] = {{6, 6}, {2, 2}, {0, 1}, {8, 1}, {-1, 1}, {99, 1}};
    for (const auto& c : kCases) {
        CardMenuScene::setInitialPage(c.stored);
        openMenu();
        EXPECT_EQ(m_menu->getPage(), c.page) << c.stored;
        EXPECT_TRUE(m_menu->getTab(c.page)->isSelected()) << c.stored;
        EXPECT_TRUE(m_menu->getPageNode()) << c.stored;
        EXPECT_EQ(CardMenuScene::getInitialPage(), 0) << c.stored;
        Director::getInstance()->popScene();
        frames(1);
    }
}

// The draw page is pushed while the menu is still being made, so the menu's scene does not get
// onto the director's stack. The draw page keeps the menu alive, and closing it leads to the
// test's scene and not to the menu.
TEST_F(CardMenuPagesTest, StartPageFivePushesTheDrawPageWhoseCloseBringsTheTeamPageBackAndLetsTheMenuGo) {
    addCard(1, 2001);
    CardMenuScene::setInitialPage(CardMenuScene::kDrawPage);
    // A weak reference, as a strong one would keep the menu alive and spoil the last check. The
    // scene is made directly because the menu does not become the running one.
    WeakRef<CardMenuScene> menu(
        dynamic_cast<CardMenuScene*>(CardMenuScene::scene()->getChildByTag(CardMenuScene::kTag)));
    ASSERT_TRUE(menu.get());
    frames(1);
    auto* draw = dynamic_cast<CardChashaponPage*>(runningScene()->getChildren().at(0));
    ASSERT_TRUE(draw) << "pushed while the menu loaded, its own scene never shown";
    EXPECT_EQ(draw->getOwner(), menu.get());
    EXPECT_EQ(menu.get()->getPage(), CardMenuScene::kDrawPage);
    // The draw page is a child of its own scene, so the menu hosts no page although its number
    // says 5.
    EXPECT_FALSE(menu.get()->getPageNode());
    EXPECT_TRUE(menuOpenFlag());

    // The menu gets its team page back within the tap, before the scene changes two frames later.
    tap(closeButton(draw));
    EXPECT_EQ(menu.get()->getPage(), CardMenuScene::kTeamPage);
    EXPECT_TRUE(dynamic_cast<CardEquipPage*>(menu.get()->getPageNode()));
    EXPECT_FALSE(menu.get()->getTab(CardMenuScene::kDrawPage)->isSelected());
    frames(2);
    EXPECT_EQ(runningScene(), m_scene);
    EXPECT_FALSE(menu.get()) << "released with its draw page";
    EXPECT_FALSE(menuOpenFlag());
}

// Starts from the evolve page, so that a return to the page before can be told from a fall back to
// the team page.
TEST_F(CardMenuPagesTest, DrawAndConstructScenesReturnToThePageBefore) {
    const struct {
        int tab;
        std::function<bool(Node*)> isScene;
    } kCases[] = {
        {CardMenuScene::kDrawPage,
         [](Node* node) { return dynamic_cast<CardChashaponPage*>(node) != nullptr; }},
        {CardMenuScene::kConstructPage,
         [](Node* node) { return dynamic_cast<CardConstructPage*>(node) != nullptr; }},
    };
    openMenu();
    tapTab(CardMenuScene::kEvolvePage);
    for (const auto& c : kCases) {
        tapTab(c.tab);
        frames(1);
        Node* shown = runningScene()->getChildren().at(0);
        ASSERT_TRUE(c.isScene(shown)) << c.tab;
        EXPECT_EQ(m_menu->getPage(), c.tab);
        tap(closeButton(shown));
        frames(1);
        // The same menu object is expected, uncovered by the pop and not opened again, with its
        // page node in place and the scene's tab no longer lit.
        EXPECT_EQ(runningMenu(), m_menu) << c.tab;
        EXPECT_EQ(m_menu->getPage(), CardMenuScene::kEvolvePage);
        EXPECT_TRUE(dynamic_cast<CardEvolvePage*>(m_menu->getPageNode()));
        EXPECT_FALSE(m_menu->getTab(c.tab)->isSelected());
    }
}

// Page 8 has no tab, so returning to it can't go through the usual tab switch: the menu must
// remember which of the two pages it was and, for attendance, the scene data it was opened with.
// Awaken is tested with the draw scene and attendance with the construct scene.
TEST_F(CardMenuPagesTest, PageEightComesBackAfterTheDrawOrConstructScene) {
    auto scene = std::make_shared<GuildBattleSceneData>();
    scene->m_sceneId = 3;
    const struct {
        const char* name;
        std::function<void(CardMenuScene*)> open;
        std::function<bool(Node*)> isPage;
        int tab;
    } kCases[] = {
        {"awaken", [](CardMenuScene* menu) { menu->onSwitchAwakePage(); },
         [](Node* page) { return dynamic_cast<CardAwakePage*>(page) != nullptr; }, CardMenuScene::kDrawPage},
        {"attendance", [&scene](CardMenuScene* menu) { menu->onSwitchGBAttendPage(scene); },
         [&scene](Node* page) {
             auto* attend = dynamic_cast<GBAttend*>(page);
             // Compares the shared pointers, so the page must come back with the very data it was
             // given.
             return attend && attend->getSceneData() == scene;
         },
         CardMenuScene::kConstructPage},
    };
    for (const auto& c : kCases) {
        openMenu();
        c.open(m_menu);
        EXPECT_EQ(m_menu->getPage(), CardMenuScene::kOtherPage);
        EXPECT_EQ(m_menu->getLastPage(), CardMenuScene::kTeamPage) << c.name;
        ASSERT_TRUE(c.isPage(m_menu->getPageNode())) << c.name;
        // The team title stays lit because there is no title for page 8 to light instead.
        EXPECT_EQ(titleOpacities(), (std::vector<int>{255, 120, 120, 120, 120, 120, 120})) << c.name;
        EXPECT_EQ(m_menu->getDragManager()->getMode(), CardDragManager::kHeadMode);

        tapTab(c.tab);
        frames(1);
        tap(closeButton(runningScene()->getChildren().at(0)));
        frames(1);
        EXPECT_EQ(runningMenu(), m_menu) << c.name;
        EXPECT_EQ(m_menu->getPage(), CardMenuScene::kOtherPage) << c.name;
        EXPECT_TRUE(c.isPage(m_menu->getPageNode())) << c.name << ": built again, not an empty menu";
        EXPECT_EQ(m_menu->getDragManager()->getMode(), CardDragManager::kHeadMode) << c.name;
        // Leaving must have cleared the manager's slots; four added to four old ones would make
        // eight.
        EXPECT_EQ(m_menu->getDragManager()->getSlots().size(), 4u) << c.name;
        EXPECT_EQ(titleOpacities(), (std::vector<int>{255, 120, 120, 120, 120, 120, 120})) << c.name;
        Director::getInstance()->popScene();
        frames(1);
    }
}

// The drag manager belongs to the menu and is shared by the pages, so switching its touches off
// for the awaken page has to be undone on leaving. Otherwise the transfer page's slots would not
// react.
TEST_F(CardMenuPagesTest, TheAwakenPageSitsAtItsPlaceWithItsHeadsUntouchable) {
    openMenu();
    m_menu->onSwitchAwakePage();
    auto* awake = dynamic_cast<CardAwakePage*>(m_menu->getPageNode());
    ASSERT_TRUE(awake);
    EXPECT_EQ(awake->getPosition(), CardMenuScene::kAwakePagePosition);
    EXPECT_FALSE(m_menu->getDragManager()->isTouchEnabled());
    tapTab(CardMenuScene::kTransferPage);
    EXPECT_TRUE(m_menu->getDragManager()->isTouchEnabled()) << "the next page's slots take touches again";
}

// The evolve tab moves steps 57 and 62 on by one and leaves 60 alone. Step 53 is not moved by the
// extract tab; the test below shows it moving to 54 with the level up page.
TEST_F(CardMenuPagesTest, TutorialStepsMoveWithTheLevelUpAndEvolveTabs) {
    const struct {
        int step;
        int tab;
        int next;
    } kCases[] = {{57, CardMenuScene::kEvolvePage, 58},
                  {62, CardMenuScene::kEvolvePage, 63},
                  {60, CardMenuScene::kEvolvePage, 60},
                  {53, CardMenuScene::kExtractPage, 53}};
    for (const auto& c : kCases) {
        openMenu();
        // Set after opening, because a menu opened at step 53 goes straight to the level up page
        // and moves the step itself.
        Tutorial::setTutorialStep(c.step, true);
        tapTab(c.tab);
        EXPECT_EQ(Tutorial::getTutorialStep(), c.next) << c.step;
        Director::getInstance()->popScene();
        frames(1);
    }
}

// The tutorial outranks the stored start page. As transfer was not used it is not set back to 0
// either, unlike a start page that was followed.
TEST_F(CardMenuPagesTest, AtStepFiftyThreeTheMenuOpensOnTheLevelUpPageAndTheTutorialMovesOn) {
    Tutorial::setTutorialStep(53, true);
    CardMenuScene::setInitialPage(CardMenuScene::kTransferPage);
    openMenu();
    EXPECT_EQ(m_menu->getPage(), CardMenuScene::kLevelUpPage);
    EXPECT_TRUE(m_menu->getTab(CardMenuScene::kLevelUpPage)->isSelected());
    EXPECT_TRUE(dynamic_cast<CardIntensifyPage*>(m_menu->getPageNode()));
    EXPECT_EQ(Tutorial::getTutorialStep(), 54);
    EXPECT_EQ(CardMenuScene::getInitialPage(), CardMenuScene::kTransferPage) << "kept for later";
}

// The menu's own handler writes the new amount to the role and to the label, so while the menu is
// covered by another scene both stay as they were.
TEST_F(CardMenuPagesTest, DiamondNewsUpdatesTheRoleAndTheLabelWhileTheMenuIsShown) {
    openMenu();
    auto news = EV_UpdateDiamend::create();
    news->diamond = 90;
    logic()->notify(news);
    EXPECT_EQ(m_role->m_diamond, 90);
    EXPECT_EQ(m_menu->getDiamondLabel()->getString(), "90");

    // Called directly with null: the handler must check the event before reading the amount.
    m_menu->onUpdateDiamend(nullptr);
    EXPECT_EQ(m_role->m_diamond, 90) << "no value, no change";

    tapTab(CardMenuScene::kDrawPage);
    frames(1);
    // The same event object is sent again with 10, a value different from 90, so any handling of
    // it would show.
    news->diamond = 10;
    logic()->notify(news);
    EXPECT_EQ(m_role->m_diamond, 90) << "off the screen the menu does not listen";
    EXPECT_EQ(m_menu->getDiamondLabel()->getString(), "90");
}
