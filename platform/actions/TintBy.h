#pragma once

#include <cstdint>
#include "platform/actions/ActionInterval.h"

#include "platform/base/Color.h"

namespace engine {

// Shifts the node's colour by signed amounts per channel (clamped 0-255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short red, short green, short blue);
    bool init(float duration, short red, short green, short blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    short m_delta[3] = {0, 0, 0};
    Color3B m_start;
};

}  // namespace engine
