#pragma once

#include <initializer_list>
#include <vector>

#include "platform/actions/ActionGroup.h"

namespace engine {

// Runs actions together; its duration is the longest one's, and each
// action ends at its own duration.
class Spawn : public ActionGroup {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    template <class... Actions>
    static Spawn* create(Action* first, Actions*... rest) {
        return create({first, rest...});
    }
    bool init(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reverses together; null when one has none.
    Action* reverse() const override;

private:
    std::vector<bool> m_finished;
};

}  // namespace engine
