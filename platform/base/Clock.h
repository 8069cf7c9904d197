#pragma once

#include <ctime>

namespace engine {

// The calendar-time seam: time() unless a test sets the clock.
class Clock {
public:
    static std::time_t now();
    // Fixes the clock at a value until reset().
    static void set(std::time_t now);
    static void reset();
};

}  // namespace engine
