#pragma once

#include <string>
#include <vector>

// What the tests' doubles of screens and pages were asked to do, one line
// per call ("putCard 2 601"), in order.
class StandInLog {
public:
    static void record(const std::string& call);
    static const std::vector<std::string>& calls();
    static bool contains(const std::string& call);
    // Tests: forgets the calls.
    static void reset();
};
