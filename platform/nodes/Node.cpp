/*
 * Implements the tree that the other node kinds build on: ownership and order of children,
 * transforms, lifecycle hooks and drawing. Timers and actions live in the Director's scheduler and
 * action manager, keyed by the node, and m_running decides whether new ones start paused. onEnter
 * resumes them and onExit pauses them, so overrides must call the base version. Hooks may change
 * the tree, so lifecycle walks go over a retained snapshot and, except in cleanup, check that each
 * child still belongs here.
 */
#include "platform/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/layout/AnimationManager.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/touch/Touch.h"

namespace engine {
namespace {
// One counter for all nodes, raised at each insertion, so a later insertion gets a higher number.
unsigned long s_nextOrderOfArrival = 0;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}

ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
}  // namespace

Node* Node::create() {
    return engine::create<Node>();
}

Node::~Node() {
    // Both managers are keyed by this pointer, so its entries must go before the memory does.
    scheduler()->unscheduleAll(this);
    actionManager()->removeAllActionsFromTarget(this);
    for (Node* child : m_children) {
        // A child retained elsewhere outlives this node, so its parent pointer is cleared before
        // the release.
        child->m_parent = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    // The child's own z-order and tag are kept. A null child gets placeholder values here and is
    // turned away by the three-argument form.
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->m_parent || child == this) {
        log("%s", kAlreadyAdded);
        return;
    }
    child->retain();
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child, zOrder);
    // In a node that is not running, the child waits for this node's onEnter. In a running one it
    // catches up at once, including the transition hook if that has already gone out.
    if (!m_running) return;
    child->onEnter();
    if (m_transitionFinished) child->onEnterTransitionDidFinish();
}

void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++s_nextOrderOfArrival;
    // upper_bound finds the first child with a greater z, which puts the newcomer after its
    // equals: with z values 0, 0, 5, a new 0 goes to index 2. drawTree relies on this sorting.
    auto position = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                                     [](int z, const Node* other) { return z < other->m_zOrder; });
    m_children.insert(position, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

// The exit hooks and cleanup run while the child is still attached, so they can still reach the
// parent. Without cleanup, the child's timers and actions stay registered but paused, and resume
// when it enters again.
void Node::detachChild(Node* child, bool cleanup) {
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // A hook may already have taken the child away.
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return;
    m_children.erase(found);
    child->m_parent = nullptr;
    // Comes last because it may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (auto& child : childrenSnapshot()) {
        // An earlier child's hook may have removed this one; the snapshot keeps it alive, and the
        // parent check skips it.
        if (child->m_parent == this) detachChild(child.get(), cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This may release the last reference to the node, so no member may be touched after the call.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return;
    m_children.erase(found);
    // The child gets a new arrival number and lands behind its equals even if z is unchanged. No
    // retain or release is needed, as the parent's reference carries over.
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

AnimationManager* Node::getAnimationManager() const {
    // The slot is stored as a plain Ref; setAnimationManager is its writer, which makes the cast
    // valid.
    return static_cast<AnimationManager*>(m_animationManager.get());
}

void Node::setAnimationManager(AnimationManager* manager) {
    m_animationManager = manager;
}

std::vector<RefPtr<Node>> Node::childrenSnapshot() const {
    return std::vector<RefPtr<Node>>(m_children.begin(), m_children.end());
}

void Node::setPosition(const Point& position) {
    m_position = position;
}

void Node::setAnchorPoint(const Point& anchor) {
    m_anchorPoint = anchor;
}

Point Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return {size.width * m_anchorPoint.x, size.height * m_anchorPoint.y};
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}

void Node::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->m_parent) {
        if (!node->m_visible) return false;
    }
    return true;
}

AffineTransform Node::nodeToParentTransform() const {
    Point anchor = m_ignoreAnchorPointForPosition ? Point() : getAnchorPointInPoints();
    // Positive degrees turn clockwise, hence the minus sign: at 90 the x axis (1, 0) maps to (0,
    // -1), pointing down.
    float radians = -m_rotation * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    t.a = c * m_scaleX;
    t.b = s * m_scaleX;
    t.c = -s * m_scaleY;
    t.d = c * m_scaleY;
    // The anchor point, scaled and rotated, lands on the position.
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The order matters: the node's own transform applies first, then each ancestor's going
    // outwards.
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().invert();
}

Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    return nodeToParentTransform().apply(Rect(0, 0, size.width, size.height));
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

std::uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = m_opacity;
    // The walk ends at the first ancestor that does not cascade, even if one above it does.
    // Division truncates at each step: 128 under a cascading parent of 128 gives 64.
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent)
        opacity = opacity * p->m_opacity / 255;
    return static_cast<std::uint8_t>(opacity);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = m_color.r, g = m_color.g, b = m_color.b;
    for (const Node* p = m_parent; p && p->m_cascadeColor; p = p->m_parent) {
        r = r * p->m_color.r / 255;
        g = g * p->m_color.g / 255;
        b = b * p->m_color.b / 255;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

void Node::onEnter() {
    // Set before the children are walked, so a child added from a hook enters at once through
    // addChild; the m_running check below then avoids entering a child twice.
    m_running = true;
    m_transitionFinished = false;
    resumeSchedulerAndActions();
    for (auto& child : childrenSnapshot()) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so that a child added by one of the hooks below gets this call from addChild.
    m_transitionFinished = true;
    for (auto& child : childrenSnapshot()) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (auto& child : childrenSnapshot()) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    for (auto& child : childrenSnapshot()) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
    // Pausing keeps the timers and actions registered for a later onEnter; cleanup is what drops
    // them.
    pauseSchedulerAndActions();
    m_running = false;
    m_transitionFinished = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (auto& child : childrenSnapshot()) child->cleanup();
}

void Node::visit() {
    if (!m_visible) return;
    if (RenderTexture* target = RenderTexture::getActive()) target->recordDraw(this);
    // Walks the live list, not a snapshot, so recording must not add or remove children.
    for (Node* child : m_children) child->visit();
}

void Node::visit(Canvas& canvas) {
    if (!m_visible) return;
    canvas.save();
    canvas.concat(nodeToParentTransform());
    drawTree(canvas);
    canvas.restore();
}

void Node::drawTree(Canvas& canvas) {
    size_t i = 0;
    // The index carries over between the loops: children with z -1, 0 and 3 draw as -1, the node
    // itself, 0, 3. Equal z draws in arrival order.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit(canvas);
    draw(canvas);
    for (; i < m_children.size(); ++i) m_children[i]->visit(canvas);
}

void Node::draw(Canvas&) {}

Action* Node::runAction(Action* action) {
    // An action given to a node that is not running starts paused, and onEnter resumes it.
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (action && action->getTarget() == this) actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

size_t Node::numberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(Selector<float>(this, &Node::update), this, priority, !m_running);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const Selector<float>& selector, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(selector, this, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(const Selector<float>& selector, float delay) {
    // The delay serves as both interval and initial delay, with no repeats after the first call.
    scheduler()->schedule(selector, this, delay, 0, delay, !m_running);
}

void Node::unschedule(const Selector<float>& selector) {
    scheduler()->unschedule(selector, this);
}

bool Node::isScheduled(const Selector<float>& selector) const {
    return scheduler()->isScheduled(selector, this);
}

void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAll(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

}  // namespace engine
