#pragma once

#include <vector>

#include "platform/base/Selector.h"
#include "platform/nodes/Node.h"
#include "platform/touch/TouchDelegate.h"
#include "platform/touch/TouchDispatcher.h"

namespace engine {

enum class ControlEvent : unsigned {
    TouchDown = 1 << 0,
    DragInside = 1 << 1,
    DragOutside = 1 << 2,
    DragEnter = 1 << 3,
    DragExit = 1 << 4,
    TouchUpInside = 1 << 5,
    TouchUpOutside = 1 << 6,
    TouchCancel = 1 << 7,
    ValueChanged = 1 << 8,
};

inline unsigned operator|(ControlEvent a, ControlEvent b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}

enum class ControlState : unsigned { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };

// The base of the touchable controls. A control registers as a targeted,
// swallowing delegate at its touch priority (TouchDispatcher::
// kControlPriority unless set; a priority set before or after registration
// takes effect) while it is in the running scene. It refuses a touch while
// disabled or while it or any ancestor is invisible. Bound selectors get the
// control as the sender. Their targets are held weakly (weakSelector),
// whether bound here or by a layout: they are the screens that hold the
// control, retaining them would make a cycle, and a handler whose target
// has been deleted is not called.
class Control : public Node, public TouchDelegate {
public:
    using Handler = Selector<Ref*, ControlEvent>;

    bool init() override;

    void addTargetWithActionForControlEvents(const Handler& handler, unsigned events);
    void addTargetWithActionForControlEvents(const Handler& handler, ControlEvent event) {
        addTargetWithActionForControlEvents(handler, static_cast<unsigned>(event));
    }
    template <class Object, class Class>
    void addTargetWithActionForControlEvents(Object* target, void (Class::*method)(Ref*, ControlEvent),
                                             ControlEvent event) {
        addTargetWithActionForControlEvents(Handler(target, method), event);
    }
    // Handlers that take only the sender.
    template <class Object, class Class>
    void addTargetWithActionForControlEvents(Object* target, void (Class::*method)(Ref*),
                                             ControlEvent event) {
        addTargetWithActionForControlEvents(Selector<Ref*>(target, method), event);
    }
    void addTargetWithActionForControlEvents(const Selector<Ref*>& handler, ControlEvent event);
    void sendActionsForControlEvents(ControlEvent event);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    ControlState getState() const;

    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    bool isTouchInside(const Touch* touch) const;
    // Enabled, and the control and its ancestors visible.
    bool acceptsTouches() const;

    void onEnter() override;
    void onExit() override;

protected:
    Control() = default;
    // Called after any state change.
    virtual void needsLayout() {}

private:
    struct Binding {
        Handler handler;
        unsigned events = 0;
    };

    std::vector<Binding> m_bindings;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    int m_touchPriority = TouchDispatcher::kControlPriority;
};

}  // namespace engine
