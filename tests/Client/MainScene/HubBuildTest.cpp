// The hub as its layout is read: clouds, the chat panel, the notice, the
// energy request, the gift-code and customer-service buttons, the login
// bonus, the back key.
#include <gtest/gtest.h>

#include "Client/CommonUI/Chat.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/LoginScene/NewRegisterLogin.h"
#include "HubTest.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

namespace {

using HubBuildTest = HubTest;

TEST_F(HubBuildTest, CloudsDriftRightAndJumpBackForEver) {
    showHub();
    Sprite* fast = m_hub->getCloud(1);
    Sprite* slow = m_hub->getCloud(2);
    // 960 points in 40 s and in 120 s; a frame moves them 0.4 and 0.13.
    const struct {
        int frame;
        float fast, slow;
    } cases[] = {{0, 480, 480}, {1200, 960, 640}, {2400, 480, 800}, {3600, 960, 960}};
    int at = 0;
    for (const auto& c : cases) {
        // The table counts frames from the start, so each case steps just the frames still
        // missing.
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(fast->getPositionX(), c.fast, 1) << "frame " << c.frame;
        EXPECT_NEAR(slow->getPositionX(), c.slow, 1) << "frame " << c.frame;
        EXPECT_EQ(fast->getPositionY(), 320);
    }
}

TEST_F(HubBuildTest, TheChatPanelWaitsHiddenOffTheLeftEdgeWithItsBoxesOff) {
    showHub();
    Chat* chat = m_hub->getChat();
    ASSERT_TRUE(chat);
    EXPECT_FALSE(chat->isVisible());
    // The panel's position is half the 960-point screen to the left of the edge.
    EXPECT_EQ(chat->getPosition(), Point(-480, 320));
    for (engine::EditBox* box : {chat->getNameBox(), chat->getLineBox()}) {
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getParent(), m_hub) << "the boxes live on the hub";
        EXPECT_FALSE(box->isVisible() || box->isEnabled());
    }
}

TEST_F(HubBuildTest, TheBuiltHubAsksForItsEnergyAndOnceForTheNotice) {
    answer("GetOperationNotice", "GetOperationNotice.xml");
    // Loaded without being shown, which proves that both requests leave while the hub is built.
    // The notice's answer is handled once the hub is on screen.
    m_hub = MainScene::Load();
    EXPECT_EQ(sentMethods(),
              (std::vector<std::string>{"velmora.asmx/GetOperationNotice", "velmora.asmx/getUserEnegy"}));
    EXPECT_EQ(lastBody("getUserEnegy"), "uid=10001");
    EXPECT_FALSE(m_hub->getNotice()->isVisible()) << "hidden until its answer";
    showScreen(m_hub);
    EXPECT_TRUE(m_hub->getNotice()->isVisible());
    EXPECT_TRUE(logic()->isNoticeShown());

    showHub();
    // The count covers both hubs, so 1 means that the second sent no request of its own.
    EXPECT_EQ(sentCount("GetOperationNotice"), 1) << "a notice shown once is not fetched by the next hub";
    EXPECT_FALSE(m_hub->getNotice()->isVisible());
}

TEST_F(HubBuildTest, ANoticeThatIsNoXmlLeavesThePopupAndItsFlag) {
    // The request itself succeeds and only its content is unusable, so this takes the parsing path
    // and not the one for a failed request. It must also pass without a message box.
    answer("GetOperationNotice", "html.txt");
    showHub();
    answerPolls();
    EXPECT_FALSE(m_hub->getNotice()->isVisible());
    EXPECT_FALSE(logic()->isNoticeShown());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(HubBuildTest, TheGiftCodeButtonHidesOnAStoreReviewServer) {
    // The check value is the server's review flag: 0 leaves the button visible and 1 hides it. A
    // new hub is shown for each value because visibility is read after the server is selected.
    for (int check : {0, 1}) {
        SCOPED_TRACE(check);
        selectServer("", check);
        showHub();
        EXPECT_EQ(m_hub->getButton("btnPresentView")->isVisible(), check == 0);
    }
}

TEST_F(HubBuildTest, TheLoginBonusShowsOnceAfterStartUp) {
    EXPECT_TRUE(m_newRegisterAtStart) << "set at start-up";
    // Set by hand to give a known start. Showing the hub uses the flag up, which is why the second
    // hub has no bonus popup.
    logic()->setNewRegister(true);
    showHub();
    EXPECT_EQ(childrenOf<NewRegisterLogin>(m_hub).size(), 1u);
    EXPECT_FALSE(logic()->isNewRegister());
    showHub();
    EXPECT_TRUE(childrenOf<NewRegisterLogin>(m_hub).empty());
}

TEST_F(HubBuildTest, WithoutACustomerLinkItsButtonStaysHiddenAlsoUnfolded) {
    selectServer("");
    showHub();
    ControlButton* service = m_hub->getButton("btnCustomerSer");
    EXPECT_FALSE(service->isVisible());
    // The first tap folds the buttons and the second unfolds them, with 13 frames for each
    // movement. The shop button being visible again shows that the row is open, so the service
    // button is hidden for want of a link and not because of folding.
    tapButton("btnStretch");
    frames(13);
    tapButton("btnStretch");
    frames(13);
    EXPECT_TRUE(m_hub->getButton("btnShopView")->isVisible()) << "unfolded";
    EXPECT_FALSE(service->isVisible());
    EXPECT_FALSE(service->isEnabled());

    selectServer("https://help.velmora.test/");
    showHub();
    EXPECT_TRUE(m_hub->getButton("btnCustomerSer")->isVisible());
}

TEST_F(HubBuildTest, TheBackKeyAsksWhetherToLeave) {
    showHub();
    // Goes through the dispatcher rather than calling the hub, so it also covers the hub's
    // registration for the back key.
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    ASSERT_TRUE(ExitBox::getExitBox());
    EXPECT_EQ(ExitBox::getExitBox()->getParent(), m_hub);
}

TEST_F(HubBuildTest, TheHubIsTaggedAndHoldsEveryLaidOutMember) {
    showHub();
    EXPECT_EQ(m_hub->getTag(), MainScene::kTag);
    for (const char* name :
         {"btnStretch",       "btnQuickEnter",   "btnSkillView",   "btnItemView",   "btnTaskView",
          "btnEquipmentView", "btnCardMenuView", "btnDiffView",    "btnBattleView", "btnCreateRole",
          "btnShopView",      "btnGotoCashapon", "btnActivity",    "btnAvenge",     "btnPresentView",
          "btnFirstRecharge", "btnCultivate",    "btnCustomerSer", "btnSpireView",  "btnSceneAct",
          "btnNoticeView",    "btnChatView",     "btnConfig"})
        EXPECT_TRUE(m_hub->getButton(name)) << name;
    for (int scene = 1; scene <= MainScene::kScenes; ++scene) {
        ASSERT_TRUE(m_hub->getSceneButton(scene));
        // The tag is the scene's own number, counted from 1, which ties a button to its path,
        // marker and caption.
        EXPECT_EQ(m_hub->getSceneButton(scene)->getTag(), scene);
        EXPECT_TRUE(m_hub->getPath(scene) && m_hub->getSceneMarker(scene) && m_hub->getSceneCaption(scene));
    }
    EXPECT_TRUE(m_hub->getHead() && m_hub->getNotice() && m_hub->getChat());
    EXPECT_TRUE(m_hub->getSprLevelPic() && m_hub->getLevelName() && m_hub->getSprQuickEnter());
    // The log must hold no line with "function:" anywhere in it and none that begins with "layout
    // ". Searching backwards from position 0 can match at the start alone, so a result of 0 means
    // the line begins with that word.
    for (const std::string& line : m_log->lines()) {
        EXPECT_EQ(line.find("function:"), std::string::npos) << line;
        EXPECT_NE(line.rfind("layout ", 0), 0u) << line;
    }
}

}  // namespace
