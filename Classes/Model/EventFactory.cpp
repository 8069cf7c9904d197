#include "Model/EventFactory.h"

#include "Model/Events/EventCatalogue.h"
#include "Model/GameEvent.h"

EventFactory::Registry& EventFactory::getInstance() {
    static Registry s_registry(&registerEventCatalogue);
    return s_registry;
}

bool EventFactory::registerEvent(const std::shared_ptr<GameEvent>& prototype) {
    return prototype && getInstance().add(prototype->getEventId(), prototype);
}

std::shared_ptr<GameEvent> EventFactory::createEvent(unsigned short id) {
    auto* prototype = getInstance().lookup(id);
    return prototype ? prototype->newEvent() : nullptr;
}
