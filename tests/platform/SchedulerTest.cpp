/*
 * Pins down when node timers and per-frame updates run, by stepping the director a known number of
 * frames and comparing the frames or call counts that the nodes recorded. A node goes into a
 * running scene, gets a timer or an update, and the frame loop drives it; timers count just while
 * the node is in that scene and the director is not paused. The later tests change the schedule
 * from inside a running callback, where new entries have to wait for the next frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {
// Counts, per timer, the frame numbers at which it fired.
class Clocked : public Node {
public:
    static Clocked* create() { return engine::create<Clocked>(); }
    std::vector<unsigned long> ticks;
    std::vector<unsigned long> onces;
    std::vector<float> updates;
    // The director raises its total after the callbacks have run, so one is added to make the
    // first frame after the node was added read as 1.
    void onTick(float) { ticks.push_back(Director::getInstance()->getTotalFrames() + 1); }
    void onOnce(float) { onces.push_back(Director::getInstance()->getTotalFrames() + 1); }
    void update(float dt) override { updates.push_back(dt); }
};
}  // namespace

class SchedulerTest : public EngineTest {
protected:
    // The scene keeps the returned node alive. This also sets m_start, so it has to run before
    // relative is used, and again for a new scene.
    Clocked* clockedInScene() {
        Scene* scene = runScene();
        Clocked* node = Clocked::create();
        scene->addChild(node);
        m_start = Director::getInstance()->getTotalFrames();
        return node;
    }
    // Frames since the node was added.
    std::vector<unsigned long> relative(const std::vector<unsigned long>& frames) const {
        std::vector<unsigned long> result;
        for (unsigned long frame : frames) result.push_back(frame - m_start);
        return result;
    }
    unsigned long m_start = 0;
};

TEST_F(SchedulerTest, TimersFireAtExactFramesUnderFixedDt) {
    struct Case {
        const char* name;
        float interval;
        int frames;
        std::vector<unsigned long> expected;
    };
    // Frames last 1/60 s, so 0.3 s is 18 frames and 30 s is 1800. The uneven interval is 42.43
    // frames: it fires at 43, and then at 85 because two intervals are 84.85. The remainder is
    // carried over; restarting the count at 43 would give 86.
    const Case cases[] = {
        {"0.3 s spacing", 0.3f, 60, {18, 36, 54}},
        {"every frame", 0, 3, {1, 2, 3}},
        {"30 s", 30, 3601, {1800, 3600}},
        {"1/sqrt(2) s", 0.70710678f, 90, {43, 85}},
    };
    for (const Case& c : cases) {
        Clocked* node = clockedInScene();
        node->schedule(&Clocked::onTick, c.interval);
        frames(c.frames);
        EXPECT_EQ(relative(node->ticks), c.expected) << c.name;
        // The next row starts on a reset director with a scene and m_start of its own.
        Director::getInstance()->reset();
    }
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Clocked* node = clockedInScene();
    node->scheduleOnce(&Clocked::onOnce, 2.1f);
    // 2.1 s is 126 frames. Running to 300 passes frame 252, where a repeating timer would have
    // fired again.
    frames(300);
    EXPECT_EQ(relative(node->onces), (std::vector<unsigned long>{126}));
    EXPECT_FALSE(node->isScheduled(Selector<float>(node, &Clocked::onOnce)));
}

TEST_F(SchedulerTest, UnscheduleFindsTheTimerBySelector) {
    Clocked* node = clockedInScene();
    node->schedule(&Clocked::onTick, 0.1f);
    node->schedule(&Clocked::onOnce, 0.1f);
    frames(6);
    node->unschedule(&Clocked::onTick);
    frames(6);
    // 0.1 s is 6 frames: onTick fires at 6 and is then removed, while onOnce fires at 6 and 12,
    // since schedule repeats whatever method it is given.
    EXPECT_EQ(node->ticks.size(), 1u);
    EXPECT_EQ(node->onces.size(), 2u);
}

TEST_F(SchedulerTest, UpdateGetsDtEveryFrameInPriorityOrder) {
    Scene* scene = runScene();
    std::vector<int> order;
    struct Updater : Node {
        std::vector<int>* order = nullptr;
        int id = 0;
        void update(float) override { order->push_back(id); }
    };
    // The nodes are added in an order that differs from the sorted one, so running them as
    // inserted would fail. Lower numbers run first.
    for (int priority : {3, -1, 0}) {
        auto* node = engine::create<Updater>();
        node->order = &order;
        node->id = priority;
        scene->addChild(node);
        node->scheduleUpdateWithPriority(priority);
    }
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 3}));
}

TEST_F(SchedulerTest, TimersWaitWhileTheNodeIsOutOfTheSceneOrTheDirectorIsPaused) {
    Clocked* node = clockedInScene();
    // Leaving the parent drops the scene's reference, and the frames run outside the scene drain
    // the pool, so the test needs a reference of its own.
    node->retain();
    node->schedule(&Clocked::onTick, 0.5f);
    node->scheduleUpdate();
    frames(20);
    // Without cleanup the timer is suspended and keeps its count: 20 frames before leaving and 10
    // after resuming make the 30 frames of 0.5 s. The update calls add up the same way.
    node->removeFromParentAndCleanup(false);
    frames(100);
    EXPECT_TRUE(node->ticks.empty()) << "20 frames counted before leaving, none while out";
    Director::getInstance()->getRunningScene()->addChild(node);
    Director::getInstance()->pause();
    frames(100);
    EXPECT_TRUE(node->ticks.empty());
    Director::getInstance()->resume();
    frames(10);
    EXPECT_EQ(node->ticks.size(), 1u) << "fires at the 30th counted frame";
    EXPECT_EQ(node->updates.size(), 30u);
    node->release();
}

TEST_F(SchedulerTest, TimerScheduledOnADetachedNodeStartsWhenItEnters) {
    Scene* scene = runScene();
    Clocked* node = Clocked::create();
    // The frames below drain the pool while the node has no parent, which would delete it. Once
    // the scene holds the node, this reference can go.
    node->retain();
    node->schedule(&Clocked::onTick, 0.1f);
    // 50 frames would be enough for eight firings if a detached node counted time; the single tick
    // comes 6 frames after entering.
    frames(50);
    scene->addChild(node);
    node->release();
    frames(6);
    EXPECT_EQ(node->ticks.size(), 1u);
}

TEST_F(SchedulerTest, CleanupStopsTimersForGood) {
    Clocked* node = clockedInScene();
    node->retain();
    node->schedule(&Clocked::onTick, 0.1f);
    // With cleanup the timer is dropped, not suspended, so adding the node again does not bring it
    // back.
    node->removeFromParentAndCleanup(true);
    Director::getInstance()->getRunningScene()->addChild(node);
    frames(60);
    EXPECT_TRUE(node->ticks.empty());
    node->release();
}

TEST_F(SchedulerTest, ChangesFromInsideACallbackAreSafe) {
    Scene* scene = runScene();
    struct SelfEditing : Node {
        int fired = 0;
        int late = 0;
        // Edits the timer list while the scheduler is walking it: the running timer removes itself
        // and adds another. onLate misses frame 1 and fires in frames 2 and 3, hence the count of
        // 2.
        void onFirst(float) {
            ++fired;
            unschedule(Selector<float>(this, &SelfEditing::onFirst));
            // A timer scheduled during a frame starts counting next frame.
            schedule(Selector<float>(this, &SelfEditing::onLate), 0);
        }
        void onLate(float) { ++late; }
    };
    auto* node = engine::create<SelfEditing>();
    scene->addChild(node);
    node->schedule(Selector<float>(node, &SelfEditing::onFirst), 0);
    frames(1);
    EXPECT_EQ(node->fired, 1);
    EXPECT_EQ(node->late, 0);
    frames(2);
    EXPECT_EQ(node->fired, 1);
    EXPECT_EQ(node->late, 2);
}

TEST_F(SchedulerTest, ACallbackMayRemoveAndFreeItsOwnNode) {
    Scene* scene = runScene();
    struct Quitter : Node {
        // The node leaves the scene while its own timer method is still on the stack. The frames
        // after the first one would expose a timer left behind for it.
        void onQuit(float) { removeFromParentAndCleanup(true); }
    };
    auto* node = engine::create<Quitter>();
    scene->addChild(node);
    node->schedule(Selector<float>(node, &Quitter::onQuit), 0);
    frames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, AnUpdateScheduledFromAnUpdateDoesNotRepeatOthers) {
    Scene* scene = runScene();
    struct Starter : Node {
        Node* other = nullptr;
        int calls = 0;
        void update(float) override {
            ++calls;
            // Priority -5 sorts ahead of the update now running, which shifts the entries under
            // the scheduler's walk. In the second frame the same request comes again for an update
            // that already exists, and late still runs once.
            if (other) other->scheduleUpdateWithPriority(-5);
        }
    };
    auto* late = engine::create<Starter>();
    auto* starter = engine::create<Starter>();
    starter->other = late;
    auto* after = engine::create<Starter>();
    scene->addChild(late);
    scene->addChild(starter);
    scene->addChild(after);
    starter->scheduleUpdate();
    after->scheduleUpdateWithPriority(1);
    frames(1);
    EXPECT_EQ(starter->calls, 1) << "inserting ahead of it must not run it twice";
    EXPECT_EQ(late->calls, 0) << "the new update starts next frame";
    frames(1);
    EXPECT_EQ(starter->calls, 2);
    EXPECT_EQ(late->calls, 1);
}
