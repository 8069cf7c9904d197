/*
 * Draws numbers from one process-wide source function, falling back to lrand48 while that function
 * is empty; a ScriptedRandom installs a closure over its list there.
 */
#include "platform/base/Random.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {
Random::Source& source() {
    static Random::Source s_source;
    return s_source;
}
}  // namespace

long Random::next() {
    auto& scripted = source();
    return scripted ? scripted() : lrand48();
}

void Random::seed(long seed) {
    srand48(seed);
}

void Random::script(Source source_) {
    source() = std::move(source_);
}

void Random::reset() {
    source() = nullptr;
}

struct ScriptedRandom::State {
    std::vector<long> draws;
    int taken = 0;
};

ScriptedRandom::ScriptedRandom(std::initializer_list<long> draws) : m_state(std::make_shared<State>()) {
    m_state->draws = draws;
    auto state = m_state;
    Random::script([state] {
        if (state->draws.empty()) return 0L;
        // With draws {4, 7}, taken values 0, 1, 2 give 4, 7, 7: past the end the index stays at 1
        // while taken keeps counting.
        size_t index =
            static_cast<size_t>(state->taken) < state->draws.size() ? state->taken : state->draws.size() - 1;
        ++state->taken;
        return state->draws[index];
    });
}

ScriptedRandom::~ScriptedRandom() {
    // Clears the source rather than restoring an earlier one, so scripts do not nest.
    Random::reset();
}

int ScriptedRandom::taken() const {
    return m_state->taken;
}

}  // namespace engine
