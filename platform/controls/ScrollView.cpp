/*
 * Scrolls by moving the container, so offsets, drags and the return from a bounce all come down to
 * setting one position. A drag enters through onTouchBegan, which stores the touch's id;
 * onTouchMoved adds each finger step by way of setContentOffset, and onTouchEnded animates back to
 * the nearest allowed offset. Animated moves carry one shared tag, so a new move replaces the one
 * still running. The offset and touch methods need a container, which init installs.
 */
#include "platform/controls/ScrollView.h"

#include <algorithm>

#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Sequence.h"
#include "platform/controls/ScrollViewDelegate.h"
#include "platform/draw/Canvas.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace engine {
namespace {
constexpr int kOffsetAnimationTag = 0x5C0;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return engine::create<ScrollView>(viewSize, container);
}

bool ScrollView::init() {
    return init(Size(200, 200), nullptr);
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    Layer::init();
    m_viewSize = viewSize;
    m_touchPriority = TouchDispatcher::kScrollViewPriority;
    m_touchEnabled = true;
    setContainer(container ? container : Layer::create());
    return true;
}

// Null is ignored, so a container once set is replaced but never taken away. The anchor at (0, 0)
// makes the container's position its bottom-left corner, which the offset arithmetic relies on.
void ScrollView::setContainer(Node* container) {
    if (!container) return;
    if (m_container) removeChild(m_container, true);
    m_container = container;
    m_container->ignoreAnchorPointForPosition(false);
    m_container->setAnchorPoint(Point(0, 0));
    addChild(m_container);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) m_container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

// With a view 200 wide and content 500 wide at scale 1 the lowest x is -300. Content narrower than
// the view gives a positive value, which clamped() treats as 0.
Point ScrollView::minContainerOffset() const {
    const Size& content = getContentSize();
    return Point(m_viewSize.width - content.width * m_container->getScaleX(),
                 m_viewSize.height - content.height * m_container->getScaleY());
}

// For a lowest x of -300, an offset of -350 becomes -300 and 40 becomes 0. Content smaller than
// the view is pinned at 0.
Point ScrollView::clamped(const Point& offset) const {
    Point low = minContainerOffset();
    return Point(std::max(std::min(low.x, 0.0f), std::min(0.0f, offset.x)),
                 std::max(std::min(low.y, 0.0f), std::min(0.0f, offset.y)));
}

Point ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    Point target = m_bounceable ? offset : clamped(offset);
    // A running animation would otherwise overwrite the new position at its next step.
    m_container->stopActionByTag(kOffsetAnimationTag);
    m_container->setPosition(target);
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float duration) {
    m_container->stopActionByTag(kOffsetAnimationTag);
    // The delegate hears of an animated move once, when it is over, because only the closing
    // call-back notifies it.
    Action* move = Sequence::create(MoveTo::create(duration, offset),
                                    CallFunc::create(this, &ScrollView::onAnimationDone));
    move->setTag(kOffsetAnimationTag);
    m_container->runAction(move);
}

void ScrollView::onAnimationDone() {
    notifyScrolled();
}

void ScrollView::notifyScrolled() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setTouchEnabled(bool enabled) {
    // The dispatcher sends no end to a delegate it no longer holds.
    if (!enabled) {
        // A leftover id would make onTouchBegan refuse every later touch.
        m_trackedTouch = -1;
        m_dragging = false;
    }
    Layer::setTouchEnabled(enabled);
}

void ScrollView::registerWithTouchDispatcher() {
    TouchDispatcher::getInstance()->addTargetedDelegate(this, m_touchPriority, false);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!isVisible() || m_trackedTouch >= 0) return false;
    Point local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local)) return false;
    m_trackedTouch = touch->getID();
    m_dragging = true;
    m_touchMoved = false;
    m_container->stopActionByTag(kOffsetAnimationTag);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getID() != m_trackedTouch) return;
    // Both points go through node space, so the step is in the view's own units even when the view
    // is scaled.
    Point delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (m_direction == ScrollViewDirection::Horizontal) delta.y = 0;
    if (m_direction == ScrollViewDirection::Vertical) delta.x = 0;
    m_touchMoved = true;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getID() != m_trackedTouch) return;
    m_trackedTouch = -1;
    m_dragging = false;
    Point inside = clamped(getContentOffset());
    if (inside != getContentOffset()) setContentOffset(inside, true);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    onTouchEnded(touch);
}

void ScrollView::visit(Canvas& canvas) {
    if (!isVisible()) return;
    canvas.save();
    // The clip rectangle is in the view's own coordinates, so the transform has to come before it.
    canvas.concat(nodeToParentTransform());
    canvas.clipRect(Rect(0, 0, m_viewSize.width, m_viewSize.height));
    drawTree(canvas);
    canvas.restore();
}

}  // namespace engine
