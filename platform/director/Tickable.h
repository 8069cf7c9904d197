#pragma once

#include <string>

namespace engine {

// An object the director ticks before every frame, with a fixed 16 ms. The
// director removes it by name.
class Tickable {
public:
    virtual ~Tickable() = default;
    virtual std::string getName() = 0;
    virtual void tick(unsigned long ms) = 0;
};

}  // namespace engine
