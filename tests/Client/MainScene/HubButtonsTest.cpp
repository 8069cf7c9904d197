// The hub's buttons: the screens they push, the popups they add, their
// sounds and the screen-open flags that keep a second tap from opening a
// screen twice.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/ActScene/ActScene.h"
#include "Client/ActivityScene/ActivityScene.h"
#include "Client/AvengeScene/Avenge.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardChashaponPage.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/Chat.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/DiffcultyChose.h"
#include "Client/CommonUI/FirstRecharge.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/RoleInfoView.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/skillScene/SkillScene.h"
#include "HubTest.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

// Taps the hub's buttons and reads back what followed: the sounds played, the logged calls, the
// requests sent, the scene count, the running layer, the popups among the hub's children and the
// screen flags kept by the client logic. A tap acts on the spot, raising flags and adding popups,
// while a pushed screen replaces the hub as the running layer only once a frame has run. Several
// tests put both taps before that frame, so that the second still reaches the hub. The logs are
// emptied by reading them, so each check sees what happened since the last read.
constexpr const char* kButtonSound = PopupSupport::kButtonSound;

class HubButtonsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Every button released: past the tutorial, normal scene 4 cleared.
        Tutorial::setTutorialStep(91, true);
        logic()->getSceneRecord().m_normalFinished = 10410;
        logic()->setRoleUnlock(1);
        showHub();
        // The polls are answered and both logs emptied last, so that a test finds in them just
        // what its own taps caused.
        answerPolls();
        takeEffects();
        takeCalls();
    }
    // Asking uses up the logged effects: a second call without a tap in between returns false, and
    // other sounds logged by then are dropped too.
    bool playedButtonSound() {
        std::vector<std::string> played = takeEffects();
        return std::find(played.begin(), played.end(), kButtonSound) != played.end();
    }
    Point hubCentre() const { return Point(480, 320); }
};

// Each row starts from the hub with its flag down and has to leave it so, because the next row
// taps the same hub.
TEST_F(HubButtonsTest, FeatureButtonsPushTheirScreenOnceUntilItLeaves) {
    const struct {
        const char* button;
        // The stand-in's logged call; none for a real screen, which the
        // scene count and the running layer tell.
        const char* call;
        // The flag that has to be up from the tap until the screen leaves.
        ClientLogic::Screen screen;
    } cases[] = {
        // Built screens are seen, not logged.
        {"btnSkillView", nullptr, ClientLogic::Screen::Skill},
        {"btnItemView", nullptr, ClientLogic::Screen::Item},
        {"btnTaskView", nullptr, ClientLogic::Screen::Task},
        {"btnBattleView", nullptr, ClientLogic::Screen::Duel},
        {"btnShopView", nullptr, ClientLogic::Screen::Shop},
        {"btnAvenge", nullptr, ClientLogic::Screen::Revenge},
        {"btnCultivate", nullptr, ClientLogic::Screen::Training},
        {"btnSpireView", nullptr, ClientLogic::Screen::SpireEntry},
        {"btnSceneAct", nullptr, ClientLogic::Screen::EventMap},
    };
    Director* director = Director::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        tapButton(c.button);
        EXPECT_TRUE(playedButtonSound());
        EXPECT_TRUE(logic()->isScreenOpen(c.screen));
        // No frame has run since the first tap, so the hub is still there to take this one and the
        // raised flag has to stop it.
        tapButton(c.button);
        std::vector<std::string> calls = takeCalls();
        if (c.call)
            EXPECT_EQ(std::count(calls.begin(), calls.end(), c.call), 1) << "the second tap opens nothing";
        frames(1);
        // The hub counts as one and the pushed screen as the second; a screen pushed by both taps
        // would make three.
        EXPECT_EQ(director->getSceneCount(), 2u) << "pushed over the hub";
        EXPECT_NE(runningLayer(), m_hub);
        if (!c.call) {
            Node* shown = runningLayer();
            // Any of the nine screen types passes here. Which screen belongs to the button is told
            // by the flag checked after the first tap.
            EXPECT_TRUE(dynamic_cast<SkillScene*>(shown) || dynamic_cast<ItemScene*>(shown) ||
                        dynamic_cast<ActScene*>(shown) || dynamic_cast<Avenge*>(shown) ||
                        dynamic_cast<PvPScene*>(shown) || dynamic_cast<ShopScene*>(shown) ||
                        dynamic_cast<TaskScene*>(shown) || dynamic_cast<SpirePreScene*>(shown) ||
                        dynamic_cast<CultivateScene*>(shown));
        }
        // The pop needs a frame to bring the hub back, and the flag is read after that frame.
        director->popScene();
        frames(1);
        EXPECT_EQ(runningLayer(), m_hub);
        EXPECT_FALSE(logic()->isScreenOpen(c.screen)) << "cleared when the screen left";
        // Whatever the return to the hub sent or logged is cleared away before the next row is
        // judged.
        answerPolls();
        takeEffects();
        takeCalls();
    }
}

TEST_F(HubButtonsTest, TheRoleClassButtonIsSilentWhileTheClassesAreLocked) {
    // Locks the classes again after the set-up unlocked them. The hub is not rebuilt, so the
    // button has to look at the lock when it is tapped.
    logic()->setRoleUnlock(0);
    tapButton("btnCreateRole");
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_TRUE(takeCalls().empty());
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
}

TEST_F(HubButtonsTest, TheEventMapButtonIsSilentWhileTheMapIsOpen) {
    // The flag is raised by hand, so the button meets an open screen without one having been
    // pushed. This button looks at the flag before it plays its sound.
    logic()->setScreenOpen(ClientLogic::Screen::EventMap, true);
    tapButton("btnSceneAct");
    EXPECT_TRUE(takeEffects().empty());
    logic()->setScreenOpen(ClientLogic::Screen::Skill, true);
    tapButton("btnSkillView");
    EXPECT_TRUE(playedButtonSound()) << "the others sound first";
    // Covers both taps, since the calls were last taken in the set-up.
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(HubButtonsTest, TheCardButtonOpensOneCardMenuUntilItLeaves) {
    Director* director = Director::getInstance();
    tapButton("btnCardMenuView");
    EXPECT_TRUE(playedButtonSound());
    EXPECT_TRUE(logic()->isScreenOpen(ClientLogic::Screen::CardMenu)) << "set as the menu is built";
    // Tapped again before a frame runs, so both taps reach the hub and a second menu would show in
    // the scene count.
    tapButton("btnCardMenuView");
    frames(1);
    EXPECT_EQ(director->getSceneCount(), 2u) << "one menu over the hub";
    EXPECT_TRUE(dynamic_cast<CardMenuScene*>(runningLayer()));
    director->popScene();
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
    EXPECT_FALSE(logic()->isScreenOpen(ClientLogic::Screen::CardMenu)) << "cleared when the menu left";
}

TEST_F(HubButtonsTest, TheDrawShortcutStartsTheCardMenuOnItsDrawPage) {
    Director* director = Director::getInstance();
    tapButton("btnGotoCashapon");
    EXPECT_TRUE(playedButtonSound());
    // The shortcut is guarded like the plain card button: two taps before the frame still give one
    // page.
    tapButton("btnGotoCashapon");
    frames(1);
    EXPECT_EQ(director->getSceneCount(), 2u) << "the draw page alone over the hub: the card menu is open";
    auto* draw = dynamic_cast<CardChashaponPage*>(runningLayer());
    ASSERT_TRUE(draw) << "the menu pushes its draw page by itself";
    // The menu is reached through the page it pushed. With two scenes in all, it has no scene of
    // its own between the hub and the page.
    ASSERT_TRUE(draw->getOwner());
    EXPECT_EQ(draw->getOwner()->getPage(), CardMenuScene::kDrawPage);
    // The wish for the draw page is kept outside the menu and has to be used up by this opening,
    // or the plain card button would land on the draw page as well.
    EXPECT_EQ(CardMenuScene::getInitialPage(), 0) << "the next menu starts anew";
}

TEST_F(HubButtonsTest, PopupsAreAddedCentredOnTheHub) {
    const struct {
        const char* button;
        bool sound;
        int zOrder;
        // A function rather than a pointer, because the popup does not exist until the row's
        // button has been tapped. Where the hub has no getter, the popup is looked up by type, and
        // at(0) throws if none was added.
        std::function<Node*()> popup;
    } cases[] = {
        {"btnActivity", true, 0, [this]() -> Node* { return childrenOf<ActivityScene>(m_hub).at(0); }},
        {"btnPresentView", true, 0, [this]() -> Node* { return m_hub->getPresent(); }},
        {"btnFirstRecharge", false, 0, [this]() -> Node* { return childrenOf<FirstRecharge>(m_hub).at(0); }},
        {"btnConfig", false, 1, [this]() -> Node* { return childrenOf<Config>(m_hub).at(0); }},
        {"btnDiffView", true, 0, [this]() -> Node* { return m_hub->getDiffcultyChose(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        tapButton(c.button);
        EXPECT_EQ(playedButtonSound(), c.sound);
        Node* popup = c.popup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->getParent(), m_hub);
        EXPECT_EQ(popup->getPosition(), hubCentre());
        EXPECT_EQ(popup->getZOrder(), c.zOrder);
        // Closes the popup, so that the next row's tap meets a hub without it.
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(HubButtonsTest, TheSettingsOnTheHubOfferNoSurrender) {
    tapButton("btnConfig");
    Config* config = childrenOf<Config>(m_hub).at(0);
    ASSERT_TRUE(config->getPanel());
    EXPECT_FALSE(config->getPanel()->getSurrenderButton()->isEnabled());
}

TEST_F(HubButtonsTest, TheGiftCodePopupKnowsItsHubWhichClosesIt) {
    tapButton("btnPresentView");
    Present* present = m_hub->getPresent();
    ASSERT_TRUE(present);
    EXPECT_EQ(present->getOwner(), m_hub);
    m_hub->ReleasePresentPage();
    EXPECT_FALSE(m_hub->getPresent());
    EXPECT_FALSE(present->getParent());
    // Releasing with no popup open has to change nothing.
    m_hub->ReleasePresentPage();
}

TEST_F(HubButtonsTest, TheDifficultyButtonOpensAndClosesTheChooser) {
    tapButton("btnDiffView");
    DiffcultyChose* chooser = m_hub->getDiffcultyChose();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->getOwner(), m_hub);
    // Held here because closing takes the chooser off the hub, and its parent is still read
    // afterwards. The release below balances this.
    chooser->retain();
    tapButton("btnDiffView");
    EXPECT_FALSE(m_hub->getDiffcultyChose());
    EXPECT_FALSE(chooser->getParent()) << "a second tap closes it";
    chooser->release();
    // Opening and closing leave a tutorial that is already past step 90 where it was.
    EXPECT_EQ(Tutorial::getTutorialStep(), 91);
}

TEST_F(HubButtonsTest, OpeningTheChooserAtStepNinetyMovesTheTutorialOn) {
    Tutorial::setTutorialStep(90, true);
    tapButton("btnDiffView");
    EXPECT_EQ(Tutorial::getTutorialStep(), 91);
    EXPECT_TRUE(m_hub->getDiffcultyChose());
    EXPECT_EQ(lastBody("saveTutorial"), "uid=10001&iStep=91") << "the step saved";
    // The step goes back to 90 while the chooser is still open, so the next tap is a closing one
    // at the very step where an opening would count.
    Tutorial::setTutorialStep(90, true);
    tapButton("btnDiffView");
    EXPECT_EQ(Tutorial::getTutorialStep(), 90) << "closing moves nothing";
}

TEST_F(HubButtonsTest, TheHeadPanelShowsTheHeroInOneDetailPopup) {
    tap(m_hub->getHead());
    EXPECT_FALSE(playedButtonSound());
    CardInfo* detail = m_hub->getCardInfo();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->getParent(), m_hub);
    EXPECT_EQ(detail->getZOrder(), 1);
    EXPECT_EQ(detail->getPosition(), hubCentre());
    EXPECT_EQ(detail->getShowType(), 2);
    EXPECT_FALSE(detail->getBtnOk()->isEnabled());
    ASSERT_TRUE(detail->getCard());
    EXPECT_EQ(detail->getCard(), m_hub->getRoleCard());
    // The card holds the player's own role object, not a copy of it.
    EXPECT_EQ(detail->getCard()->getCreature().get(), static_cast<Creature*>(m_role.get()));

    // Hidden but still a child of the hub: the next tap has to find this popup and show it again
    // instead of adding a second.
    detail->setVisible(false);
    tap(m_hub->getHead());
    EXPECT_EQ(m_hub->getCardInfo(), detail);
    EXPECT_EQ(childrenOf<CardInfo>(m_hub).size(), 1u);
    EXPECT_TRUE(detail->isVisible());
}

TEST_F(HubButtonsTest, TheChatPanelSlidesInOnTheChatTab) {
    Chat* chat = m_hub->getChat();
    tapButton("btnChatView");
    EXPECT_TRUE(playedButtonSound());
    EXPECT_TRUE(chat->isVisible());
    // The slide takes twelve frames. After eleven the panel is still left of its place and has
    // asked for nothing; the twelfth puts it at 383 and applies the tab, which sends the request.
    frames(11);
    EXPECT_LT(chat->getPositionX(), 383);
    EXPECT_EQ(sentCount("getChat"), 0);
    frames(1);
    EXPECT_EQ(chat->getPosition(), Point(383, 320));
    EXPECT_EQ(chat->getCurrentMenu(), 1);
    EXPECT_EQ(sentCount("getChat"), 1) << "the chat tab applied";

    tapButton("btnChatView");
    // One frame more than a whole slide, so a slide started again would have ended and sent a
    // second request by now.
    frames(13);
    EXPECT_EQ(sentCount("getChat"), 1) << "an open panel stays as it is";
}

TEST_F(HubButtonsTest, OnlyAWebLinkLeavesTheGameForCustomerService) {
    const struct {
        const char* link;
        // The links expected to be handed out of the game; an empty list means that the tap opens
        // nothing.
        std::vector<std::string> opened;
    } cases[] = {
        {"https://help.velmora.test/", {"https://help.velmora.test/"}},
        {"intent://help#Intent;scheme=market;end", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        m_opened.clear();
        // The link comes with the chosen server, so the server is selected before the hub is shown
        // anew.
        selectServer(c.link);
        showHub();
        answerPolls();
        takeEffects();
        tapButton("btnCustomerSer");
        EXPECT_TRUE(playedButtonSound());
        EXPECT_EQ(m_opened, c.opened);
    }
}

TEST_F(HubButtonsTest, ThePlayersNoticeShowsAlsoAfterAPopupClosedIt) {
    tapButton("btnActivity");
    childrenOf<ActivityScene>(m_hub).at(0)->removeFromParentAndCleanup(true);
    OperationNotice* notice = m_hub->getNotice();
    // Opening the activity popup closed the notice, and it stays closed after that popup has gone.
    // The button has to lift this state, or the answer would arrive and show nothing.
    EXPECT_TRUE(notice->isNoticeClosed());
    answer("GetOperationNotice", "GetOperationNotice.xml");
    tapButton("btnNoticeView");
    EXPECT_TRUE(playedButtonSound());
    frames(1);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(logic()->isNoticeShown());
}

TEST_F(HubButtonsTest, ANoticeArrivingAfterAScreenWasPushedStaysHidden) {
    answer("GetOperationNotice", "GetOperationNotice.xml");
    // Keeps the answer back, so that the notice is asked for on the hub but arrives after the
    // skill screen was pushed.
    m_backend->hold(url("GetOperationNotice"));
    tapButton("btnNoticeView");
    tapButton("btnSkillView");
    m_backend->release(url("GetOperationNotice"));
    frames(1);
    // Back on the hub the notice has to be hidden still: the late answer may not show it then or
    // save it up for the return.
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
    EXPECT_FALSE(m_hub->getNotice()->isVisible());
}

}  // namespace
