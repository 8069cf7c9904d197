#pragma once

#include <memory>

#include "Model/PrototypeRegistry.h"

class GameEvent;

// Registry of event prototypes by event id, holding the whole event catalogue.
class EventFactory {
public:
    using Registry = PrototypeRegistry<unsigned short, GameEvent>;

    static Registry& getInstance();
    static bool registerEvent(const std::shared_ptr<GameEvent>& prototype);
    // A new default event of that id; none for an id without a prototype.
    static std::shared_ptr<GameEvent> createEvent(unsigned short id);
};
