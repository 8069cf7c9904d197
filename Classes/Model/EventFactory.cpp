/*
 * Files a prototype under its own id; null yields false.
 */
#include "Model/EventFactory.h"

bool EventFactory::registerEvent(const std::shared_ptr<GameEvent>& prototype) {
    return prototype && getInstance().add(prototype->getEventId(), prototype);
}
