/*
 * Keeps one list of handlers per event id and walks it for each notification. A depth counter
 * tells whether a walk is running: at zero, removals unlink entries at once, otherwise they only
 * mark them and queue their addresses. When the outermost walk ends, the queue is emptied and the
 * marked entries are destroyed.
 */
#include "Model/EventOperator.h"

#include <algorithm>

namespace {
// Marked entries don't match, so a handler uninstalled during a delivery can be installed again
// before its old entry is gone.
template <class Entries>
auto findLive(Entries& entries, const EventHandler& handler) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return !entry->removed && entry->registration.getHandler() == handler;
    });
}
}  // namespace

int EventOperator::install(const EventCallback& registration) {
    auto& entries = m_handlers[registration.getEventId()];
    // A duplicate adds nothing yet still returns 1.
    if (findLive(entries, registration.getHandler()) != entries.end()) return 1;
    entries.push_front(std::make_unique<EventCallback_>(EventCallback_{registration}));
    return 1;
}

int EventOperator::uninstall(const EventCallback& registration) {
    auto list = m_handlers.find(registration.getEventId());
    if (list == m_handlers.end()) return 1;
    auto& entries = list->second;
    auto entry = findLive(entries, registration.getHandler());
    if (entry != entries.end()) {
        // The marked entry stays in its list, so the list can't become empty here and be erased
        // under a running walk.
        if (m_depth > 0) {
            (*entry)->removed = true;
            m_deferred.push_back(entry->get());
        } else {
            entries.erase(entry);
        }
    }
    if (entries.empty()) m_handlers.erase(list);
    return 1;
}

// Returns 0 only for a null event; an id without handlers still gives 1.
int EventOperator::notify(GameEvent* event) {
    if (!event) return 0;
    auto list = m_handlers.find(event->getEventId());
    if (list == m_handlers.end()) return 1;

    // Restores the depth and applies the deferred removals also when a
    // handler throws.
    struct Delivery {
        EventOperator& self;
        explicit Delivery(EventOperator& s) : self(s) { ++self.m_depth; }
        ~Delivery() {
            // A nested notify takes the depth from 1 to 2 and back to 1, so only the outer one
            // reaches 0 and unlinks.
            if (--self.m_depth == 0) self.removeDeferred();
        }
    } delivery(*this);

    // Entries are unlinked only at depth 0, so the walk's iterator stays
    // valid; new entries go in front of it.
    Entries& entries = list->second;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!(*it)->removed) (*it)->registration.getHandler()(event);
    }
    return 1;
}

void EventOperator::clear() {
    if (m_depth <= 0) {
        m_handlers.clear();
        m_deferred.clear();
        return;
    }
    for (auto& [id, entries] : m_handlers) {
        for (auto& entry : entries) {
            // Already queued by an earlier removal; queuing it twice would leave a dangling
            // pointer for the second drop.
            if (entry->removed) continue;
            entry->removed = true;
            m_deferred.push_back(entry.get());
        }
    }
}

int EventOperator::handlerCount(unsigned short eventId) const {
    auto list = m_handlers.find(eventId);
    if (list == m_handlers.end()) return 0;
    return static_cast<int>(std::count_if(list->second.begin(), list->second.end(),
                                          [](const auto& entry) { return !entry->removed; }));
}

void EventOperator::removeDeferred() {
    auto deferred = std::move(m_deferred);
    m_deferred.clear();
    for (EventCallback_* entry : deferred) drop(entry);
}

void EventOperator::drop(EventCallback_* entry) {
    auto list = m_handlers.find(entry->registration.getEventId());
    if (list == m_handlers.end()) return;
    // Matched by address, since a reinstalled handler may have a live entry in the same list.
    list->second.remove_if([entry](const auto& held) { return held.get() == entry; });
    if (list->second.empty()) m_handlers.erase(list);
}
