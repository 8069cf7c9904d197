#pragma once

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Model/EventCallback.h"

// Delivers an event to every handler of its id, newest registration first.
// Handlers may install, uninstall, clear or notify re-entrantly: a handler
// installed during a delivery is first called by the next one, and removals
// during a delivery take effect when the outermost delivery returns (the
// removed handlers are skipped from then on).
class EventOperator {
public:
    EventOperator() = default;
    EventOperator(const EventOperator&) = delete;
    EventOperator& operator=(const EventOperator&) = delete;

    int install(const EventCallback& registration);
    int uninstall(const EventCallback& registration);
    int notify(GameEvent* event);
    void clear();

    // Live handlers of an id.
    int handlerCount(unsigned short eventId) const;

private:
    struct EventCallback_ {
        EventCallback registration;
        bool removed = false;
    };
    using Entries = std::list<std::unique_ptr<EventCallback_>>;

    void removeDeferred();
    void drop(EventCallback_* entry);

    std::map<unsigned short, Entries> m_handlers;
    int m_depth = 0;
    std::vector<EventCallback_*> m_deferred;
};
