#pragma once

#include <cstdint>
#include "platform/actions/ActionInterval.h"

#include "platform/base/Color.h"

namespace engine {

// Opacity from the current value to a given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::uint8_t m_end = 255;
    std::uint8_t m_start = 255;
};

}  // namespace engine
