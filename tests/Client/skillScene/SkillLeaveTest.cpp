// Leaving the skill screen: the close button back to where it was opened
// from, or to the hub when it was put in place as the only scene; the
// sixth slot's shop in place of the screen, or over it when it is alone.
#include <string>
#include <vector>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "SkillSceneTest.h"
#include "platform/director/Director.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Checks which scene runs, and how many are stacked, once the skill screen gives way. openPushed()
// puts the screen over another one, while open() leaves it as the only scene, and the outcome
// depends on that. With a scene underneath, that scene is what the player returns to; without one,
// the hub replaces the screen on closing, and the shop is stacked on top of it.
class SkillLeaveTest : public SkillSceneTest {
protected:
    // Works while slot 6 is locked, since touching it is what brings up the box. The frame after
    // OK lets the shop become the running scene.
    void acceptTheShop() {
        const Size& size = m_skills->getSlotPicture(6)->getContentSize();
        Point slot = m_skills->getSlotPicture(6)->convertToWorldSpace(Point(size.width / 2, size.height / 2));
        TouchDispatcher::getInstance()->tap(slot);
        ASSERT_EQ(confirmBoxes().size(), 1u);
        tap(confirmBoxes()[0]->getOkButton());
        frames(1);
    }
};

TEST_F(SkillLeaveTest, CloseReturnsToTheScreenUnderneath) {
    Node* under = runningLayer();
    openPushed();
    takeEffects();
    tapButton("skillBtnOnClose");
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
    frames(1);
    EXPECT_EQ(runningLayer(), under);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
    EXPECT_FALSE(DC()->isScreenOpen(ClientLogic::Screen::Skill));
}

TEST_F(SkillLeaveTest, CloseShowsTheHubWhenTheScreenIsTheOnlyScene) {
    open();
    tapButton("skillBtnOnClose");
    frames(1);
    // Removing the only scene would leave nothing to run, so the hub takes its place and the count
    // stays at 1.
    EXPECT_FALSE(Director::getInstance()->isEnded());
    EXPECT_TRUE(dynamic_cast<MainScene*>(runningLayer()));
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(SkillLeaveTest, TheShopTakesThePlaceOfAScreenOpenedOverAnother) {
    Node* under = runningLayer();
    openPushed();
    acceptTheShop();
    EXPECT_TRUE(dynamic_cast<ShopScene*>(runningLayer()));
    // Still two scenes, the one underneath and the shop, because the shop replaces the skill
    // screen instead of covering it.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_EQ(runningLayer(), under) << "the shop's close goes back past the skill screen";
}

TEST_F(SkillLeaveTest, TheShopOpensOverTheOnlySceneAndItsCloseReturnsHere) {
    open();
    // Leaves a level pending, so that coming back can show it was dropped.
    tapButton("btnAdd");
    acceptTheShop();
    EXPECT_TRUE(dynamic_cast<ShopScene*>(runningLayer()));
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_EQ(runningLayer(), m_skills);
    EXPECT_EQ(m_skills->getPendingLevels(), 0) << "shown again, it redraws from the role";
    tapButton("skillBtnOnClose");
    frames(1);
    EXPECT_TRUE(dynamic_cast<MainScene*>(runningLayer()));
}

}  // namespace
