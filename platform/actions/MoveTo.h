#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/Geometry.h"

namespace engine {

// Moves the node to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    bool init(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Point m_end;
    Point m_start;
};

}  // namespace engine
