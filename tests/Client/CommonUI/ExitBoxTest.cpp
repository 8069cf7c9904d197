/*
 * Presses the back key on a small screen of its own and follows the quit box through its ends:
 * cancel, OK, and the loss of the scene it stands on. The box is a child of the screen that asked
 * for it and is also reachable through ExitBox::getExitBox(), so the tests check that both views
 * agree.
 */
#include <gtest/gtest.h>

#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

namespace {

// A screen whose back key asks before quitting, as every screen's does.
class BackKeyScreen : public Layer {
public:
    static BackKeyScreen* create() { return engine::create<BackKeyScreen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // Without this the layer is not registered for keys, and back() would not reach
        // keyBackClicked.
        setKeypadEnabled(true);
        return true;
    }
    void keyBackClicked() override { ExitBox::onSetExit(this, true); }
};

class ExitBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_backScreen = BackKeyScreen::create();
        m_screen->addChild(m_backScreen);
    }
    void back() { KeypadDispatcher::getInstance()->dispatchBackClicked(); }
    // Looks under the back key screen, not m_screen, because onSetExit is given that layer as the
    // parent.
    std::vector<ExitBox*> boxes() { return childrenOf<ExitBox>(m_backScreen); }

    BackKeyScreen* m_backScreen = nullptr;
};

TEST_F(ExitBoxTest, BackTwiceShowsOneBox) {
    back();
    // The second press finds a box already open and must not stack another on it.
    back();
    ASSERT_EQ(boxes().size(), 1u);
    ExitBox* box = boxes()[0];
    EXPECT_EQ(ExitBox::getExitBox(), box);
    EXPECT_EQ(box->getZOrder(), ExitBox::kZOrder);
    EXPECT_EQ(box->getOkButton()->getTouchPriority(), ExitBox::kButtonPriority);
    EXPECT_EQ(box->getCancelButton()->getTouchPriority(), ExitBox::kButtonPriority);
}

TEST_F(ExitBoxTest, CancelClosesAndBackOpensANewBox) {
    back();
    ExitBox* first = boxes().at(0);
    // Drops the sounds of opening, leaving only the button's sound to compare.
    takeEffects();
    tap(first->getCancelButton());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(ExitBox::getExitBox(), nullptr);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
    EXPECT_FALSE(Director::getInstance()->isEnded());

    back();
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ExitBoxTest, OkPlaysItsSoundRemovesTheBoxAndEndsTheProgram) {
    back();
    takeEffects();
    tap(boxes().at(0)->getOkButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PopupSupport::kButtonSound});
    EXPECT_TRUE(boxes().empty());
    // The box is gone at once, while the end of the program is checked after one more frame.
    frames(1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(ExitBoxTest, BoxGoneWithItsSceneIsForgotten) {
    back();
    Scene* next = Scene::create();
    BackKeyScreen* nextScreen = BackKeyScreen::create();
    next->addChild(nextScreen);
    Director::getInstance()->replaceScene(next);
    // A scene replacement takes effect as frames run; the old scene then goes and takes its box
    // along. getExitBox() must be null by then, or the next back press would meet a dead box.
    frames(2);
    EXPECT_EQ(ExitBox::getExitBox(), nullptr);

    back();
    EXPECT_EQ(childrenOf<ExitBox>(nextScreen).size(), 1u);
}

}  // namespace
