#pragma once

#include <memory>

#include "Model/Events/EventCatalogue.h"
#include "Model/GameEvent.h"
#include "Model/PrototypeRegistry.h"

// Registry of event prototypes by event id, holding the whole event catalogue.
class EventFactory {
public:
    using Registry = PrototypeRegistry<unsigned short, GameEvent>;

    // Inline, as every decoded frame reaches it: the call is one guard check.
    static Registry& getInstance() {
        static Registry s_registry(&registerEventCatalogue);
        return s_registry;
    }
    static bool registerEvent(const std::shared_ptr<GameEvent>& prototype);
    // A new default event of that id; none for an id without a prototype.
    static std::shared_ptr<GameEvent> createEvent(unsigned short id) {
        auto* prototype = getInstance().lookup(id);
        return prototype ? prototype->newEvent() : nullptr;
    }
};
