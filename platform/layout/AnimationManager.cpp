/*
 * Keeps timelines by name and plays one of them as an action on the root node.
 * runAnimationsForSequenceNamed replaces the current action and notes the name; when the action
 * reports back through timelineFinished, the name moves to the last completed one and the
 * call-back runs. Both the root and the action are held weakly, so a root must be set, and still
 * be alive, for anything to play.
 */
#include "platform/layout/AnimationManager.h"

#include "platform/base/Log.h"
#include "platform/base/WeakSelector.h"
#include "platform/layout/TimelineAction.h"
#include "platform/nodes/Node.h"

namespace engine {

AnimationManager* AnimationManager::create() {
    return engine::create<AnimationManager>();
}

AnimationManager* AnimationManager::ofNode(Node* node) {
    return node ? node->getAnimationManager() : nullptr;
}

void AnimationManager::setRootNode(Node* root) {
    m_root.reset(root);
}

void AnimationManager::addTimeline(const Timeline& timeline) {
    // A second timeline of the same name replaces the first in the map.
    m_timelines[timeline.getName()] = std::make_shared<const Timeline>(timeline);
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_timelines) names.push_back(entry.first);
    return names;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    auto found = m_timelines.find(name);
    return found == m_timelines.end() ? -1 : found->second->getDuration();
}

void AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    auto found = m_timelines.find(name);
    Node* root = m_root.get();
    if (found == m_timelines.end() || !root) {
        log("timeline %s not found", name.c_str());
        return;
    }
    if (TimelineAction* running = m_action.get()) root->stopAction(running);
    TimelineAction* action = TimelineAction::create(this, found->second);
    m_action.reset(action);
    m_running = name;
    found->second->apply(0);
    root->runAction(action);
}

void AnimationManager::setAnimationCompletedCallback(const Selector<>& callback) {
    m_completed = weakSelector(callback);
}

void AnimationManager::timelineFinished(TimelineAction* action) {
    // A report from an action that has since been replaced is dropped, so it cannot clear the name
    // of its successor.
    if (action != m_action.get()) return;
    m_action.reset();
    m_lastCompleted = m_running;
    m_running.clear();
    // The call-back may release this manager or set another call-back, hence the extra reference
    // and the local copy.
    RefPtr<AnimationManager> self(this);
    Selector<> callback = m_completed;
    callback();
}

}  // namespace engine
