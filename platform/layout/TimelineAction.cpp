/*
 * Drives a timeline from the action clock and reports its end to the manager once.
 */
#include "platform/layout/TimelineAction.h"

#include "platform/layout/AnimationManager.h"
#include "platform/layout/Timeline.h"

namespace engine {

TimelineAction* TimelineAction::create(AnimationManager* manager, std::shared_ptr<const Timeline> timeline) {
    return engine::create<TimelineAction>(manager, std::move(timeline));
}

bool TimelineAction::init(AnimationManager* manager, std::shared_ptr<const Timeline> timeline) {
    if (!manager || !timeline) return false;
    m_manager.reset(manager);
    m_timeline = std::move(timeline);
    return initWithDuration(m_timeline->getDuration());
}

void TimelineAction::step(float dt) {
    ActionInterval::step(dt);
    // m_reported stops further steps after the end from telling the manager again.
    if (!isDone() || m_reported) return;
    m_reported = true;
    // Keeps this action alive through the call, even if the manager drops its reference.
    RefPtr<TimelineAction> self(this);
    if (AnimationManager* manager = m_manager.get()) manager->timelineFinished(this);
}

void TimelineAction::update(float t) {
    // t is the elapsed share: 0.5 of a 4 second timeline applies time 2.
    m_timeline->apply(static_cast<double>(t) * m_timeline->getDuration());
}

}  // namespace engine
