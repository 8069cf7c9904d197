/*
 * Calls per-frame updates in priority order and then interval timers, both grouped by target so
 * that one pause flag covers them. Call-backs may schedule and unschedule freely: removal only
 * sets a flag and m_dirty, and sweep erases the flagged records once both passes are over. Records
 * made during a pass carry the current frame number and wait for the next frame. Each record also
 * watches its selector's owner through a weak slot, so a deleted object's call-backs are dropped
 * without being unscheduled.
 */
#include "platform/director/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Summed frame times can fall a hair short of the due time; the margin lets the timer fire in that
// frame instead of one later.
constexpr double kTolerance = 1e-6;

// The slot that tells whether the selector's object still lives; null for
// a selector without an engine object.
std::shared_ptr<Ref*> ownerOf(const Selector<float>& selector) {
    Ref* owner = selector.targetRef();
    return owner ? owner->weakSlot() : nullptr;
}

// Without a slot there is no object to watch, so the selector counts as living until it is
// unscheduled.
bool ownerGone(const std::shared_ptr<Ref*>& owner) {
    return owner && !*owner;
}
}  // namespace

// The repeat count is the number of calls after the first: with repeat 2 the timer fires three
// times. Elapsed time runs from the last call, or from the start while the delay is pending.
struct Scheduler::Timer {
    Selector<float> selector;
    std::shared_ptr<Ref*> owner;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    bool waitingForDelay = false;
    bool removed = false;
    unsigned long startFrame = 0;
};

// Held both by the ordered update list and by its target's entry. Unscheduling lets go of the
// second at once, while the list keeps the flagged record until sweep.
struct Scheduler::UpdateEntry {
    Selector<float> update;
    std::shared_ptr<Ref*> owner;
    const void* target = nullptr;
    int priority = 0;
    bool removed = false;
    unsigned long startFrame = 0;
    unsigned long lastFrame = 0;
};

struct Scheduler::TargetEntry {
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
    std::shared_ptr<UpdateEntry> update;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry& Scheduler::entryFor(const void* target, bool paused) {
    auto& slot = m_targets[target];
    if (!slot) slot = std::make_unique<TargetEntry>();
    // An entry left idle (its owner unscheduled everything, or was deleted and
    // its address reused) takes the pause state of the new owner.
    bool idle = std::all_of(slot->timers.begin(), slot->timers.end(),
                            [](const auto& t) { return t->removed || ownerGone(t->owner); }) &&
                (!slot->update || ownerGone(slot->update->owner));
    // A new entry is idle too and takes its state here. With live timers or a live update, the
    // caller's pause argument is ignored.
    if (idle) slot->paused = paused;
    return *slot;
}

Scheduler::TargetEntry* Scheduler::findEntry(const void* target) const {
    auto found = m_targets.find(target);
    return found == m_targets.end() ? nullptr : found->second.get();
}

void Scheduler::schedule(const Selector<float>& selector, const void* target, float interval, unsigned repeat,
                         float delay, bool paused) {
    TargetEntry& entry = entryFor(target, paused);
    for (auto& timer : entry.timers) {
        if (timer->removed || ownerGone(timer->owner) || timer->selector != selector) continue;
        // Scheduling again changes the interval of the existing timer.
        timer->interval = interval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->selector = selector;
    timer->owner = ownerOf(selector);
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0;
    // Frame 0 matches no running frame, since update raises the counter first; a timer scheduled
    // between frames therefore starts counting at the next one.
    timer->startFrame = m_updating ? m_frame : 0;
    if (entry.timers.empty() &&
        std::find(m_timerOrder.begin(), m_timerOrder.end(), target) == m_timerOrder.end()) {
        m_timerOrder.push_back(target);
    }
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const Selector<float>& selector, const void* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (auto& timer : entry->timers) {
        // Erasing here would shift the vector that runTimers may be walking by index.
        if (timer->selector == selector) timer->removed = true;
    }
    m_dirty = true;
}

bool Scheduler::isScheduled(const Selector<float>& selector, const void* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const auto& timer) { return !timer->removed && timer->selector == selector; });
}

void Scheduler::scheduleUpdate(const Selector<float>& update, const void* target, int priority, bool paused) {
    TargetEntry& entry = entryFor(target, paused);
    // A live update keeps its selector and its priority; to change either, unschedule it first.
    if (entry.update && !entry.update->removed && !ownerGone(entry.update->owner)) return;
    if (entry.update) entry.update->removed = m_dirty = true;
    auto record = std::make_shared<UpdateEntry>();
    record->update = update;
    record->owner = ownerOf(update);
    record->target = target;
    record->priority = priority;
    record->startFrame = m_updating ? m_frame : 0;
    entry.update = record;
    // Lower numbers run first and equal ones in scheduling order: adding priority 0 to 0, 0, 5
    // puts it third.
    auto position =
        std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                         [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(position, record);
}

void Scheduler::unscheduleUpdate(const void* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry || !entry->update) return;
    entry->update->removed = true;
    // Emptying the slot lets scheduleUpdate make a fresh record even before the old one is swept.
    entry->update.reset();
    m_dirty = true;
}

void Scheduler::unscheduleAll(const void* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (auto& timer : entry->timers) timer->removed = true;
    unscheduleUpdate(target);
    m_dirty = true;
}

void Scheduler::pauseTarget(const void* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

void Scheduler::update(float dt) {
    ++m_frame;
    m_updating = true;
    runUpdates(dt);
    runTimers(dt);
    m_updating = false;
    if (m_dirty) sweep();
}

void Scheduler::runUpdates(float dt) {
    size_t count = m_updates.size();
    for (size_t i = 0; i < count && i < m_updates.size(); ++i) {
        // The copy keeps the record alive if its own call-back resets the scheduler.
        std::shared_ptr<UpdateEntry> record = m_updates[i];
        // An update scheduled from a call-back may shift the list; lastFrame
        // keeps each one to one call a frame.
        if (ownerGone(record->owner)) {
            record->removed = true;
            m_dirty = true;
        }
        if (record->removed || record->startFrame == m_frame || record->lastFrame == m_frame) continue;
        if (isTargetPaused(record->target)) continue;
        record->lastFrame = m_frame;
        record->update(dt);
    }
}

void Scheduler::runTimers(float dt) {
    // Call-backs can add targets to the live order, so the pass walks a copy.
    std::vector<const void*> order = m_timerOrder;
    for (const void* target : order) {
        TargetEntry* entry = findEntry(target);
        for (size_t i = 0; entry && i < entry->timers.size(); ++i) {
            Timer* timer = entry->timers[i].get();
            if (ownerGone(timer->owner)) {
                timer->removed = true;
                m_dirty = true;
            }
            // Checked before each timer, so a call-back that pauses its own target also holds back
            // that target's remaining timers. Paused timers gather no elapsed time.
            if (entry->paused) break;
            if (timer->removed || timer->startFrame == m_frame) continue;
            timer->elapsed += dt;
            double due = timer->waitingForDelay ? timer->delay : timer->interval;
            if (timer->elapsed < due - kTolerance) continue;
            float elapsed = static_cast<float>(timer->elapsed);
            // The excess carries over: with an interval of 0.5 and 0.6 elapsed, the call receives
            // 0.6 and 0.1 is kept. A long frame still gives one call, and what is left makes the
            // timer due sooner in later frames. An interval of 0 fires every frame.
            timer->elapsed = due > 0 ? std::max(0.0, timer->elapsed - due) : 0;
            timer->waitingForDelay = false;
            bool last = timer->repeat != kRepeatForever && timer->fired >= timer->repeat;
            ++timer->fired;
            if (last) {
                // Flagged before the call, so the call-back can schedule the same selector again
                // and get a new timer.
                timer->removed = true;
                m_dirty = true;
            }
            // The call-back may reset the scheduler and destroy this timer, so the selector is
            // copied first and the entry looked up again afterwards; a null entry ends the inner
            // loop.
            Selector<float> call = timer->selector;
            call(elapsed);
            entry = findEntry(target);
        }
    }
}

// Must not run during a pass, since it erases from the containers the passes index. A target
// leaves the timer order with its last timer, and its entry, pause flag included, goes once it has
// no update either.
void Scheduler::sweep() {
    m_dirty = false;
    m_updates.erase(
        std::remove_if(m_updates.begin(), m_updates.end(), [](const auto& e) { return e->removed; }),
        m_updates.end());
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        auto& timers = it->second->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                     timers.end());
        if (timers.empty()) {
            m_timerOrder.erase(std::remove(m_timerOrder.begin(), m_timerOrder.end(), it->first),
                               m_timerOrder.end());
        }
        if (timers.empty() && !it->second->update) {
            it = m_targets.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::reset() {
    m_targets.clear();
    m_timerOrder.clear();
    m_updates.clear();
    m_dirty = false;
}

}  // namespace engine
