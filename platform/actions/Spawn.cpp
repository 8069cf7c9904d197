/*
 * Plays several actions side by side on one target. They are all started together, and update
 * converts overall progress to a time and gives each unfinished action its own share. Flags in
 * m_finished keep an action that ended early from being updated or stopped again while longer ones
 * go on.
 */
#include "platform/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return engine::create<Spawn>(std::vector<Action*>(actions));
}

bool Spawn::init(const std::vector<Action*>& actions) {
    keep(actions);
    float longest = 0;
    for (const auto& action : m_actions) longest = std::max(longest, action->getDuration());
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start so that a repeated run plays every action again.
    m_finished.assign(m_actions.size(), false);
    for (auto& action : m_actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // Finished actions were already stopped by update.
        if (!m_finished[i]) m_actions[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = t * static_cast<double>(m_duration);
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        double length = m_actions[i]->getDuration();
        // With durations 1 and 4, t = 0.25 is time 1: the first action completes while the second
        // stands at 0.25.
        double local = t >= 1 || length <= 0 ? 1 : now / length;
        // Allows an error of about a millionth in time, so rounding does not delay the end to a
        // later step.
        if (local < 1 - 1e-6 / std::max(length, 1e-6)) {
            m_actions[i]->update(static_cast<float>(local));
            continue;
        }
        // Lands on the exact end value before stopping.
        m_actions[i]->update(1);
        m_actions[i]->stop();
        m_finished[i] = true;
    }
}

Action* Spawn::reverse() const {
    std::vector<Action*> reversed;
    return reverses(false, reversed) ? engine::create<Spawn>(reversed) : nullptr;
}

}  // namespace engine
