/*
 * Declares a relative move that remembers where the node stood at the start.
 */
#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/Geometry.h"

namespace engine {

// Moves the node by a displacement.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool init(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    // Protected because MoveTo replaces the displacement once the start is known.
    Point m_delta;
    Point m_start;
};

}  // namespace engine
