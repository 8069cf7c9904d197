// Who keeps whom alive: call-funcs, handlers set in code, engine objects
// owned through std::shared_ptr, and timers of objects that are not nodes.
#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncN.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/Sequence.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/SharedRef.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/director/Scheduler.h"
#include "platform/menus/MenuItem.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// A screen with the handlers popups and buttons aim at.
class Screen : public Layer {
public:
    static Screen* create() { return engine::create<Screen>(); }
    void onOk() { ++calls; }
    void onOkNode(Node*) { ++calls; }
    void onOkData(Node*, void*) { ++calls; }
    void onSender(Ref*) { ++calls; }
    void onEvent(Ref*, ControlEvent) { ++calls; }
    // One counter for all five handlers, so a test can add up calls made through different
    // signatures.
    int calls = 0;
};

// An engine object that is not a node, as the client logic is.
class Logic : public Ref {
public:
    static Logic* create() { return engine::create<Logic>(); }
    bool init() { return true; }
    void onTimer(float) { ++s_ticks; }
    void onAnswer(HttpClient*, HttpResponse*) { ++s_answers; }
    // Static, because the tests read the counts after the Logic object has been deleted. Each test
    // sets its counter to 0 first.
    static int s_ticks;
    static int s_answers;
};
int Logic::s_ticks = 0;
int Logic::s_answers = 0;

}  // namespace

class LifetimeTest : public EngineTest {};

// The screen holds the popup, the popup holds the call-func as its user object, and the call-func
// aims back at the screen. If the call-func retained its target, the three would form a ring and
// none would be freed when the scene is replaced.
TEST_F(LifetimeTest, ACallFuncKeptByAPopupLetsItsScreenGoOnReplace) {
    struct Case {
        const char* name;
        std::function<Action*(Screen*)> make;
    };
    const Case cases[] = {
        {"CallFunc", [](Screen* s) { return CallFunc::create(s, &Screen::onOk); }},
        {"CallFuncN", [](Screen* s) { return CallFuncN::create(s, &Screen::onOkNode); }},
        {"CallFuncND", [](Screen* s) { return CallFuncND::create(s, &Screen::onOkData, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind of call-func starts with a new director state and scene, so the loop's cases
        // do not affect one another.
        Director::getInstance()->reset();
        Scene* scene = runScene();
        Screen* screen = Screen::create();
        Node* popup = Node::create();
        screen->addChild(popup);
        scene->addChild(screen);
        // Weak references watch both objects without keeping them alive, and read as null once
        // they are deleted.
        WeakRef<Screen> watchScreen(screen);
        WeakRef<Node> watchPopup(popup);
        popup->setUserObject(c.make(screen));
        frames(1);

        Director::getInstance()->replaceScene(Scene::create());
        frames(2);
        EXPECT_FALSE(watchScreen.get()) << "the screen is freed";
        EXPECT_FALSE(watchPopup.get()) << "and so is its popup";
    }
}

TEST_F(LifetimeTest, ACallFuncCallsItsTargetWhileItLivesAndNothingAfter) {
    Scene* scene = runScene();
    Screen* screen = Screen::create();
    // The screen is never put into a scene, so this is what keeps it alive for the first call and
    // what the test drops to delete it.
    RefPtr<Screen> hold(screen);
    Node* runner = Node::create();
    scene->addChild(runner);
    // Kept by the test, because the same call-func is run again after its target has gone.
    RefPtr<CallFunc> call(CallFunc::create(screen, &Screen::onOk));
    runner->runAction(call.get());
    frames(1);
    EXPECT_EQ(1, screen->calls);

    WeakRef<Screen> watch(screen);
    hold = nullptr;
    frames(1);
    ASSERT_FALSE(watch.get());
    // The delay makes the call happen some frames after the target's death and not at once. No
    // running action at the end means the sequence got past the call instead of sticking at it.
    runner->runAction(Sequence::create({DelayTime::create(0.1f), call.get()}));
    frames(10);
    EXPECT_EQ(0u, runner->numberOfRunningActions()) << "the call ran, aimed at nothing, and did nothing";
}

TEST_F(LifetimeTest, AHandlerRemovesItsOwnScreenSafely) {
    Scene* scene = runScene();
    struct Closing : public Layer {
        void onClose(Ref*) {
            // Leaves the tree first and writes a member afterwards, so the handler is still using
            // its own object when the parent no longer holds it.
            removeFromParent();
            ++closed;
        }
        int closed = 0;
    };
    auto* closing = engine::create<Closing>();
    scene->addChild(closing);
    ControlButton* button = ControlButton::create("Close", "Arial", 20);
    closing->addChild(button);
    button->addTargetWithActionForControlEvents(closing, &Closing::onClose, ControlEvent::TouchUpInside);
    WeakRef<Closing> watch(closing);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    ASSERT_TRUE(watch.get()) << "kept alive for the length of its handler";
    EXPECT_EQ(1, watch.get()->closed);
    frames(1);
    EXPECT_FALSE(watch.get());
}

TEST_F(LifetimeTest, HandlersSetInCodeDoNotKeepTheirTargetAndSkipItOnceDeleted) {
    RefPtr<ControlButton> button(ControlButton::create("OK", "Arial", 20));
    RefPtr<MenuItem> item(MenuItem::create());
    Screen* screen = Screen::create();
    RefPtr<Screen> hold(screen);
    // After a frame the reference left over from create is gone. Without this the count taken next
    // would include it, and clearing hold might not delete the screen at once.
    frames(1);
    unsigned references = screen->getReferenceCount();

    button->addTargetWithActionForControlEvents(screen, &Screen::onEvent, ControlEvent::TouchUpInside);
    button->addTargetWithActionForControlEvents(screen, &Screen::onSender, ControlEvent::TouchUpInside);
    // The form that takes a ready handler and an event mask. It repeats the target and method of
    // the first line, and both are kept: the button makes three calls and the item one, which
    // gives the 4 below.
    button->addTargetWithActionForControlEvents(Control::Handler(screen, &Screen::onEvent),
                                                static_cast<unsigned>(ControlEvent::TouchUpInside));
    item->setTarget(screen, &Screen::onSender);
    EXPECT_EQ(references, screen->getReferenceCount());

    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    item->activate();
    EXPECT_EQ(4, screen->calls);

    WeakRef<Screen> watch(screen);
    hold = nullptr;
    ASSERT_FALSE(watch.get());
    // The counter died with the screen, so what is tested here is that both actions pass over a
    // deleted target without touching it.
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    item->activate();
}

// Ownership moves in steps: shared pointers first, then the request alone, then nobody. The shared
// pointers count among themselves but stand for an engine reference, so dropping the last one must
// not delete an object that the request still retains.
TEST_F(LifetimeTest, AnEngineObjectSharedThroughShareRefOutlivesItsOwnersWhileARequestHoldsIt) {
    auto backend = std::make_shared<ScriptedHttpBackend>();
    backend->addAnswer("http://game/velmora.asmx/getUserData", "<r/>");
    HttpClient::getInstance()->setBackend(backend);
    Logic::s_answers = 0;

    std::shared_ptr<Logic> logic = shareRef(Logic::create());
    // Placed between the two creations on purpose. It removes the leftover reference to the logic,
    // which its shared pointer already holds, and comes before the request exists, so the request
    // is not released with it.
    AutoreleasePool::getInstance()->drain();
    WeakRef<Logic> watch(logic.get());
    HttpRequest* request = HttpRequest::create();
    request->setUrl("http://game/velmora.asmx/getUserData");
    request->setResponseCallback(logic.get(), &Logic::onAnswer);
    HttpClient::getInstance()->send(request);
    std::shared_ptr<Logic> copy = logic;
    logic.reset();
    copy.reset();
    ASSERT_TRUE(watch.get()) << "the request still retains it";

    frames(1);
    EXPECT_EQ(Logic::s_answers, 1) << "the answer reached a live object";
    EXPECT_FALSE(watch.get()) << "freed once the request let go";
    // The client is a shared instance and was given this test's backend, so it is reset before the
    // next test.
    HttpClient::getInstance()->reset();
}

TEST_F(LifetimeTest, ShareRefOfNullIsEmpty) {
    EXPECT_FALSE(shareRef<Logic>(nullptr));
}

TEST_F(LifetimeTest, TimersOfADeletedObjectThatIsNotANodeStop) {
    Logic::s_ticks = 0;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Logic* logic = Logic::create();
    // Keeps the object past the first frame; the release further down is its counterpart and
    // deletes it.
    logic->retain();
    scheduler->schedule(selector(logic, &Logic::onTimer), logic, 0, Scheduler::kRepeatForever, 0, false);
    scheduler->scheduleUpdate(selector(logic, &Logic::onTimer), logic, 0, false);
    frames(2);
    // Both timers have no interval and fire once a frame, so two frames give 2 * 2 = 4 ticks. The
    // count must still be 4 three frames after the object is deleted.
    EXPECT_EQ(4, Logic::s_ticks);

    logic->release();
    frames(3);
    EXPECT_EQ(4, Logic::s_ticks);
    EXPECT_FALSE(scheduler->isScheduled(selector(logic, &Logic::onTimer), logic));
}
