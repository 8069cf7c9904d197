/*
 * Drives the inner action through update with the eased time and never steps it, so only the outer
 * action's clock counts. Init refuses null.
 */
#include "platform/actions/ActionEase.h"

namespace engine {

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    m_inner->update(ease(t));
}

}  // namespace engine
