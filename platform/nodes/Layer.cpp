/*
 * Connects a window-sized node to the touch and keypad dispatchers for as long as it is running.
 * The enabled flags hold the wish and the dispatchers hold the registration: a setter acts on a
 * dispatcher at once in a running layer, otherwise onEnter does it later from the flag.
 */
#include "platform/nodes/Layer.h"

#include "platform/director/Director.h"
#include "platform/touch/KeypadDispatcher.h"
#include "platform/touch/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    return engine::create<Layer>();
}

bool Layer::init() {
    // The position places the bottom-left corner, which is also the pivot for scale and rotation;
    // the centre anchor still counts in the AR conversions.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        TouchDispatcher::getInstance()->removeDelegate(this);
    }
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
    TouchDispatcher::getInstance()->setPriority(priority, this);
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher::getInstance()->addTargetedDelegate(this, m_touchPriority, true);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        KeypadDispatcher::getInstance()->addDelegate(this);
    } else {
        KeypadDispatcher::getInstance()->removeDelegate(this);
    }
}

void Layer::onEnter() {
    // Registration comes before Node::onEnter, so the layer is registered before its children
    // enter.
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) KeypadDispatcher::getInstance()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) TouchDispatcher::getInstance()->removeDelegate(this);
    if (m_keypadEnabled) KeypadDispatcher::getInstance()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
