/*
 * Keeps the bindings, state flags and touch registration that concrete controls build on.
 * Subclasses test a touch with acceptsTouches() and isTouchInside(), then raise events through
 * sendActionsForControlEvents(), which calls the bindings whose mask has that event's bit.
 * Entering the scene registers the control for touches, and leaving it unregisters it.
 */
#include "platform/controls/Control.h"

#include "platform/base/WeakSelector.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace engine {

bool Control::init() {
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

void Control::addTargetWithActionForControlEvents(const Handler& handler, unsigned events) {
    m_bindings.push_back(Binding{weakSelector(handler), events});
}

void Control::addTargetWithActionForControlEvents(const Selector<Ref*>& handler, ControlEvent event) {
    // The target must be made weak before wrapping: the wrapper is a plain function selector
    // without a targetRef(), so the overload called below would keep it as it is.
    Selector<Ref*> weak = weakSelector(handler);
    addTargetWithActionForControlEvents(
        Handler(std::function<void(Ref*, ControlEvent)>([weak](Ref* sender, ControlEvent) { weak(sender); })),
        event);
}

void Control::sendActionsForControlEvents(ControlEvent event) {
    // A handler may drop the last outside reference to this control or add bindings; this
    // reference and the copied list keep the loop valid.
    RefPtr<Control> self(this);
    std::vector<Handler> handlers;
    for (const Binding& binding : m_bindings) {
        if (binding.events & static_cast<unsigned>(event)) handlers.push_back(binding.handler);
    }
    for (const Handler& handler : handlers) handler(this, event);
}

void Control::setEnabled(bool enabled) {
    m_enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    needsLayout();
}

ControlState Control::getState() const {
    // Order matters where flags overlap: a selected control that is also highlighted reports
    // Highlighted.
    if (!m_enabled) return ControlState::Disabled;
    if (m_highlighted) return ControlState::Highlighted;
    if (m_selected) return ControlState::Selected;
    return ControlState::Normal;
}

void Control::setTouchPriority(int priority) {
    m_touchPriority = priority;
    TouchDispatcher::getInstance()->setPriority(priority, this);
}

bool Control::isTouchInside(const Touch* touch) const {
    Point location = touch->getLocation();
    // The bounding box is in the parent's coordinates, so the touch must be too.
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    return getBoundingBox().containsPoint(location);
}

bool Control::acceptsTouches() const {
    return m_enabled && isVisibleInTree();
}

void Control::onEnter() {
    TouchDispatcher::getInstance()->addTargetedDelegate(this, m_touchPriority, true);
    Node::onEnter();
}

void Control::onExit() {
    TouchDispatcher::getInstance()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
