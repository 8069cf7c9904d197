#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Selector.h"
#include "platform/base/WeakRef.h"
#include "platform/layout/Timeline.h"
#include "platform/layout/TimelineAction.h"

namespace engine {

class Node;

// The timelines of one read layout. Every read (the top layout and each
// sub-layout) gets its own manager; the layout's root holds it in its
// animation-manager slot (ofNode), and the reader hands it to the loaders
// of the classes in that layout (LayoutReader::getAnimationManager), which
// may give it to their nodes (LoaderOption::HandAnimationManager).
//
// One timeline runs at a time, on the root: running another stops the one
// running. When a timeline reaches its end the completion call-back runs
// (after the running name is cleared, so the call-back may start another).
// The call-back does not keep its target alive.
class AnimationManager : public Ref {
public:
    static AnimationManager* create();
    bool init() { return true; }

    // The manager a layout root holds (or a loader handed the node); null
    // for other nodes.
    static AnimationManager* ofNode(Node* node);

    void setRootNode(Node* root);
    Node* getRootNode() const { return m_root.get(); }
    void addTimeline(const Timeline& timeline);
    bool hasTimeline(const std::string& name) const { return m_timelines.count(name) != 0; }
    std::vector<std::string> getSequenceNames() const;
    // Seconds; -1 when there is no such timeline.
    float getSequenceDuration(const std::string& name) const;
    void setAutoPlaySequenceName(const std::string& name) { m_autoPlay = name; }
    const std::string& getAutoPlaySequenceName() const { return m_autoPlay; }

    // Sets the timeline's nodes to their values at time 0 and plays it. An
    // unknown name logs "timeline %s not found" and changes nothing.
    void runAnimationsForSequenceNamed(const std::string& name);
    // Empty when none runs.
    const std::string& getRunningSequenceName() const { return m_running; }
    const std::string& getLastCompletedSequenceName() const { return m_lastCompleted; }

    void setAnimationCompletedCallback(const Selector<>& callback);
    template <class Object, class Class>
    void setAnimationCompletedCallback(Object* target, void (Class::*method)()) {
        setAnimationCompletedCallback(Selector<>(target, method));
    }
    void clearAnimationCompletedCallback() { m_completed = Selector<>(); }

    // From the timeline's action.
    void timelineFinished(TimelineAction* action);

private:
    WeakRef<Node> m_root;
    std::map<std::string, std::shared_ptr<const Timeline>> m_timelines;
    std::string m_autoPlay;
    std::string m_running;
    std::string m_lastCompleted;
    WeakRef<TimelineAction> m_action;
    Selector<> m_completed;
};

}  // namespace engine
