/*
 * These tests check the loading screen's progress bar, its random tip and the stacking of its
 * parts. The fixture launches an application, and show() puts a new screen into a fresh scene and
 * steps a frame. The tip is chosen while the layer is created, so a test that cares about it trims
 * the tips table and scripts the random draw before that point. The table and the rating code are
 * globals that the tests write to directly, and the screen reads them when it is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/BattleScene/LoadingScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/LaunchedApp.h"
#include "Model/GameRes.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// The loading screen in the launched application, over the sample data's
// tips and the listed pictures.
class LoadingSceneTest : public ::testing::Test {
protected:
    // The member launched is constructed before this body runs, so the application already exists
    // when the frame is stepped.
    LoadingSceneTest() { LaunchedApp::frames(1); }

    // The screen running as the client logic shows it: one frame stepped.
    LoadingScene* show() {
        LoadingScene* loading = LoadingScene::layer();
        Scene* scene = Scene::create();
        scene->addChild(loading);
        Director::getInstance()->replaceScene(scene);
        LaunchedApp::frames(1);
        return loading;
    }
    // Keeps the tips with ids 1..count.
    static void keepTips(int count) {
        auto& tips = GameRes::s_loadingTipsRes;
        // The reference edits the shared table itself. erase() returns the following iterator, so
        // the loop does not touch an invalidated one. A count of 0 removes each positive id.
        for (auto it = tips.begin(); it != tips.end();)
            it = it->first > count ? tips.erase(it) : std::next(it);
    }
    static std::string tipText(int id) { return GameRes::resFindLoadingTips(id)->Attribute("tips"); }

    LaunchedApp launched;
};

TEST_F(LoadingSceneTest, EachReportAdvancesTheBarByItsShareOfTheTotal) {
    LoadingScene* loading = show();
    ASSERT_TRUE(loading->getProgressBar());
    loading->setTotalNumber(7);
    // The bar shows reports times 100 divided by the total: 1/7 is 14.2857, 2/7 is 28.5714 and 3/7
    // is 42.8571.
    const float expected[] = {14.2857f, 28.5714f, 42.8571f};
    for (float percent : expected) {
        loading->preLoadEnd(nullptr);
        EXPECT_NEAR(loading->getProgressBar()->getPercentage(), percent, 0.001f);
    }
    EXPECT_EQ(loading->getLoaded(), 3);
}

TEST_F(LoadingSceneTest, AScreenToldNoTotalIsFullAtTheFirstReport) {
    LoadingScene* loading = show();
    // The total is 1 until setTotalNumber is called, so one report makes 1/1, which is 100
    // percent.
    EXPECT_EQ(loading->getTotal(), 1);
    loading->preLoadEnd(nullptr);
    EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercentage(), 100);
}

TEST_F(LoadingSceneTest, TipsOfAFiveEntryTableAreDrawnFromIdsOneToFive) {
    keepTips(5);
    // The tip id is the draw modulo 5, plus 1. Draws 0 and 5 give id 1, 4 and 9 give id 5, 12
    // gives id 3 and 2147483646 gives id 2, so both ends of the range and the wrap are covered.
    const long draws[] = {0, 4, 5, 9, 12, 2147483646};
    for (long draw : draws) {
        // The script has to be in place before layer(), which takes the draw; no frame is needed
        // for the tip to exist.
        ScriptedRandom random({draw});
        LoadingScene* loading = LoadingScene::layer();
        int id = static_cast<int>(draw % 5) + 1;
        ASSERT_TRUE(loading->getTipText()) << "draw " << draw;
        EXPECT_EQ(loading->getTipText()->getString(), tipText(id)) << "draw " << draw;
        EXPECT_TRUE(loading->getTipFrame()) << "draw " << draw;
    }
}

TEST_F(LoadingSceneTest, AnEmptyTipsTableShowsNoTip) {
    keepTips(0);
    // With no entries there is no range to reduce a draw to, so the scripted 3 must stay untaken.
    ScriptedRandom random({3});
    LoadingScene* loading = show();
    EXPECT_FALSE(loading->getTipText());
    EXPECT_FALSE(loading->getTipFrame());
    EXPECT_EQ(random.taken(), 0) << "nothing to draw from";
    EXPECT_TRUE(loading->getProgressBar()) << "the bar still shows";
}

TEST_F(LoadingSceneTest, ThePartsStandInTheirOrderOverTheTitle) {
    struct Case {
        int rating;
        const char* title;
    } cases[] = {{0, LoadingScene::kTitlePicture}, {1, LoadingScene::kRatedTitlePicture}};
    for (const Case& c : cases) {
        ClientLogic::s_HeXieCode = c.rating;
        // Draw 1 leads to id 1 + 1 = 2, the tip text compared at the end of the loop.
        ScriptedRandom random({1});
        LoadingScene* loading = show();
        // The children are listed from back to front, so an index here is also a place in the
        // drawing order.
        const std::vector<Node*>& parts = loading->getChildren();
        ASSERT_EQ(parts.size(), 6u) << "rating " << c.rating;
        auto* background = dynamic_cast<Sprite*>(parts[0]);
        ASSERT_TRUE(background);
        EXPECT_EQ(background->getTexture(), findTexture2D(c.title)) << "rating " << c.rating;
        EXPECT_EQ(background->getPosition(), Point(480, 320));
        EXPECT_TRUE(
            static_cast<Sprite*>(parts[1])->isFrameDisplayed(findFrame(LoadingScene::kBarBackPicture)));
        EXPECT_EQ(parts[2], loading->getTipFrame());
        EXPECT_EQ(parts[3], loading->getTipText());
        EXPECT_EQ(parts[4], loading->getProgressBar());
        EXPECT_TRUE(
            static_cast<Sprite*>(parts[5])->isFrameDisplayed(findFrame(LoadingScene::kBarBorderPicture)))
            << "the border on top";

        ProgressTimer* bar = loading->getProgressBar();
        EXPECT_EQ(bar->getType(), ProgressTimerType::Bar);
        EXPECT_EQ(bar->getMidpoint(), Point(0, 0.5f)) << "fills from the left";
        EXPECT_EQ(bar->getBarChangeRate(), Point(1, 0));
        EXPECT_EQ(bar->getPosition(), Point(480, LoadingScene::kBarY));
        Sprite* frame = loading->getTipFrame();
        EXPECT_EQ(frame->getPosition(), Point(480, 640 * LoadingScene::kTipHeightShare));
        EXPECT_FLOAT_EQ(frame->getScaleX(), LoadingScene::kTipFrameScaleX);
        EXPECT_FLOAT_EQ(frame->getScaleY(), LoadingScene::kTipFrameScaleY);
        EXPECT_EQ(frame->getOpacity(), LoadingScene::kTipFrameOpacity);
        EXPECT_EQ(loading->getTipText()->getString(), tipText(2));
    }
}

}  // namespace
