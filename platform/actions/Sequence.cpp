/*
 * Plays a list of actions on one timeline. init records when each action begins, and update turns
 * overall progress into a time and walks forward from m_index. An action is started only when its
 * turn comes, so it sees the node as its predecessors left it. One update may finish several
 * actions, and a finished one is not visited again until the next start.
 */
#include "platform/actions/Sequence.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kTolerance = 1e-6;
}  // namespace

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return engine::create<Sequence>(std::vector<Action*>(actions));
}

bool Sequence::init(const std::vector<Action*>& actions) {
    keep(actions);
    double total = 0;
    for (const auto& action : m_actions) {
        // Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
        m_starts.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_index = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Only the current action can be running: earlier ones were stopped by update and later ones
    // have not started.
    if (m_currentStarted && m_index < m_actions.size()) m_actions[m_index]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = t * static_cast<double>(m_duration);
    // The target is tested on every turn, because an action may leave the sequence without one.
    while (m_index < m_actions.size() && m_target) {
        Action* action = m_actions[m_index].get();
        double start = m_starts[m_index];
        if (!m_currentStarted) {
            // At t = 1 the wait is skipped, so rounding in the summed starts cannot leave a last
            // action unplayed.
            if (t < 1 && now < start - kTolerance) return;
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        double length = action->getDuration();
        // A zero length counts as finished at once, which also avoids dividing by zero.
        double local = t >= 1 || length <= 0 ? 1 : (now - start) / length;
        // The tolerance is divided by the length to make it a fraction: for length 2, progress
        // from 0.9999995 counts as complete.
        if (local < 1 - kTolerance / std::max(length, kTolerance)) {
            action->update(static_cast<float>(std::max(0.0, local)));
            return;
        }
        // Gives the action its exact end state even when the step jumped past it.
        action->update(1);
        action->stop();
        m_currentStarted = false;
        ++m_index;
    }
}

Action* Sequence::reverse() const {
    std::vector<Action*> reversed;
    return reverses(true, reversed) ? engine::create<Sequence>(reversed) : nullptr;
}

}  // namespace engine
