/*
 * Keeps one list of call lines for the whole program, in the order recorded, until a reset empties
 * it.
 */
#include "Client/Support/StandInLog.h"

#include <algorithm>

namespace {
std::vector<std::string>& log() {
    static std::vector<std::string> s_calls;
    return s_calls;
}
}  // namespace

void StandInLog::record(const std::string& call) {
    log().push_back(call);
}

// Returns the live list, not a copy: later records and resets show through the reference.
const std::vector<std::string>& StandInLog::calls() {
    return log();
}

bool StandInLog::contains(const std::string& call) {
    const auto& calls = log();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void StandInLog::reset() {
    log().clear();
}
