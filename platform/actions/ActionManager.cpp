/*
 * Keeps one Element of retained actions per target and steps them in the order the targets were
 * first added. While update runs, a removed action leaves a null hole and emptied elements stay in
 * the map, so indexes and references in use remain valid; sweep clears both afterwards. Outside
 * update, sweepTarget cleans up at once. A target is in m_order exactly when it has an entry in
 * m_elements.
 */
#include "platform/actions/ActionManager.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/nodes/Node.h"

namespace engine {

// Held by unique_ptr, so its address stays the same when a call-back adds targets and the map
// rehashes during a step.
struct ActionManager::Element {
    std::vector<Action*> actions;
    bool paused = false;
    bool hasHoles = false;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(Node* target) const {
    auto found = m_elements.find(target);
    return found == m_elements.end() ? nullptr : found->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto& slot = m_elements[target];
    if (!slot) {
        slot = std::make_unique<Element>();
        m_order.push_back(target);
    }
    // An element without live actions may be left from a deleted node whose
    // address was reused: it takes the new owner's pause state.
    if (std::none_of(slot->actions.begin(), slot->actions.end(), [](Action* a) { return a != nullptr; })) {
        slot->paused = paused;
    }
    // The manager's own reference, given back when the action finishes, is removed, or is dropped
    // by reset.
    action->retain();
    slot->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The action's target leads to its element, so an action that is not started, or is already
    // stopped, is ignored.
    Element* element = find(action->getTarget());
    if (!element) return;
    auto found = std::find(element->actions.begin(), element->actions.end(), action);
    if (found == element->actions.end()) return;
    *found = nullptr;
    element->hasHoles = true;
    // Read before stop() clears it and before release() may delete the action.
    Node* target = action->getTarget();
    action->stop();
    action->release();
    if (!m_updating) sweepTarget(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    std::vector<Action*> actions;
    // Emptied by a swap first, so that stop() and release() work on a local list and whatever they
    // trigger cannot disturb this loop.
    actions.swap(element->actions);
    element->hasHoles = true;
    for (Action* action : actions) {
        if (!action) continue;
        action->stop();
        action->release();
    }
    if (!m_updating) sweepTarget(target);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return std::count_if(element->actions.begin(), element->actions.end(),
                         [](Action* a) { return a != nullptr; });
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    m_updating = true;
    // A step may start actions on new targets, which grows m_order. The copy keeps the loop valid
    // and leaves those targets for the next frame.
    std::vector<Node*> order = m_order;
    for (Node* target : order) {
        Element* element = find(target);
        if (!element || element->paused) continue;
        // The target is kept alive while its actions step: a call-back may
        // remove it from its parent.
        target->retain();
        stepTarget(*element, dt);
        target->release();
    }
    m_updating = false;
    sweep();
}

void ActionManager::stepTarget(Element& element, float dt) {
    // Actions appended during this pass lie beyond count and wait for the next frame. The size is
    // tested again each time because a call-back may empty the list.
    size_t count = element.actions.size();
    for (size_t i = 0; i < count && i < element.actions.size(); ++i) {
        Action* action = element.actions[i];
        if (!action) continue;
        // Keeps the action alive through its own step, even if that step removes it.
        action->retain();
        action->step(dt);
        // False when the step removed the action: its slot is then null or gone, and stop() and
        // release() have already been done.
        bool stillRunning = i < element.actions.size() && element.actions[i] == action;
        if (stillRunning && action->isDone()) {
            element.actions[i] = nullptr;
            element.hasHoles = true;
            action->stop();
            action->release();
        }
        action->release();
        // If a step pauses the target, its remaining actions do not advance this frame.
        if (element.paused) break;
    }
}

void ActionManager::sweepTarget(Node* target) {
    auto found = m_elements.find(target);
    if (found == m_elements.end()) return;
    Element& element = *found->second;
    element.actions.erase(std::remove(element.actions.begin(), element.actions.end(), nullptr),
                          element.actions.end());
    element.hasHoles = false;
    if (!element.actions.empty()) return;
    m_order.erase(std::find(m_order.begin(), m_order.end(), target));
    m_elements.erase(found);
}

void ActionManager::sweep() {
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        Element& element = *it->second;
        if (element.hasHoles) {
            element.actions.erase(std::remove(element.actions.begin(), element.actions.end(), nullptr),
                                  element.actions.end());
            element.hasHoles = false;
        }
        if (element.actions.empty()) {
            m_order.erase(std::remove(m_order.begin(), m_order.end(), it->first), m_order.end());
            it = m_elements.erase(it);
        } else {
            ++it;
        }
    }
}

// Releases the actions without stop(), so work done there, such as Animate putting back the
// original frame, does not take place.
void ActionManager::reset() {
    for (auto& entry : m_elements) {
        for (Action* action : entry.second->actions) {
            if (action) action->release();
        }
    }
    m_elements.clear();
    m_order.clear();
}

}  // namespace engine
