#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

// Stats and hits are computed in floats and truncated to int as a cast
// would. A role or card that came from another device can hold any value, so
// results are kept inside the int range (a NaN gives 0) rather than left to
// overflow.
inline int truncated(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

inline int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// value x percent / 100, computed wide and kept inside the int range.
inline int percentOf(int value, int percent) {
    return clampToInt(static_cast<long long>(value) * percent / 100);
}

// a + b kept inside the int range.
inline int saturatedAdd(int a, int b) {
    return clampToInt(static_cast<long long>(a) + b);
}

// atoi for decimal text from data files and other devices: a value outside
// the int range is kept at its nearest end instead of overflowing.
inline int clampedAtoi(const char* text) {
    return clampToInt(std::strtoll(text, nullptr, 10));
}
