#pragma once

#include "platform/base/Ref.h"

namespace engine {

class Node;

// Something a node runs over time. The action manager steps it once per
// frame with the frame's dt until isDone(), then stops and drops it.
// Actions are reference counted: a retained action can be run again later,
// also on another node (startWithTarget begins it afresh).
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    virtual void step(float dt);
    // t from 0 (start) to 1 (end).
    virtual void update(float t);
    // A new autoreleased action that undoes this one, or null for kinds
    // without a reverse.
    virtual Action* reverse() const { return nullptr; }

    float getDuration() const { return m_duration; }
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    float m_duration = 0;
    int m_tag = kInvalidTag;
    bool m_done = false;
};

}  // namespace engine
