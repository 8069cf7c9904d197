/*
 * Defaults for a delegate that overrides nothing: it claims no touch, so the dispatcher sends it
 * none of the later phases.
 */
#include "platform/touch/TouchDelegate.h"

#include "platform/touch/TouchDispatcher.h"

namespace engine {

TouchDelegate::~TouchDelegate() {
    TouchDispatcher::getInstance()->removeDelegate(this);
}

bool TouchDelegate::onTouchBegan(Touch*) {
    return false;
}

void TouchDelegate::onTouchMoved(Touch*) {}

void TouchDelegate::onTouchEnded(Touch*) {}

void TouchDelegate::onTouchCancelled(Touch*) {}

}  // namespace engine
