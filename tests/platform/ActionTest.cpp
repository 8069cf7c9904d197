/*
 * Runs actions on nodes and checks the position, scale, rotation, color, opacity or callbacks they
 * leave behind. The fixture starts a scene before a test, inScene hangs a node on it, and frames
 * moves the clock. Expected counts rest on 60 frames a second, so 0.5 s is 30 frames. Nodes join
 * the running scene before they are given an action, and framesToFinish then steps until nothing
 * is left running. The two easing tests use no scene: they call startWithTarget and update by hand
 * to look at single points of a curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/actions/Animate.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncN.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/EaseBackIn.h"
#include "platform/actions/EaseInOut.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/FadeTo.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/ProgressFromTo.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/ScaleBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/actions/TintBy.h"
#include "platform/director/Director.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"

using namespace engine;

namespace {
// What a node looks like, as one comparable text.
std::string stateOf(const Node* n) {
    char text[160];
    // Two decimals hide small float errors, so a state reached by many small steps still matches
    // the literal text in a test.
    std::snprintf(text, sizeof text, "pos(%.2f,%.2f) scale(%.2f,%.2f) rot %.1f opacity %d color(%d,%d,%d)",
                  n->getPositionX(), n->getPositionY(), n->getScaleX(), n->getScaleY(), n->getRotation(),
                  n->getOpacity(), n->getColor().r, n->getColor().g, n->getColor().b);
    return text;
}

// The values differ from a plain node's, so that relative and absolute actions give different
// results: scaling by 1.5 from 2 ends at 3, while scaling to 1.5 would end at 1.5.
Node* baseNode() {
    Node* node = Node::create();
    node->setPosition(Point(10, 20));
    node->setScale(2);
    node->setColor(Color3B{100, 100, 100});
    node->setOpacity(200);
    return node;
}

// Receives callbacks and keeps what they passed. onCallN and onCallND share the nodes list, so a
// sequence that runs both leaves two entries there and one in data.
struct Target : Node {
    int calls = 0;
    std::vector<Node*> nodes;
    std::vector<void*> data;
    void onCall() { ++calls; }
    void onCallN(Node* node) { nodes.push_back(node); }
    void onCallND(Node* node, void* value) {
        nodes.push_back(node);
        data.push_back(value);
    }
};
}  // namespace

class ActionTest : public EngineTest {
protected:
    // The base set-up has to come first, since runScene needs the engine it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        m_scene = runScene();
    }
    Node* inScene(Node* node) {
        m_scene->addChild(node);
        return node;
    }
    // Frames until the action is no longer running on the node.
    int framesToFinish(Node* node, int limit = 10000) {
        int count = 0;
        // Counts until the node has no action at all, not one given action. The limit ends the
        // loop for an action that does not finish by itself; the result then equals the limit and
        // fails the caller's comparison instead of hanging.
        while (node->numberOfRunningActions() > 0 && count < limit) {
            frames(1);
            ++count;
        }
        return count;
    }
    Scene* m_scene = nullptr;
};

TEST_F(ActionTest, EachKindEndsInItsStateAfterItsDurationAndItsReverseUndoesIt) {
    // frames is the duration times 60, and end is the stateOf text expected when the action starts
    // from baseNode. reversible tells whether reverse() must give an action or null.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        int frames;
        const char* end;
        bool reversible;
    };
    // Relative kinds build on baseNode: TintBy turns (100,100,100) into (150,40,200), and ScaleBy
    // turns 2 into 3.00 and 1.00. Kinds with a fixed goal, such as MoveTo, do not know where they
    // began and so have no reverse; an ease around MoveTo has none either.
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(0.5f, Point(30, -10)); }, 30,
         "pos(40.00,10.00) scale(2.00,2.00) rot 0.0 opacity 200 color(100,100,100)", true},
        {"MoveTo", [] { return MoveTo::create(0.25f, Point(0, 0)); }, 15,
         "pos(0.00,0.00) scale(2.00,2.00) rot 0.0 opacity 200 color(100,100,100)", false},
        {"ScaleBy", [] { return ScaleBy::create(1, 1.5f, 0.5f); }, 60,
         "pos(10.00,20.00) scale(3.00,1.00) rot 0.0 opacity 200 color(100,100,100)", true},
        {"ScaleTo", [] { return ScaleTo::create(0.1f, 1.2f); }, 6,
         "pos(10.00,20.00) scale(1.20,1.20) rot 0.0 opacity 200 color(100,100,100)", false},
        {"RotateBy", [] { return RotateBy::create(0.3f, 90); }, 18,
         "pos(10.00,20.00) scale(2.00,2.00) rot 90.0 opacity 200 color(100,100,100)", true},
        {"FadeIn", [] { return FadeIn::create(0.3f); }, 18,
         "pos(10.00,20.00) scale(2.00,2.00) rot 0.0 opacity 255 color(100,100,100)", true},
        {"FadeOut", [] { return FadeOut::create(0.3f); }, 18,
         "pos(10.00,20.00) scale(2.00,2.00) rot 0.0 opacity 0 color(100,100,100)", true},
        {"FadeTo", [] { return FadeTo::create(0.5f, 50); }, 30,
         "pos(10.00,20.00) scale(2.00,2.00) rot 0.0 opacity 50 color(100,100,100)", false},
        {"TintBy", [] { return TintBy::create(0.2f, 50, -60, 100); }, 12,
         "pos(10.00,20.00) scale(2.00,2.00) rot 0.0 opacity 200 color(150,40,200)", true},
        {"DelayTime", [] { return DelayTime::create(2.1f); }, 126,
         "pos(10.00,20.00) scale(2.00,2.00) rot 0.0 opacity 200 color(100,100,100)", true},
        {"Sequence",
         [] {
             // The steps run one after another, so their times add up: 0.3 + 0.3 + 0.3 s is 54
             // frames. The Spawn below runs its parts together and lasts as long as the longer
             // one, 1 s or 60 frames.
             return Sequence::create(MoveBy::create(0.3f, Point(5, 0)), DelayTime::create(0.3f),
                                     ScaleBy::create(0.3f, 2));
         },
         54, "pos(15.00,20.00) scale(4.00,4.00) rot 0.0 opacity 200 color(100,100,100)", true},
        {"Spawn", [] { return Spawn::create(MoveBy::create(0.5f, Point(0, 5)), RotateBy::create(1, 45)); },
         60, "pos(10.00,25.00) scale(2.00,2.00) rot 45.0 opacity 200 color(100,100,100)", true},
        {"EaseInOut", [] { return EaseInOut::create(MoveBy::create(0.5f, Point(8, 0)), 2); }, 30,
         "pos(18.00,20.00) scale(2.00,2.00) rot 0.0 opacity 200 color(100,100,100)", true},
        {"EaseBackIn", [] { return EaseBackIn::create(MoveTo::create(0.5f, Point(0, 0))); }, 30,
         "pos(0.00,0.00) scale(2.00,2.00) rot 0.0 opacity 200 color(100,100,100)", false},
    };
    for (const Case& c : cases) {
        Node* node = inScene(baseNode());
        std::string start = stateOf(node);
        Action* action = c.make();
        // The node lets go of an action once it is done, but reverse() is called on it after that,
        // so the test holds its own reference until the end of the case.
        action->retain();
        node->runAction(action);
        EXPECT_EQ(framesToFinish(node), c.frames) << c.name;
        EXPECT_EQ(stateOf(node), c.end) << c.name;
        Action* back = action->reverse();
        EXPECT_EQ(back != nullptr, c.reversible) << c.name;
        // The fades are left out because they run to fixed ends: FadeIn takes 200 to 255, and its
        // reverse then goes down to 0, not back to 200.
        if (back && std::string(c.name) != "FadeIn" && std::string(c.name) != "FadeOut") {
            // The reverse starts from the end state, so MoveBy goes from (40,10) by (-30,10) back
            // to (10,20).
            node->runAction(back);
            framesToFinish(node);
            EXPECT_EQ(stateOf(node), start) << c.name << " reversed";
        }
        action->release();
    }
}

// The second fade starts at the 0 left by the first, so reaching 255 shows that it really ran
// upwards.
TEST_F(ActionTest, FadeReversesAreEachOther) {
    Node* node = inScene(baseNode());
    node->runAction(FadeIn::create(0.1f)->reverse());
    framesToFinish(node);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeOut::create(0.1f)->reverse());
    framesToFinish(node);
    EXPECT_EQ(node->getOpacity(), 255);
}

// With no duration there is no fraction of time to divide out, so the fade has to jump to its end
// and finish within one frame.
TEST_F(ActionTest, ZeroLengthFadeActsOnTheFirstStep) {
    Node* node = inScene(baseNode());
    node->runAction(FadeOut::create(0));
    frames(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Opacity is 0 here. FadeIn must lift it to 255 and hand over to FadeOut in the same frame;
    // one frame is 1/30 of the half second, which leaves about 246. A FadeIn that took no effect
    // would leave it far below 240.
    node->runAction(Sequence::create(FadeIn::create(0), FadeOut::create(0.5f)));
    frames(1);
    EXPECT_GT(node->getOpacity(), 240) << "a zero-length step runs at once inside a sequence";
}

// The delay of 0.3 s ends on frame 18, so nothing fires in the first 17. The three calls take no
// time and all fire in that one frame.
TEST_F(ActionTest, CallFuncsFireWhenTheirTurnComes) {
    auto* target = engine::create<Target>();
    inScene(target);
    int value = 7;
    // The target runs the sequence and also receives the calls, so the node handed to both
    // callbacks is the target itself. The address of value is passed through untouched, and value
    // must outlive the frames below.
    target->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create(target, &Target::onCall),
                                       CallFuncN::create(target, &Target::onCallN),
                                       CallFuncND::create(target, &Target::onCallND, &value)));
    frames(17);
    EXPECT_EQ(target->calls, 0);
    frames(1);
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->nodes, (std::vector<Node*>{target, target}));
    EXPECT_EQ(target->data, (std::vector<void*>{&value}));
}

TEST_F(ActionTest, CleanupStopsPendingCallbacks) {
    auto* target = engine::create<Target>();
    // The target is not in the scene, so this reference keeps it alive for the check after the
    // frames have run.
    target->retain();
    Node* runner = inScene(Node::create());
    runner->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create(target, &Target::onCall)));
    // Cleanup drops the waiting sequence. The 60 frames that follow are well past the 12 of the
    // delay, so a surviving callback would have been counted.
    runner->removeFromParentAndCleanup(true);
    frames(60);
    EXPECT_EQ(target->calls, 0);
    target->release();
}

TEST_F(ActionTest, ARetainedCallFuncRunsAgainOnAnotherNode) {
    auto* target = engine::create<Target>();
    inScene(target);
    CallFuncN* call = CallFuncN::create(target, &Target::onCallN);
    // The same object is run twice. Without this reference it could be gone once the first node
    // has finished with it.
    call->retain();
    Node* first = inScene(Node::create());
    Node* second = inScene(Node::create());
    first->runAction(call);
    frames(1);
    second->runAction(call);
    frames(1);
    // The callback gets the node of the current run, so nothing may stick from the first one.
    EXPECT_EQ(target->nodes, (std::vector<Node*>{first, second}));
    call->release();
}

TEST_F(ActionTest, ActionsByTagAndStopAll) {
    Node* node = inScene(baseNode());
    Action* move = MoveBy::create(1, Point(60, 0));
    move->setTag(4);
    node->runAction(move);
    node->runAction(RotateBy::create(1, 60));
    EXPECT_EQ(node->getActionByTag(4), move);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    // Half of the 60 units are covered when the move is stopped, so x stays at 10 + 30 = 40, while
    // the untagged rotation goes on to its full 60 degrees.
    frames(30);
    node->stopActionByTag(4);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(node->getRotation(), 60, 1e-3);
    // This action would not end by itself, so a count of 0 is the work of stopAllActions.
    node->runAction(RepeatForever::create(RotateBy::create(1, 60)));
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// A round lasts 0.5 s, so 30 frames bring the node back to x = 10. The next 15 frames make up the
// whole first move, to 25; a round that began late by one frame would stop a unit short.
TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    Node* node = inScene(baseNode());
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.25f, Point(15, 0)), MoveBy::create(0.25f, Point(-15, 0)))));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// wrap puts an ease around a move, t is the share of time passed, and expected is the share of the
// way covered, which may lie below 0.
TEST_F(ActionTest, EasingCurves) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float t;
        float expected;
    };
    // Back-in follows t*t*(2.70158*t - 1.70158), which at 0.5 gives 0.25 * -0.35079 = -0.0876975.
    // In-out with rate 2 gives 0.5 * (2*0.25)^2 = 0.125 at a quarter, and the mirrored 1 - 0.125 =
    // 0.875 at three quarters.
    const Case cases[] = {
        {"back-in start", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.0f, 0},
        {"back-in pulls back", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.5f, -0.0876975f},
        {"in-out rate 2 quarter", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.25f, 0.125f},
        {"in-out rate 3 middle", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f, 0.5f},
        {"in-out rate 2 three quarters", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.75f,
         0.875f},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        // Moving from x = 0 to 100 makes the position 100 times the eased value, so it can be read
        // straight off the node.
        ActionInterval* eased = c.wrap(MoveTo::create(1, Point(100, 0)));
        eased->startWithTarget(node);
        eased->update(c.t);
        EXPECT_NEAR(node->getPositionX(), 100 * c.expected, 1e-3) << c.name;
    }
}

TEST_F(ActionTest, ActionsCompleteOnHiddenNodesAndOnNodesWithoutPictures) {
    Node* hidden = inScene(baseNode());
    hidden->setVisible(false);
    hidden->runAction(MoveBy::create(0.1f, Point(1, 0)));
    ParticleSystem* particles = ParticleSystem::createWithTotalParticles(10);
    inScene(particles);
    particles->runAction(Sequence::create(TintBy::create(0.1f, 10, 10, 10), FadeOut::create(0.1f)));
    EXPECT_EQ(framesToFinish(hidden), 6);
    // The sequence lasts 12 frames, but the wait for the hidden node already moved the whole scene
    // by 6, so 6 remain.
    EXPECT_EQ(framesToFinish(particles), 6);
}

// The node goes away while its own sequence is being stepped, so the stepping has to survive
// losing the action midway. Only the target is left in the scene afterwards.
TEST_F(ActionTest, ACallbackMayRemoveItsOwnNode) {
    Node* node = inScene(Node::create());
    auto* target = engine::create<Target>();
    inScene(target);
    node->runAction(Sequence::create(CallFuncN::create(Selector<Node*>(
                                         std::function<void(Node*)>([](Node* n) { n->removeFromParent(); }))),
                                     CallFunc::create(target, &Target::onCall)));
    frames(2);
    EXPECT_EQ(target->calls, 0) << "removed with cleanup: the rest of the sequence is dropped";
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, AnimateShowsFramesByDelayUnitsAndRestoresTheOriginal) {
    Texture2D* texture = Texture2D::create(64, 16);
    // The sprite's own picture starts at x = 48, apart from the animation's 0, 16 and 32, so its
    // return can be told from the last frame.
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(48, 0, 16, 16));
    inScene(sprite);
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i) {
        animation->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(16.0f * i, 0, 16, 16)),
                                  i == 1 ? 2 : 1);
    }
    // The frames last 1, 2 and 1 units, so the whole takes 4 * 0.1 = 0.4 s, or 24 frames.
    animation->setDelayPerUnit(0.1f);
    animation->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    sprite->runAction(Animate::create(animation));
    std::vector<float> shown;
    for (int frame = 0; frame < 24; ++frame) {
        frames(1);
        // A value is stored only when it changes, so the list holds the order of the pictures and
        // not how long each was shown.
        if (shown.empty() || shown.back() != sprite->getTextureRect().origin.x) {
            shown.push_back(sprite->getTextureRect().origin.x);
        }
    }
    // Frame 0 for 0.1 s, frame 1 for 0.2 s, frame 2 for 0.1 s, then the original.
    EXPECT_EQ(shown, (std::vector<float>{0, 16, 32, 48}));
}

TEST_F(ActionTest, ProgressFromToMovesThePercentage) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(Texture2D::create(100, 10)));
    inScene(bar);
    // Half of the 30 frames brings the percentage to 20 + 60 / 2 = 50. The reverse runs from 80
    // down to 20.
    bar->runAction(ProgressFromTo::create(0.5f, 20, 80));
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), 80, 1e-3);
    bar->runAction(ProgressFromTo::create(0.5f, 20, 80)->reverse());
    frames(30);
    EXPECT_NEAR(bar->getPercentage(), 20, 1e-3);
}

// At 0.3 the curve is about -0.08, which would put the opacity near -20. Opacity is a byte, where
// -20 would wrap round to 236, an almost solid node, so it has to be held at 0.
TEST_F(ActionTest, AnEasedFadeThatOvershootsStaysInRange) {
    Node* node = Node::create();
    ActionInterval* fade = EaseBackIn::create(FadeIn::create(1));
    fade->startWithTarget(node);
    fade->update(0.3f);
    EXPECT_EQ(node->getOpacity(), 0);
}
