#pragma once

#include <string>
#include <vector>

// What the stand-ins of the screens not built yet were asked to do, one
// line per call ("LevelSelectScene::setReapAmount 3"), so the client core
// can be checked against the calls its screens will receive.
class StandInLog {
public:
    static void record(const std::string& call);
    static const std::vector<std::string>& calls();
    static bool contains(const std::string& call);
    // Tests: forgets the calls.
    static void reset();
};
