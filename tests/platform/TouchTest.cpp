/*
 * Checks who receives touches and the back key, by comparing a shared journal of events, or press
 * counts, with the expected ones. A touch is offered to delegates in ascending priority; one that
 * returns true from onTouchBegan claims it and receives the later moves and the end, and if it
 * also swallows, delegates after it never see the touch. The dispatchers are singletons, so
 * registrations belong to the whole process and have to end with the delegate. The last tests
 * cover nodes that register and leave by themselves as they enter and leave the running scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/KeypadDelegate.h"
#include "platform/touch/KeypadDispatcher.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDelegate.h"
#include "platform/touch/TouchDispatcher.h"
#include "platform/touch/Touchable.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;

// A delegate that journals what it receives and claims as told.
class Probe : public TouchDelegate {
public:
    Probe(std::string name, bool claims) : m_name(std::move(name)), m_claims(claims) {}
    bool onTouchBegan(Touch*) override {
        g_events.push_back(m_name + ".began");
        if (onBegan) onBegan();
        return m_claims;
    }
    void onTouchMoved(Touch*) override { g_events.push_back(m_name + ".moved"); }
    void onTouchEnded(Touch*) override { g_events.push_back(m_name + ".ended"); }
    void onTouchCancelled(Touch*) override { g_events.push_back(m_name + ".cancelled"); }
    // Runs after the event is journaled and before the claim is returned, which lets a test change
    // the dispatcher's list in the middle of a dispatch.
    std::function<void()> onBegan;

private:
    std::string m_name;
    bool m_claims;
};

using Events = std::vector<std::string>;
}  // namespace

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is global, so events of an earlier test would otherwise show up in this one.
        g_events.clear();
    }
    TouchDispatcher* dispatcher() { return TouchDispatcher::getInstance(); }
};

TEST_F(TouchTest, PriorityClaimAndSwallowMatrix) {
    struct Case {
        const char* name;
        bool firstClaims, firstSwallows;
        Events expected;
    };
    const Case cases[] = {
        {"claim and swallow hides the touch", true, true, {"high.began", "high.ended"}},
        {"claim without swallow shares it",
         true,
         false,
         {"high.began", "low.began", "high.ended", "low.ended"}},
        {"no claim passes it on", false, true, {"high.began", "low.began", "low.ended"}},
    };
    for (const Case& c : cases) {
        g_events.clear();
        // The probes live for one row. Their destruction takes them out of the dispatcher, so the
        // next row starts without them.
        Probe high("high", c.firstClaims);
        Probe low("low", true);
        // low is registered first on purpose: high is still served before it, because -130 sorts
        // ahead of 10.
        dispatcher()->addTargetedDelegate(&low, 10, true);
        dispatcher()->addTargetedDelegate(&high, -130, c.firstSwallows);
        dispatcher()->tap(Point(1, 1));
        EXPECT_EQ(g_events, c.expected) << c.name;
    }
}

TEST_F(TouchTest, EqualPrioritiesServeTheNewestFirst) {
    Probe tiles("tiles", true);
    Probe popup("popup", true);
    dispatcher()->addTargetedDelegate(&tiles, 10, true);
    // Both swallow at the same priority, so the one served first gets the touch alone; the order
    // of registration decides.
    dispatcher()->addTargetedDelegate(&popup, 10, true);
    dispatcher()->tap(Point());
    EXPECT_EQ(g_events, (Events{"popup.began", "popup.ended"}));
}

TEST_F(TouchTest, MovesAndEndsGoOnlyToClaimersWithPreviousLocationKept) {
    Probe claimer("claimer", true);
    Probe refuser("refuser", false);
    dispatcher()->addTargetedDelegate(&claimer, 0, false);
    dispatcher()->addTargetedDelegate(&refuser, 1, false);
    // Keeps the values of the latest move without writing to the journal. After moves to (20, 15)
    // and (25, 30), previous is (20, 15) while start stays at (10, 10).
    struct Tracker : TouchDelegate {
        Point previous, location, start;
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchMoved(Touch* t) override {
            previous = t->getPreviousLocation();
            location = t->getLocation();
            start = t->getStartLocation();
        }
    } tracker;
    dispatcher()->addTargetedDelegate(&tracker, 2, false);
    dispatcher()->touchBegan(3, Point(10, 10));
    dispatcher()->touchMoved(3, Point(20, 15));
    dispatcher()->touchMoved(3, Point(25, 30));
    dispatcher()->touchCancelled(3, Point(25, 30));
    EXPECT_EQ(g_events, (Events{"claimer.began", "refuser.began", "claimer.moved", "claimer.moved",
                                "claimer.cancelled"}));
    EXPECT_EQ(tracker.previous, Point(20, 15));
    EXPECT_EQ(tracker.location, Point(25, 30));
    EXPECT_EQ(tracker.start, Point(10, 10));
    // The cancel ended the touch with id 3, so a further move with that id finds no claimers and
    // the journal stays at five events.
    dispatcher()->touchMoved(3, Point(0, 0));
    EXPECT_EQ(g_events.size(), 5u) << "a finished touch is forgotten";
}

TEST_F(TouchTest, RegistrationChangesDuringDispatchAreSafe) {
    Probe first("first", false);
    Probe added("added", true);
    // Lives on the heap because it has to be destroyed while the dispatch is running.
    auto* doomed = new Probe("doomed", true);
    first.onBegan = [&] {
        dispatcher()->addTargetedDelegate(&added, 5, true);
        delete doomed;  // a delegate destroyed mid-dispatch leaves at once
        doomed = nullptr;
    };
    dispatcher()->addTargetedDelegate(&first, 0, true);
    // doomed comes right after first, which refuses the touch, so it would be the next one asked.
    // Being deleted by then, it must not be called.
    dispatcher()->addTargetedDelegate(doomed, 1, true);
    dispatcher()->tap(Point());
    EXPECT_EQ(g_events, (Events{"first.began"})) << "the new delegate waits for the next touch";
    g_events.clear();
    // Without this the second tap would run the registration change again. This time added is in
    // the list from the start and claims the touch.
    first.onBegan = nullptr;
    dispatcher()->tap(Point());
    EXPECT_EQ(g_events, (Events{"first.began", "added.began", "added.ended"}));
}

TEST_F(TouchTest, ADelegateRemovedWhileHoldingATouchGetsNoEnd) {
    Probe holder("holder", true);
    dispatcher()->addTargetedDelegate(&holder, 0, true);
    dispatcher()->touchBegan(0, Point());
    // Removal also gives up the claim, so the end of the touch is not delivered to a delegate that
    // may already be gone.
    dispatcher()->removeDelegate(&holder);
    dispatcher()->touchEnded(0, Point());
    EXPECT_EQ(g_events, (Events{"holder.began"}));
}

TEST_F(TouchTest, PriorityChangesTakeEffect) {
    Probe a("a", true);
    Probe b("b", true);
    dispatcher()->addTargetedDelegate(&a, 0, true);
    dispatcher()->addTargetedDelegate(&b, 1, true);
    // Moves b from behind a, at 1, to ahead of it. As b claims and swallows, a is left out of the
    // journal entirely.
    dispatcher()->setPriority(-1, &b);
    EXPECT_EQ(dispatcher()->getPriority(&b), -1);
    dispatcher()->tap(Point());
    EXPECT_EQ(g_events, (Events{"b.began", "b.ended"}));
    // The second registration is ignored along with its priority of 50; a change has to go through
    // setPriority.
    dispatcher()->addTargetedDelegate(&b, 50, true);
    EXPECT_EQ(dispatcher()->getPriority(&b), -1) << "registering twice keeps the first registration";
}

TEST_F(TouchTest, BackKeyReachesRegisteredDelegates) {
    struct Back : KeypadDelegate {
        int presses = 0;
        void keyBackClicked() override { ++presses; }
    } first, second;
    KeypadDispatcher::getInstance()->addDelegate(&first);
    KeypadDispatcher::getInstance()->addDelegate(&second);
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    // The first press reaches both delegates and the second just the one that is left, which gives
    // 1 and 2.
    KeypadDispatcher::getInstance()->removeDelegate(&first);
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    EXPECT_EQ(first.presses, 1);
    EXPECT_EQ(second.presses, 2);
}

TEST_F(TouchTest, ALayerGetsTheBackKeyOnlyWhileInTheRunningScene) {
    struct BackLayer : Layer {
        int presses = 0;
        void keyBackClicked() override { ++presses; }
    };
    auto* layer = engine::create<BackLayer>();
    // Holds the layer once removeFromParent has dropped the scene's reference, so presses can
    // still be read.
    RefPtr<Layer> keep(layer);
    // Enabling before the layer is in a scene is remembered but registers nothing yet. Of the
    // three presses, before, during and after its time in the scene, the middle one alone counts.
    layer->setKeypadEnabled(true);
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    Scene* scene = runScene();
    scene->addChild(layer);
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    layer->removeFromParent();
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    EXPECT_EQ(layer->presses, 1);
}

namespace {
// A sprite widget that takes touches, as the card widgets do.
class TouchableSprite : public Touchable<Sprite> {
public:
    static TouchableSprite* create() { return engine::create<TouchableSprite>(); }
    // Claims the touch but journals just the start, so the expected lists hold no "sprite.ended".
    bool onTouchBegan(Touch*) override {
        g_events.push_back("sprite.began");
        return true;
    }
};
}  // namespace

TEST_F(TouchTest, ATouchableNodeIsADelegateOnlyWhileInTheRunningScene) {
    Scene* scene = runScene();
    TouchableSprite* sprite = TouchableSprite::create();
    // Set before the sprite is registered, the priority is stored and applied when it enters the
    // scene.
    sprite->setTouchPriority(7);
    EXPECT_FALSE(dispatcher()->isRegistered(sprite));
    scene->addChild(sprite);
    EXPECT_TRUE(dispatcher()->isRegistered(sprite));
    EXPECT_EQ(dispatcher()->getPriority(sprite), 7);
    dispatcher()->tap(Point(1, 1));
    EXPECT_EQ(g_events, Events{"sprite.began"});

    sprite->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher()->isRegistered(sprite));
    sprite->setTouchEnabled(true);
    EXPECT_TRUE(dispatcher()->isRegistered(sprite));

    // Has to be taken before the removal, which drops the scene's reference; the sprite is used
    // and added again further down.
    RefPtr<TouchableSprite> kept(sprite);
    sprite->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(sprite));
    sprite->setTouchEnabled(false);
    sprite->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->isRegistered(sprite)) << "enabling outside the scene waits for onEnter";

    Probe below("below", true);
    dispatcher()->addTargetedDelegate(&below, 10, true);
    sprite->setSwallowsTouches(false);
    // Entering again registers the sprite, since touches were left enabled outside. At priority 7
    // it comes before below at 10, and as it no longer swallows, both see the tap.
    scene->addChild(sprite);
    g_events.clear();
    dispatcher()->tap(Point(1, 1));
    EXPECT_EQ(g_events, (Events{"sprite.began", "below.began", "below.ended"}));
    dispatcher()->removeDelegate(&below);
}
