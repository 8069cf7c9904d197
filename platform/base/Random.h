#pragma once

#include <functional>
#include <memory>

namespace engine {

// The one seam for random draws: lrand48/srand48 unless a test scripts the
// draws. Every game draw goes through next(), so a scripted source replaces
// all of them at once.
class Random {
public:
    using Source = std::function<long()>;

    // A non-negative draw, as lrand48 gives.
    static long next();
    static void seed(long seed);
    // Replaces the source until reset(); draws come from the function.
    static void script(Source source);
    // Back to lrand48.
    static void reset();
};

// Scripts draws for the lifetime of the object: the listed values in order,
// then the last one again and again.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::initializer_list<long> draws);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Draws taken so far.
    int taken() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace engine
