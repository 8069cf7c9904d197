#pragma once

#include "platform/touch/TouchDelegate.h"
#include "platform/touch/TouchDispatcher.h"

namespace engine {

// Makes any node a targeted touch delegate while it is in the running
// scene: it registers in onEnter (at its touch priority, swallowing unless
// told otherwise) and leaves in onExit, so a sprite widget takes touches
// the way a layer does and never outlives its registration.
//
//   class CreatureCard : public engine::Touchable<engine::Sprite> {
//       bool onTouchBegan(engine::Touch* touch) override;
//   };
//
// Like every delegate it is asked whatever its visibility; the class tests
// its own (isVisibleInTree) where it should not take touches while hidden.
template <class Base>
class Touchable : public Base, public TouchDelegate {
public:
    void setTouchEnabled(bool enabled) {
        if (m_touchEnabled == enabled) return;
        m_touchEnabled = enabled;
        if (!this->isRunning()) return;
        if (enabled) {
            registerWithTouchDispatcher();
        } else {
            TouchDispatcher::getInstance()->removeDelegate(this);
        }
    }
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Takes effect at once when registered, else at the next registration.
    void setTouchPriority(int priority) {
        m_touchPriority = priority;
        TouchDispatcher::getInstance()->setPriority(priority, this);
    }
    int getTouchPriority() const { return m_touchPriority; }
    // Takes effect at the next registration.
    void setSwallowsTouches(bool swallows) { m_swallowsTouches = swallows; }
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    void onEnter() override {
        if (m_touchEnabled) registerWithTouchDispatcher();
        Base::onEnter();
    }
    void onExit() override {
        TouchDispatcher::getInstance()->removeDelegate(this);
        Base::onExit();
    }

protected:
    Touchable() = default;

    virtual void registerWithTouchDispatcher() {
        TouchDispatcher::getInstance()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    }

private:
    bool m_touchEnabled = true;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
};

}  // namespace engine
