#pragma once

#include "platform/actions/MoveBy.h"

namespace engine {

// Moves the node to a position: a move by the distance to it, measured when
// the action starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    bool init(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    Action* reverse() const override { return nullptr; }

private:
    Point m_end;
};

}  // namespace engine
