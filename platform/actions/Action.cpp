/*
 * Gives the instant behaviour: step runs update(1) once, whatever the dt, and marks the action
 * done.
 */
#include "platform/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_done = false;
}

void Action::stop() {
    m_target = nullptr;
}

bool Action::isDone() const {
    return m_done;
}

void Action::step(float) {
    update(1);
    m_done = true;
}

void Action::update(float) {}

}  // namespace engine
