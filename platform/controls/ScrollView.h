#pragma once

#include "platform/nodes/Layer.h"

namespace engine {

class ScrollViewDelegate;

enum class ScrollViewDirection { Horizontal, Vertical, Both };

// A window (the view size, from the node's origin) onto a larger container,
// which is the view's direct child. The content offset is the container's
// position; it runs from the minimum container offset (view size minus the
// scaled content size) to (0, 0).
//
// Touches: registered at the touch priority (TouchDispatcher::
// kScrollViewPriority unless set) without swallowing, while in the running
// scene with touch enabled. A touch is claimed only when it begins inside
// the view rectangle of a visible view, so the rows under it see the same
// touch. Moving the finger scrolls along the view's direction; without
// bounce the offset stays within bounds, with bounce it may leave them and
// is brought back (animated) when the finger lifts. There is no inertia.
// Controls in the container see the same touch (they move with it); a
// handler that must not act on a drag checks isTouchMoved(). Switching
// touch off ends the touch being followed, so the view takes the next one.
class ScrollView : public Layer {
public:
    static constexpr float kAnimationDuration = 0.15f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool init(const Size& viewSize, Node* container);

    void setContainer(Node* container);
    Node* getContainer() const { return m_container; }
    using Node::visit;
    // Its content shows only inside the view rectangle.
    void visit(Canvas& canvas) override;
    void setViewSize(const Size& size) { m_viewSize = size; }
    const Size& getViewSize() const { return m_viewSize; }
    // The content size is the container's.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void setDirection(ScrollViewDirection direction) { m_direction = direction; }
    ScrollViewDirection getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }

    void setContentOffset(const Point& offset, bool animated = false);
    void setContentOffsetInDuration(const Point& offset, float duration);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const { return Point(); }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }

    void setTouchEnabled(bool enabled) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    ScrollView() = default;

private:
    Point clamped(const Point& offset) const;
    void notifyScrolled();
    void onAnimationDone();

    Node* m_container = nullptr;
    Size m_viewSize;
    ScrollViewDirection m_direction = ScrollViewDirection::Both;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_dragging = false;
    bool m_touchMoved = false;
    int m_trackedTouch = -1;
};

}  // namespace engine
