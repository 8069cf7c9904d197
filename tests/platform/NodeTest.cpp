/*
 * Checks the node tree: child order, parent links, coordinate conversion, cascading colour and
 * opacity, visibility and lifecycle hooks. Most tests build small detached trees and read the
 * results straight back, since these need no frame to take effect. The hook tests use a Recorder,
 * which writes to a journal owned by the test, and need a running scene for the enter and exit
 * hooks. Expected points are worked out by hand from position, anchor, scale and rotation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

using namespace engine;

namespace {
// Records its lifecycle hooks into a shared journal.
class Recorder : public Node {
public:
    // The hooks write through the journal pointer, so a Recorder has to be made here and not by
    // the plain engine create. The journal is borrowed and must outlive the hooks.
    static Recorder* create(std::vector<std::string>* journal, const std::string& name) {
        auto* node = engine::create<Recorder>();
        node->m_journal = journal;
        node->m_name = name;
        return node;
    }
    void onEnter() override {
        // Written before the base call, which passes the hook on to the children, so a parent
        // stands before its child in the journal.
        m_journal->push_back(m_name + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_journal->push_back(m_name + ".finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_journal->push_back(m_name + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        // The reverse of the other hooks: the children leave inside the base call, so "child.exit"
        // comes before "parent.exit". Swapping the two lines would change the expected order.
        Node::onExit();
        m_journal->push_back(m_name + ".exit");
    }
    void cleanup() override {
        m_journal->push_back(m_name + ".cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* m_journal = nullptr;
    std::string m_name;
};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// Compares with a small tolerance, because scaling and rotation leave rounding errors in floats.
void expectNear(const Point& actual, const Point& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}
}  // namespace

class NodeTest : public EngineTest {};

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    Node* parent = Node::create();
    // The arguments after the node are z and then tag. Sorted by z this gives tags 2 and 5 at -1,
    // 4 at 0, and 1 and 3 at 5, with equal z kept in order of arrival.
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    parent->addChild(Node::create(), -1, 5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 4, 1, 3}));

    // Reordering counts as a new arrival at the new z.
    parent->reorderChild(parent->getChildByTag(2), 5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{5, 4, 1, 3, 2}));
    // Setting z on the child itself must move it within its parent's list too, just as
    // reorderChild does.
    parent->getChildByTag(3)->setZOrder(-7);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{3, 5, 4, 1, 2}));
}

TEST_F(NodeTest, RemovalByTagAndParentLinks) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // A node has one parent: adding it elsewhere is refused.
    Node* other = Node::create();
    other->addChild(child);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    parent->removeChildByTag(7);
    // The child can still be read after its removal because the reference from create has not been
    // released yet.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ConversionsFollowAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->setAnchorPoint(Point(0.5f, 0.5f));
    parent->setPosition(Point(300, 200));
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(Point(10, 10));
    parent->addChild(child);

    // The parent's origin sits at its position minus the anchor offset.
    expectNear(parent->convertToWorldSpace(Point()), Point(200, 150), "parent origin");
    // The parent's origin is (300 - 100, 200 - 50) = (200, 150). The child's is that plus its
    // position less half its size: (200 + 10 - 20, 150 + 10 - 10) = (190, 150). The AR forms
    // measure from the anchor instead, hence (210, 160).
    expectNear(child->convertToWorldSpace(Point()), Point(190, 150), "child origin");
    expectNear(child->convertToWorldSpaceAR(Point()), Point(210, 160), "child anchor");
    expectNear(child->convertToNodeSpace(Point(210, 160)), Point(20, 10), "back to node space");
    expectNear(child->convertToNodeSpaceAR(Point(210, 160)), Point(0, 0), "back relative to anchor");

    parent->setScale(2);
    // Scaling works about the anchor, so the parent's origin moves to (300 - 200, 200 - 100) =
    // (100, 100), and the child's offset of 10 counts double.
    expectNear(child->convertToWorldSpaceAR(Point()), Point(120, 120), "scaled parent");
    parent->setScale(1);
    parent->setRotation(90);  // clockwise: the parent's +x points down
    expectNear(parent->convertToWorldSpaceAR(Point(10, 0)), Point(300, 190), "rotated parent");

    Node* orphan = Node::create();
    orphan->setPosition(Point(5, 6));
    expectNear(orphan->convertToWorldSpace(Point(1, 1)), Point(6, 7),
               "a parentless node converts against the world");

    Node* ignoring = Node::create();
    ignoring->setContentSize(Size(100, 100));
    ignoring->setAnchorPoint(Point(0.5f, 0.5f));
    ignoring->ignoreAnchorPointForPosition(true);
    ignoring->setPosition(Point(50, 50));
    // With the anchor counted, the origin would be at (0, 0), half the size below and left of the
    // position. Ignoring it puts the origin on the position itself.
    expectNear(ignoring->convertToWorldSpace(Point()), Point(50, 50), "anchor ignored for position");
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(Point(100, 100));
    node->setScaleX(-2);  // mirrored
    Rect box = node->getBoundingBox();
    // The width is 40 * 2 = 80 around x 100, so 60 to 140. A negative scale must not swap the
    // edges or give a negative width.
    EXPECT_NEAR(box.getMinX(), 60, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 140, 1e-3);
    EXPECT_NEAR(box.getMinY(), 90, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);
}

TEST_F(NodeTest, TouchConvertsIntoNodeSpace) {
    Node* node = Node::create();
    node->setPosition(Point(100, 50));
    Touch touch(0, Point(110, 70));
    expectNear(node->convertTouchToNodeSpace(&touch), Point(10, 20), "touch");
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(0);
    parent->setColor(Color3B{255, 0, 0});
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "no cascade by default";
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());

    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child itself does not cascade";
    // Switching the cascade on takes effect at once for the nodes below, with no need to set the
    // opacity again.
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64) << "both cascading parents count";

    parent->setCascadeColorEnabled(true);
    // The red was set before the cascade was enabled and is applied now. The child's own white
    // leaves it unchanged.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
}

TEST_F(NodeTest, HooksFireOnAddAndRemoveInRunningScene) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    Recorder* parent = Recorder::create(&journal, "parent");
    // Added while the parent is still detached, so nothing is recorded until the parent joins the
    // running scene. Then the whole subtree enters before any of it gets the finish hook.
    parent->addChild(Recorder::create(&journal, "child"));
    scene->addChild(parent);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent.enter", "child.enter", "parent.finish", "child.finish"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());

    journal.clear();
    // With false the nodes leave the scene but are not cleaned up, so no cleanup entry may appear.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent.exitStart", "child.exitStart", "child.exit", "parent.exit"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, HooksDoNotFireOutsideARunningScene) {
    std::vector<std::string> journal;
    Node* detached = Node::create();
    detached->addChild(Recorder::create(&journal, "child"));
    EXPECT_TRUE(journal.empty());
    detached->removeAllChildren();
    // Removal cleans up even outside a running scene, but a node that never entered gets no exit
    // hooks.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.cleanup"}));
}

TEST_F(NodeTest, VisibilityInTreeNeedsEveryAncestor) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(leaf->isVisibleInTree());
    middle->setVisible(false);
    // isVisible reports the node's own flag; isVisibleInTree also asks its ancestors.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsLoggedAndIgnored) {
    LogCapture log;
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    second->addChild(child);
    // Refused for the same reason as the line before: the child already has a parent. Each refusal
    // logs the same message, which makes the two equal lines expected below.
    child->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(log.lines(), (std::vector<std::string>(2, Node::kAlreadyAdded)));
}
