#pragma once

#include "platform/base/Selector.h"
#include "platform/base/WeakSelector.h"
#include "platform/nodes/Node.h"

namespace engine {

// A tappable entry of a Menu. activate() calls the selector with the item
// as the sender (only while enabled). The selector's target is held weakly
// (weakSelector), whether set here or by a layout: it is the screen that
// holds the menu, and a selector whose target has been deleted is not
// called.
class MenuItem : public Node {
public:
    static MenuItem* create(const Selector<Ref*>& selector = Selector<Ref*>());
    bool init() override;
    bool init(const Selector<Ref*>& selector);

    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    void setTarget(const Selector<Ref*>& selector) { m_selector = weakSelector(selector); }
    template <class Object, class Class>
    void setTarget(Object* target, void (Class::*method)(Ref*)) {
        setTarget(Selector<Ref*>(target, method));
    }
    // The touch area in the parent's space.
    Rect rect() const;

protected:
    MenuItem() = default;

private:
    Selector<Ref*> m_selector;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
