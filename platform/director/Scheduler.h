#pragma once

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Selector.h"

namespace engine {

// Per-object updates and timers, advanced by the director once per frame
// while it is not paused.
//
// Timing: a timer scheduled before a frame counts that frame's dt; one
// scheduled during a frame starts counting with the next frame. A timer with
// interval i fires on the first frame at which the time counted since its
// start (or last firing) reaches i, so at a fixed dt of 1/60 s an interval
// of 0.3 s fires on every 18th frame; the remainder is carried over, so long
// intervals do not drift. Times are kept in double precision and compared
// with a tolerance of a microsecond. A paused target's timers do not count.
//
// Order within a frame: updates by priority (lower first, then in the order
// scheduled), then timers target by target in the order the targets were
// first scheduled. Scheduling and unscheduling from inside a call-back is
// safe.
//
// An engine object that is not a node has no destructor of its own that
// unschedules it: a timer or update whose selector's object has been
// deleted is dropped, never called (nodes unschedule themselves).
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();

    // repeat = how many times to fire after the first (kRepeatForever: no
    // limit); delay = time before the first firing (0: the interval).
    void schedule(const Selector<float>& selector, const void* target, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(const Selector<float>& selector, const void* target);
    bool isScheduled(const Selector<float>& selector, const void* target) const;

    void scheduleUpdate(const Selector<float>& update, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    // Timers and update of the target.
    void unscheduleAll(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);
    // Tests: forgets everything.
    void reset();

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;

    TargetEntry& entryFor(const void* target, bool paused);
    TargetEntry* findEntry(const void* target) const;
    void runUpdates(float dt);
    void runTimers(float dt);
    void sweep();

    std::unordered_map<const void*, std::unique_ptr<TargetEntry>> m_targets;
    std::vector<const void*> m_timerOrder;
    std::vector<std::shared_ptr<UpdateEntry>> m_updates;
    unsigned long m_frame = 0;
    bool m_updating = false;
    bool m_dirty = false;
};

}  // namespace engine
