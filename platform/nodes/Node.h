#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"
#include "platform/director/Scheduler.h"

namespace engine {

class Action;
class AnimationManager;
class Canvas;
class Touch;

// The base of everything in a scene.
//
// Children are kept in (z-order, order of arrival): a lower z first, and
// among equal z the one added (or reordered) earlier first. A parent
// retains its children.
//
// Geometry: the node's own space has its origin at the bottom-left corner
// of its content; the anchor point (fractions of the content size) is the
// point that sits at the position in the parent's space, unless the anchor
// is ignored for positioning (scenes, layers), when the origin sits there.
// Rotation is in degrees, clockwise. A node without a parent converts as if
// its parent were the world.
//
// Colour and opacity do not reach the children unless cascading is enabled
// on the parent; displayed values are the node's own multiplied by those of
// the chain of cascading ancestors above it.
//
// Lifecycle: a node entering a running scene gets onEnter (itself first,
// then its children), and onEnterTransitionDidFinish once the scene's
// transition (if any) has finished; leaving, it gets
// onExitTransitionDidStart and onExit (children first, then itself).
// Timers and actions of a node advance only between onEnter and onExit.
// cleanup() stops them for good; removing a child with cleanup calls it.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Adding a child that already has a parent (or the node to itself)
    // changes nothing and logs this line.
    static constexpr const char* kAlreadyAdded = "addChild: the node already has a parent; not added";

    static Node* create();
    ~Node() override;
    virtual bool init();

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    int getZOrder() const { return m_zOrder; }
    // Reorders the node within its parent.
    void setZOrder(int zOrder);
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    Ref* getUserObject() const { return m_userObject.get(); }
    void setUserObject(Ref* object) { m_userObject = object; }
    // The timelines of the layout this node is the root of, or that its
    // loader handed it (retained); a slot of its own, apart from the user
    // object.
    AnimationManager* getAnimationManager() const;
    void setAnimationManager(AnimationManager* manager);

    // Geometry.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }
    // The x scale; the uniform scale when both agree.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // True when the node and every ancestor are visible.
    bool isVisibleInTree() const;
    void ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // Relative to the anchor point rather than the origin.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // Colour and opacity.
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t getOpacity() const { return m_opacity; }
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Lifecycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of the node and of its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Headless drawing: visiting a visible node records it, then its
    // children, with the active render texture; nothing else is drawn.
    virtual void visit();
    // Drawing into a picture (on demand: Director::snapshot): a visible
    // node draws, in its own space, its children below z 0, then itself
    // (draw), then its other children.
    virtual void visit(Canvas& canvas);
    // What the node itself shows, in its own space; a plain node shows
    // nothing.
    virtual void draw(Canvas& canvas);

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // Per-frame update and timers (see Scheduler for the timing rule).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(const Selector<float>& selector, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(const Selector<float>& selector, float delay);
    void unschedule(const Selector<float>& selector);
    bool isScheduled(const Selector<float>& selector) const;
    void unscheduleAllSelectors();
    // Member-function forms: schedule(&MyLayer::onTimer, 1.0f) from inside
    // MyLayer.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0) {
        schedule(Selector<float>(static_cast<T*>(this), method), interval);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleOnce(Selector<float>(static_cast<T*>(this), method), delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(Selector<float>(static_cast<T*>(this), method));
    }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    Node() = default;
    // The children and the node itself, in the node's space already.
    void drawTree(Canvas& canvas);
    void detachChild(Node* child, bool cleanup);
    void insertChild(Node* child, int zOrder);
    // Copy of the children, safe to walk while hooks add or remove children.
    std::vector<RefPtr<Node>> childrenSnapshot() const;

    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;
    bool m_ignoreAnchorPointForPosition = false;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

private:
    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    int m_zOrder = 0;
    unsigned long m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;
    RefPtr<Ref> m_animationManager;
    bool m_running = false;
    bool m_transitionFinished = false;
};

}  // namespace engine
