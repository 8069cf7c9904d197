/*
 * Steps the splash screen frame by frame and checks when it moves on to the login screen, when it
 * asks for the version again and when it stays. It looks at the update address once per 60 frames:
 * empty starts the fade, "wait" counts as unanswered and leads to a new request at each fifth
 * check, and an address keeps the splash in place. The version answer is scripted before launch()
 * where a test wants it in the first frame.
 */
#include <gtest/gtest.h>

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/SplashScene.h"
#include "Client/LoginScene/LoginScene.h"
#include "LoginFixture.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"

namespace {

// Frames from the one that shows the splash (the launch's first).
constexpr int kFramesPerCheck = 60;

class SplashSceneTest : public LoginFixture {
protected:
    size_t versionChecks() const { return sentCount(entryUrl("getUpdateUrlNew")); }
    // True while the transition runs and the login screen can already be found as the incoming
    // one.
    static bool fadingToLogin() { return fading() && runningScreen<LoginScene>(); }
};

TEST_F(SplashSceneTest, AnUpToDateAnswerOpensTheLoginScreenAtTheFirstCheckWithAOneSecondFade) {
    answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
    launch();
    // Held: the fade drops the splash.
    engine::RefPtr<SplashScene> splash(runningScreen<SplashScene>());
    ASSERT_TRUE(splash);
    ASSERT_EQ(logic().getUpdateUrl(), "") << "answered in the first frame";
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(splash->getChildren()[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPosition(), engine::Point(480, 320));

    // The check of the 60th frame asks for the change; the next frame
    // starts it.
    frames(kFramesPerCheck - 1);
    EXPECT_EQ(runningScreen<SplashScene>(), splash.get());
    EXPECT_DOUBLE_EQ(splash->getCountdown(), SplashScene::kAfterLeaving) << "no second check while fading";
    frames(1);
    ASSERT_TRUE(fadingToLogin());
    EXPECT_TRUE(splash->isRunning()) << "the splash fades out";
    // The tolerance is one and a half frames, 0.025 seconds, since the fade's end is noticed on
    // whole frames.
    EXPECT_NEAR(finishFade(), SplashScene::kFadeToLogin, 1.5 / 60);
    EXPECT_FALSE(splash->isRunning());
    EXPECT_TRUE(runningScreen<LoginScene>());
}

TEST_F(SplashSceneTest, WithoutAnAnswerTheVersionCheckIsAskedAgainEveryFifthCheck) {
    launch();
    auto* splash = runningScreen<SplashScene>();
    ASSERT_TRUE(splash);
    ASSERT_EQ(versionChecks(), 1u) << "the launch's";
    const struct {
        int checks;
        size_t versionChecks;
    } rows[] = {{4, 1}, {5, 2}, {9, 2}, {10, 3}, {14, 3}, {15, 4}};
    int done = 0;
    for (const auto& row : rows) {
        // The rows give totals, so only the difference is stepped: from 5 to 9 checks is 4 * 60 =
        // 240 frames.
        frames((row.checks - done) * kFramesPerCheck);
        done = row.checks;
        EXPECT_EQ(versionChecks(), row.versionChecks) << "after " << row.checks << " checks";
    }
    EXPECT_EQ(runningScreen<SplashScene>(), splash);
    EXPECT_EQ(logic().getUpdateUrl(), "wait");
}

TEST_F(SplashSceneTest, AnUpdateAddressKeepsThePlayerUnderTheUpdateBoxAndStopsTheChecks) {
    launch();
    auto* splash = runningScreen<SplashScene>();
    frames(3 * kFramesPerCheck);
    ASSERT_EQ(splash->getUnansweredChecks(), 3);
    answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew.xml"));
    logic().getVisionCheck();
    frames(1);
    ASSERT_NE(logic().getUpdateUrl(), "wait");
    ASSERT_NE(logic().getUpdateUrl(), "");
    // Counted after getVisionCheck has sent its own request. Ten more checks would add two
    // requests if the splash were still asking.
    size_t asked = versionChecks();
    frames(10 * kFramesPerCheck);
    EXPECT_EQ(versionChecks(), asked);
    EXPECT_EQ(runningScreen<SplashScene>(), splash);
    ASSERT_EQ(boxes().size(), 1u) << "the client logic's update box";
    EXPECT_EQ(boxes()[0]->getLink(), logic().getUpdateUrl());
}

TEST_F(SplashSceneTest, WithoutItsPictureTheSplashStillLeadsOn) {
    answerEntry("getUpdateUrlNew", canned("getUpdateUrlNew-uptodate.xml"));
    launch();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    files->setSearchPaths({launched.writable()});
    engine::Scene* bare = SplashScene::scene();
    // Restored before the assertions, so that a failure cannot leave the paths changed, and before
    // the login screen needs its own files.
    files->setSearchPaths(paths);
    ASSERT_EQ(bare->getChildrenCount(), 1u);
    auto* splash = dynamic_cast<SplashScene*>(bare->getChildren()[0]);
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->getChildrenCount(), 0u);
    EXPECT_TRUE(m_log.contains("splash picture title/splash.png missing"));

    engine::Director::getInstance()->replaceScene(bare);
    // Sixty frames reach the first check, and one more starts the change it asked for.
    frames(kFramesPerCheck + 1);
    EXPECT_TRUE(fadingToLogin());
}

}  // namespace
