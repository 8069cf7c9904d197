/*
 * Launches the client through LaunchedApp and checks what a launch sets in the engine, what the
 * first frame adds, and what shutdown takes away. Much of what is checked lives in shared objects
 * such as Director, FileUtils, Texture2D and Audio, which the tests reach beside the launched app,
 * so a test that needs a known start sets it before launching. LaunchedApp::frames drives the
 * ticks: the transport is only pending after the launch, and becomes current with the first frame,
 * when the splash scene also runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/SplashScene.h"
#include "Client/GameAnimationManager.h"
#include "Client/GameApp.h"
#include "Client/LaunchedApp.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "platform/base/Random.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/Texture2D.h"

namespace {

using engine::Director;
using engine::ResolutionPolicy;
using engine::TargetPlatform;

// The ratio of the window picks the side that stays fixed. 1136 x 640 is 1.775, above 1.5, so the
// height stays 640 and the width follows as 1136. 1024 x 768 is about 1.33, so the width is fixed
// at 960 and the height becomes 960 * 768 / 1024 = 720. The same window on an iPad gives 960 x
// 640, so the platform is decided before the ratio.
TEST(GameAppLaunch, TheWindowSizeDecidesTheDesignSize) {
    const struct {
        const char* name;
        TargetPlatform platform;
        int width, height;
        float designWidth, designHeight;
    } cases[] = {
        {"wider than 3:2 keeps the height", TargetPlatform::Android, 1136, 640, 1136, 640},
        {"narrower than 3:2 keeps the width", TargetPlatform::Android, 1024, 768, 960, 720},
        {"exactly 3:2", TargetPlatform::Android, 960, 640, 960, 640},
        {"an iPhone like Android", TargetPlatform::IPhone, 1136, 640, 1136, 640},
        {"an iPad is always 960 x 640", TargetPlatform::IPad, 1024, 768, 960, 640},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each row gets a launch of its own, with its own window
        // size and platform.
        LaunchedApp launched(c.width, c.height, c.platform);
        Director* director = Director::getInstance();
        EXPECT_FLOAT_EQ(director->getWinSize().width, c.designWidth) << c.name;
        EXPECT_FLOAT_EQ(director->getWinSize().height, c.designHeight) << c.name;
        EXPECT_EQ(director->getResolutionPolicy(), ResolutionPolicy::ShowAll) << c.name;
        // The frame size keeps the real window, while the win size above is the design size. For
        // 1024 x 768 on Android they are 1024 and 960 wide.
        EXPECT_FLOAT_EQ(director->getFrameSize().width, static_cast<float>(c.width)) << c.name;
    }
}

TEST(GameAppLaunch, SetsUpTheEngineAsTheGameExpects) {
    // Both settings get the opposite of what is expected below, so the checks can pass only if the
    // launch itself changed them.
    engine::Texture2D::PVRImagesHavePremultipliedAlpha(false);
    engine::FileUtils::getInstance()->setPopupNotify(true);
    LaunchedApp launched;
    Director* director = Director::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string root = files->getResourceRoot();
    // The root ends in a slash, so the first parent_path only strips that slash and the second
    // climbs one folder: "/x/assets/" becomes "/x/assets", then "/x".
    std::string parent = std::filesystem::path(root).parent_path().parent_path().string() + "/";

    // Vectors compare element by element, so the order of the paths is checked as well as their
    // content.
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{parent + "Resources/iphonehd/", root + "layout/",
                                        parent + "Resources/iphonehd/layout/"}));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_TRUE(engine::Texture2D::isPVRImagesHavePremultipliedAlpha());
    EXPECT_FALSE(files->isPopupNotify()) << "no missing-file pop-up on Android";
    EXPECT_EQ(launched.app()->getName(), "App");
    EXPECT_TRUE(GameRes::resFindRoleData(11)) << "the resource tables are loaded";
    EXPECT_TRUE(GameAnimationManager::getInstance().has(20008)) << "the animation table is loaded with them";
    for (const char* sheet : {"ui/UI1.plist", "ui/UI4.plist", "langruage/UIlang.plist"})
        EXPECT_FALSE(launched.log().contains(std::string(sheet) + " not found")) << "the UI sheets are read";
}

TEST(GameAppLaunch, TheFirstFrameMakesTheInProcessTransportCurrentAndShowsTheSplash) {
    LaunchedApp launched;
    GameApp* app = launched.app();
    ASSERT_TRUE(app);
    // The launch only leaves a transport pending. The tick moves it to current, which is why the
    // two getters swap their answers after one frame.
    EXPECT_FALSE(app->getNetWork()) << "nothing is current before the first tick";
    ASSERT_TRUE(app->getPendingNetWork());

    LaunchedApp::frames(1);

    auto local = std::dynamic_pointer_cast<LocalNetWork>(app->getNetWork());
    ASSERT_TRUE(local);
    EXPECT_FALSE(app->getPendingNetWork());
    // The logic takes its player id from the transport, so it is known only once the transport is
    // current.
    EXPECT_EQ(launched.logic()->getLocalPlayerId(), local->getLocalPID());
    EXPECT_TRUE(launched.logic()->isPlayerEntered());
    engine::Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running);
    // A fatal check, because the next line reads the first child without testing that there is
    // one.
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_TRUE(dynamic_cast<SplashScene*>(running->getChildren()[0]));
}

TEST(GameAppLaunch, ASecondSurfaceCreatesNothingAndChangesNothing) {
    LaunchedApp launched(1136, 640);
    GameApp* first = launched.app();
    LaunchedApp::frames(1);

    // The size differs from the first one on purpose: if the second call had any effect on the
    // director, the widths below would no longer be 1136.
    EXPECT_FALSE(GameLauncher::onSurfaceCreated(1024, 768));

    EXPECT_EQ(launched.app(), first);
    EXPECT_EQ(GameLauncher::getApplication(), first);
    EXPECT_FLOAT_EQ(Director::getInstance()->getFrameSize().width, 1136);
    EXPECT_FLOAT_EQ(Director::getInstance()->getWinSize().width, 1136);
}

// Three draws are compared, each after the same seed(1). If a launch did not seed, afterFirst
// would equal seeded. If it seeded with a fixed value, the draws after the second launch would
// equal afterFirst.
TEST(GameAppLaunch, EveryLaunchSeedsTheGameRandomness) {
    auto draws = [] {
        std::vector<long> taken;
        for (int i = 0; i < 4; ++i) taken.push_back(engine::Random::next());
        return taken;
    };
    engine::Random::seed(1);
    std::vector<long> seeded = draws();
    engine::Random::seed(1);
    std::vector<long> afterFirst;
    {
        // The inner scope ends the first launch before the second one starts.
        LaunchedApp launched;
        afterFirst = draws();
    }
    engine::Random::seed(1);
    LaunchedApp launched;
    EXPECT_NE(afterFirst, seeded);
    EXPECT_NE(draws(), afterFirst);
}

TEST(GameAppLaunch, BackgroundPausesTheDirectorAndTheMusicAndForegroundResumesAll) {
    LaunchedApp launched;
    engine::Audio* audio = engine::Audio::getInstance();
    audio->playBackgroundMusic("music/normal.mp3", true);

    launched.app()->applicationDidEnterBackground();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    launched.app()->applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Effects are resumed last, after the music, so this must be the newest entry in the call
    // record.
    EXPECT_EQ(audio->getCalls().back(), "resume effects");
}

TEST(GameAppLaunch, ShutdownLeavesNothingBehind) {
    LaunchedApp launched;
    LaunchedApp::frames(1);
    // A weak pointer, so that the test does not keep the logic alive itself. It expires only when
    // the last owner has let go.
    std::weak_ptr<ClientLogic> logic = launched.logic();

    launched.shutDown();

    EXPECT_FALSE(GameApp::App());
    EXPECT_FALSE(GameApp::DC());
    EXPECT_FALSE(DC());
    EXPECT_TRUE(logic.expired());
    EXPECT_FALSE(IClientLogic::getInstance());
    EXPECT_FALSE(ClientNatives::getInstance()) << "the Java natives are neutral again";
    EXPECT_FALSE(EventFactory::createEvent(RSP_PlayerEnter::s_eventId)) << "the registries are freed";
    EXPECT_FALSE(SerializableObjFactory::createObj("Role"));
    EXPECT_TRUE(ActionFactory::getInstance().map().empty());
    EXPECT_EQ(engine::Audio::getInstance()->getCalls().back(), "end");
    // Taken after shutdown, so that the one frame run below must raise it by exactly one.
    unsigned long frames = Director::getInstance()->getTotalFrames();
    LaunchedApp::frames(1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 1) << "frames go on without the tickable";
}

}  // namespace
