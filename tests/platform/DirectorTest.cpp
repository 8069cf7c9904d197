#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "platform/actions/MoveBy.h"
#include "platform/director/Director.h"
#include "platform/director/MainThreadQueue.h"
#include "platform/director/Tickable.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/director/TransitionFade.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {
std::vector<std::string> g_journal;

// A scene that journals its hooks and counts its own timer's ticks.
class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name) {
        auto* scene = engine::create<JournalScene>();
        scene->m_name = name;
        return scene;
    }
    void onEnter() override {
        g_journal.push_back(m_name + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        g_journal.push_back(m_name + ".finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_journal.push_back(m_name + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        g_journal.push_back(m_name + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        g_journal.push_back(m_name + ".cleanup");
        Scene::cleanup();
    }
    void startTicking() { schedule(Selector<float>(this, &JournalScene::onTick), 0); }
    void onTick(float) { ++ticks; }
    int ticks = 0;

private:
    std::string m_name;
};

using Journal = std::vector<std::string>;

class CountingTickable : public Tickable {
public:
    explicit CountingTickable(std::string name) : m_name(std::move(name)) {}
    std::string getName() override { return m_name; }
    void tick(unsigned long ms) override { received.push_back(ms); }
    std::vector<unsigned long> received;

private:
    std::string m_name;
};
}  // namespace

class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_journal.clear();
    }
    Director* director() { return Director::getInstance(); }
};

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
    auto* a = JournalScene::create("a");
    director()->runWithScene(a);
    EXPECT_TRUE(g_journal.empty());
    frames(1);
    EXPECT_EQ(g_journal, (Journal{"a.enter", "a.finish"}));
    EXPECT_EQ(director()->getRunningScene(), a);

    g_journal.clear();
    auto* b = JournalScene::create("b");
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene(), a);
    frames(1);
    EXPECT_EQ(g_journal, (Journal{"a.exitStart", "a.exit", "a.cleanup", "b.enter", "b.finish"}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, PushCoversWithExitAndPopEntersAgain) {
    auto* a = JournalScene::create("a");
    director()->runWithScene(a);
    frames(1);
    a->startTicking();
    g_journal.clear();

    director()->pushScene(JournalScene::create("b"));
    frames(1);
    EXPECT_EQ(g_journal, (Journal{"a.exitStart", "a.exit", "b.enter", "b.finish"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);
    int ticksWhenCovered = a->ticks;
    frames(5);
    EXPECT_EQ(a->ticks, ticksWhenCovered) << "a covered scene's timers wait";

    g_journal.clear();
    director()->popScene();
    frames(1);
    EXPECT_EQ(g_journal, (Journal{"b.exitStart", "b.exit", "b.cleanup", "a.enter", "a.finish"}));
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(a->ticks, ticksWhenCovered + 1) << "its timers resume";

    director()->popScene();
    frames(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, CrossFadeKeepsBothScenesRunningForItsDuration) {
    auto* a = JournalScene::create("a");
    RefPtr<Scene> keep(a);
    director()->runWithScene(a);
    frames(1);
    a->startTicking();
    g_journal.clear();

    auto* b = JournalScene::create("b");
    director()->replaceScene(TransitionCrossFade::create(1.0f, b));
    frames(1);
    EXPECT_EQ(g_journal, (Journal{"b.enter", "a.exitStart"}));
    EXPECT_EQ(director()->getRunningScene(), b) << "the incoming scene counts as running from the start";
    g_journal.clear();

    frames(59);
    EXPECT_TRUE(g_journal.empty()) << "still fading after 60 frames counted";
    EXPECT_EQ(a->ticks, 60) << "the outgoing scene keeps its timers during the fade";
    frames(1);
    EXPECT_EQ(g_journal, (Journal{"a.exit", "a.cleanup", "b.finish"}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    frames(5);
    EXPECT_EQ(a->ticks, 60);
}

TEST_F(DirectorTest, FadeThroughAColourKeepsItsColourAndDuration) {
    director()->runWithScene(JournalScene::create("a"));
    frames(1);
    auto* fade = TransitionFade::create(0.5f, JournalScene::create("b"), Color3B{255, 255, 255});
    EXPECT_EQ(fade->getFadeColor(), Color3B::white());
    director()->replaceScene(fade);
    frames(15);
    EXPECT_NEAR(fade->getProgress(), 0.5f, 1e-3);
    frames(16);
    EXPECT_EQ(g_journal.back(), "b.finish");
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButTouchesAndTickablesGoOn) {
    Scene* scene = runScene();
    struct Catcher : Layer {
        int touches = 0;
        bool onTouchBegan(Touch*) override { return ++touches > 0; }
    };
    auto* layer = engine::create<Catcher>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(1, Point(60, 0)));
    CountingTickable tickable("t");
    director()->addTickable(&tickable);

    director()->pause();
    frames(30);
    TouchDispatcher::getInstance()->tap(Point(10, 10));
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(mover->getPositionX(), 0);
    EXPECT_EQ(tickable.received.size(), 30u);

    director()->resume();
    frames(30);
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-3);
    director()->removeTickable("t");
}

TEST_F(DirectorTest, TickablesGetSixteenBeforeEveryFrameUntilRemovedByName) {
    CountingTickable first("App");
    CountingTickable second("ClientLogic");
    director()->addTickable(&first);
    director()->addTickable(&second);
    frames(3);
    director()->removeTickable("App");
    frames(2);
    EXPECT_EQ(first.received, (std::vector<unsigned long>{16, 16, 16}));
    EXPECT_EQ(second.received.size(), 5u);
    director()->removeTickable("ClientLogic");
}

TEST_F(DirectorTest, TickableRemovedDuringTheTickListIsNotTicked) {
    struct Remover : CountingTickable {
        using CountingTickable::CountingTickable;
        void tick(unsigned long ms) override {
            CountingTickable::tick(ms);
            Director::getInstance()->removeTickable("later");
        }
    };
    Remover remover("remover");
    CountingTickable later("later");
    director()->addTickable(&remover);
    director()->addTickable(&later);
    frames(1);
    EXPECT_TRUE(later.received.empty());
    director()->removeTickable("remover");
}

TEST_F(DirectorTest, WorkPostedFromAnotherThreadRunsInsideTheNextFrame) {
    int ran = 0;
    std::thread worker([&] { MainThreadQueue::getInstance()->post([&] { ++ran; }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
    frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorTest, VisibleSizeFollowsTheResolutionPolicy) {
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size visible;
    };
    const Case cases[] = {
        {"show all keeps the design size", Size(1136, 640), ResolutionPolicy::ShowAll, Size(960, 640)},
        {"no border cuts the wider window's height", Size(1920, 1080), ResolutionPolicy::NoBorder,
         Size(960, 540)},
        {"no border cuts the taller window's width", Size(1024, 768), ResolutionPolicy::NoBorder,
         Size(853.333f, 640)},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame.width, c.frame.height);
        director()->setDesignResolutionSize(960, 640, c.policy);
        EXPECT_TRUE(director()->hasView());
        EXPECT_EQ(director()->getWinSize(), Size(960, 640)) << c.name;
        EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-2) << c.name;
        EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-2) << c.name;
    }
}

TEST_F(DirectorTest, EndExitsTheSceneAtTheNextFrame) {
    director()->runWithScene(JournalScene::create("a"));
    frames(1);
    g_journal.clear();
    director()->end();
    frames(1);
    EXPECT_EQ(g_journal, (Journal{"a.exitStart", "a.exit", "a.cleanup"}));
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(DirectorTest, NeitherSceneTakesTouchesDuringATransition) {
    struct Catcher : Layer {
        std::vector<std::string> seen;
        bool onTouchBegan(Touch*) override {
            seen.push_back("began");
            return true;
        }
        void onTouchEnded(Touch*) override { seen.push_back("ended"); }
        void onTouchCancelled(Touch*) override { seen.push_back("cancelled"); }
    };
    auto withCatcher = [](Scene* scene) {
        auto* layer = engine::create<Catcher>();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        return layer;
    };
    Scene* a = runScene();
    RefPtr<Catcher> outgoing(withCatcher(a));
    Scene* b = Scene::create();
    RefPtr<Catcher> incoming(withCatcher(b));
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(0, Point(10, 10));

    director()->replaceScene(TransitionCrossFade::create(0.5f, b));
    frames(1);
    EXPECT_EQ(outgoing->seen, (std::vector<std::string>{"began", "cancelled"}))
        << "a touch in flight is cancelled when the transition starts";
    touches->touchEnded(0, Point(10, 10));
    touches->tap(Point(10, 10));
    touches->touchBegan(1, Point(10, 10));
    frames(30);
    touches->touchEnded(1, Point(10, 10));
    EXPECT_EQ(outgoing->seen.size(), 2u);
    EXPECT_TRUE(incoming->seen.empty()) << "nothing during the fade, not even the end of a touch begun in it";

    frames(1);
    touches->tap(Point(10, 10));
    EXPECT_EQ(incoming->seen, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DirectorTest, WindowPointsBecomeDesignPointsThroughThePolicy) {
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Point window, design;
    };
    const Case cases[] = {
        {"same size", {960, 640}, ResolutionPolicy::ShowAll, {0, 0}, {0, 640}},
        {"wide window, borders left and right",
         {1136, 640},
         ResolutionPolicy::ShowAll,
         {568, 160},
         {480, 480}},
        {"twice the size", {1920, 1280}, ResolutionPolicy::ShowAll, {1920, 1280}, {960, 0}},
        {"tall window, overflow cut", {960, 800}, ResolutionPolicy::NoBorder, {0, 80}, {96, 576}},
        {"stretched", {480, 1280}, ResolutionPolicy::ExactFit, {240, 320}, {480, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->setFrameSize(c.frame.width, c.frame.height);
        director()->setDesignResolutionSize(960, 640, c.policy);
        Point design = director()->convertToGL(c.window);
        EXPECT_NEAR(design.x, c.design.x, 1e-3);
        EXPECT_NEAR(design.y, c.design.y, 1e-3);
    }
}

TEST_F(DirectorTest, TheHostsFirstFrameAndTheFirstAfterResumeCountOneInterval) {
    Scene* scene = runScene();
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(1, Point(60, 0)));
    director()->mainLoop();
    EXPECT_NEAR(mover->getPositionX(), 1, 1e-3);
    director()->pause();
    director()->mainLoop();
    director()->resume();
    director()->mainLoop();
    EXPECT_NEAR(mover->getPositionX(), 2, 1e-3);
}
