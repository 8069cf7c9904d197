// The stretch menu: its members fold into the compass and unfold again
// over 0.2 s, with the compass's pictures and the tutorial's gates.
#include <gtest/gtest.h>

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/Tutorial.h"
#include "HubTest.h"

using namespace engine;

namespace {

// These 14 buttons and the three nodes added in members() move together. Their order ties each
// entry of laidOut to its node.
const char* const kButtons[] = {"btnQuickEnter",    "btnSkillView",    "btnItemView",     "btnTaskView",
                                "btnEquipmentView", "btnCardMenuView", "btnCultivate",    "btnBattleView",
                                "btnCreateRole",    "btnShopView",     "btnGotoCashapon", "btnActivity",
                                "btnAvenge",        "btnCustomerSer"};

class HubStretchTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        selectServer("https://help.velmora.test/");
        // Step 91 and the finished fourth scene release the buttons that would otherwise be held
        // back. Both are set before the show, so the hub lays out the full menu.
        Tutorial::setTutorialStep(91, true);
        logic()->getSceneRecord().m_normalFinished = 10410;
        showHub();
        answerPolls();
        // The places are noted before any fold, as the reference for the unfolding.
        for (Node* member : members()) laidOut.push_back(member->getPosition());
    }
    // Gives the nodes in the same order on each call, so that index i means the same node here and
    // in laidOut.
    std::vector<Node*> members() {
        std::vector<Node*> nodes;
        for (const char* name : kButtons) nodes.push_back(m_hub->getButton(name));
        nodes.push_back(m_hub->getSprLevelPic());
        nodes.push_back(m_hub->getLevelName());
        nodes.push_back(m_hub->getSprQuickEnter());
        return nodes;
    }
    ControlButton* compass() { return m_hub->getButton("btnStretch"); }
    // Compares the frame objects, so the expected picture must be the very one the compass uses.
    bool compassShows(ControlState state, const char* picture) {
        return compass()->getBackgroundSpriteForState(state)->getSpriteFrame() == findFrame(picture);
    }

    std::vector<Point> laidOut;
};

TEST_F(HubStretchTest, FoldingGathersTheMembersIntoTheCompassAndHidesThem) {
    EXPECT_TRUE(compassShows(ControlState::Normal, "ui/commonui/n_luopank.png")) << "open at first";
    tap(compass());
    // The compass is disabled for the length of the move, so a second tap cannot turn it around
    // halfway.
    EXPECT_FALSE(compass()->isEnabled());
    EXPECT_TRUE(compassShows(ControlState::Normal, "ui/commonui/n_luopan.png"));
    EXPECT_TRUE(compassShows(ControlState::Disabled, "ui/commonui/n_luopana.png"));
    // The 0.2 s are 12 frames. After 11 the members are still on their way and visible; the
    // twelfth brings them to the compass and hides them.
    frames(11);
    for (Node* member : members()) {
        EXPECT_TRUE(member->isVisible());
        EXPECT_NE(member->getPosition(), compass()->getPosition());
    }
    frames(1);
    for (Node* member : members()) {
        EXPECT_EQ(member->getPosition(), compass()->getPosition());
        EXPECT_FALSE(member->isVisible());
        // The label and the sprites are no buttons and have no enabled state to check.
        if (auto* button = dynamic_cast<ControlButton*>(member)) EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_TRUE(compass()->isEnabled());
}

TEST_F(HubStretchTest, UnfoldingBringsEveryMemberBackToItsPlace) {
    tap(compass());
    frames(12);
    tap(compass());
    EXPECT_FALSE(compass()->isEnabled());
    EXPECT_TRUE(compassShows(ControlState::Normal, "ui/commonui/n_luopank.png"));
    // Unfolding shows and enables the members at once, before they have moved; folding hides them
    // at its end.
    for (Node* member : members()) {
        EXPECT_TRUE(member->isVisible());
        if (auto* button = dynamic_cast<ControlButton*>(member)) EXPECT_TRUE(button->isEnabled());
    }
    frames(12);
    std::vector<Node*> nodes = members();
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->getPosition(), laidOut[i]) << i;
    EXPECT_TRUE(compass()->isEnabled());
}

TEST_F(HubStretchTest, UnfoldingKeepsTheButtonsTheTutorialHasNotReleased) {
    // Lowered after the hub was shown with everything released, so the unfolding itself must look
    // at the step. Step 45 lies past 41 but below 52, 65 and 70, where the card menu, the battle
    // button and btnCultivate are released.
    Tutorial::setTutorialStep(45, true);
    tap(compass());
    frames(12);
    tap(compass());
    frames(12);
    EXPECT_TRUE(m_hub->getButton("btnTaskView")->isVisible()) << "released after step 39";
    EXPECT_TRUE(m_hub->getButton("btnEquipmentView")->isVisible()) << "released after step 41";
    for (const char* held : {"btnCardMenuView", "btnBattleView", "btnCultivate"}) {
        EXPECT_FALSE(m_hub->getButton(held)->isVisible()) << held;
        EXPECT_FALSE(m_hub->getButton(held)->isEnabled()) << held;
    }
    // A member without a tutorial gate comes back whatever the step.
    EXPECT_TRUE(m_hub->getButton("btnShopView")->isVisible());
}

}  // namespace
