#pragma once

#include "platform/nodes/Node.h"
#include "platform/touch/KeypadDelegate.h"
#include "platform/touch/TouchDelegate.h"

namespace engine {

// A window-sized node that can take touches and the device keys. With touch
// enabled, the layer registers itself as a targeted delegate
// (registerWithTouchDispatcher: the layer's touch priority, swallowing) when
// it enters the running scene and leaves when it exits; subclasses override
// the registration or register by hand in onEnter. With the keypad enabled
// it receives the back key while it is in the running scene.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;
    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    bool m_keypadEnabled = false;
};

}  // namespace engine
