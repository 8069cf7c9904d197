#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// The running actions of every node. Actions of a paused target (a node out
// of the running scene) do not advance; the director steps the rest once
// per frame while it is not paused. Running, stopping and removing actions,
// or deleting their nodes, from inside an action's step is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    void reset();

private:
    struct Element;

    Element* find(Node* target) const;
    void stepTarget(Element& element, float dt);
    void sweep();
    void sweepTarget(Node* target);

    std::unordered_map<Node*, std::unique_ptr<Element>> m_elements;
    std::vector<Node*> m_order;
    bool m_updating = false;
};

}  // namespace engine
