#pragma once

// Counts, for as long as it lives, one more level of a call that re-enters
// itself through the rules (hits answering hits, casts casting casts), so the
// call can refuse to nest past a bound.
class NestingGuard {
public:
    explicit NestingGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_depth;
};
