/*
 * Drives an inner action through its own step and restarts it on the same target whenever it
 * finishes.
 */
#include "platform/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return engine::create<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    m_inner = action;
    // A null action fails here, so the other methods use m_inner without a check.
    return action != nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // The inner step may leave this action without a target, and then no new round begins.
    if (!m_inner->isDone() || !m_target) return;
    // Taken before the restart: a duration of 1 with 1.25 elapsed carries 0.25 into the next
    // round.
    double over = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->startWithTarget(m_target);
    if (over > 0) m_inner->step(static_cast<float>(over));
}

Action* RepeatForever::reverse() const {
    auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse());
    return inner ? RepeatForever::create(inner) : nullptr;
}

}  // namespace engine
