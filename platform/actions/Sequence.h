#pragma once

#include <initializer_list>
#include <vector>

#include "platform/actions/ActionGroup.h"

namespace engine {

// Runs actions one after another; its duration is the sum. An action of
// zero duration runs in the same step as the end of the one before it.
class Sequence : public ActionGroup {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    template <class... Actions>
    static Sequence* create(Action* first, Actions*... rest) {
        return create({first, rest...});
    }
    bool init(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reverses in the opposite order; null when one has none.
    Action* reverse() const override;

private:
    std::vector<double> m_starts;
    size_t m_index = 0;
    bool m_currentStarted = false;
};

}  // namespace engine
