#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects handed over for deferred release. The director drains the pool
// once per frame, after actions have run.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object once, in the order they were added. Objects
    // autoreleased while draining (from destructors) wait for the next drain.
    void drain();
    size_t size() const { return m_objects.size(); }
    bool contains(const Ref* object) const;

    // Tests: drains what is pending.
    void reset() { drain(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> m_objects;
};

}  // namespace engine
