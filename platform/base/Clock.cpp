/*
 * Serves either system time or a fixed value.
 */
#include "platform/base/Clock.h"

namespace engine {
namespace {
// A separate flag lets time 0 be a valid fixed value.
bool s_fixed = false;
std::time_t s_now = 0;
}  // namespace

std::time_t Clock::now() {
    return s_fixed ? s_now : std::time(nullptr);
}

void Clock::set(std::time_t now) {
    s_fixed = true;
    s_now = now;
}

void Clock::reset() {
    s_fixed = false;
}

}  // namespace engine
