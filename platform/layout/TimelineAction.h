#pragma once

#include <memory>

#include "platform/actions/ActionInterval.h"
#include "platform/base/WeakRef.h"

namespace engine {

class AnimationManager;
class Timeline;

// Plays one timeline of a manager, run on the layout's root so that it
// advances only while the root is in the running scene and the director is
// not paused. At a fixed dt a timeline of d seconds completes on frame
// ceil(d / dt) after it was started; the manager is then told.
class TimelineAction : public ActionInterval {
public:
    static TimelineAction* create(AnimationManager* manager, std::shared_ptr<const Timeline> timeline);
    bool init(AnimationManager* manager, std::shared_ptr<const Timeline> timeline);

    void step(float dt) override;
    void update(float t) override;
    const Timeline& getTimeline() const { return *m_timeline; }

private:
    // The layout's root holds the manager; the action only refers to it.
    WeakRef<AnimationManager> m_manager;
    std::shared_ptr<const Timeline> m_timeline;
    bool m_reported = false;
};

}  // namespace engine
