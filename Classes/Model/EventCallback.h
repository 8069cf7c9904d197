#pragma once

#include "Model/CallbackHandler.h"
#include "Model/GameEvent.h"

using EventHandler = CallbackHandler<void, GameEvent*>;

// One handler registration: an event id and the handler for it. The bound
// form takes the id from the event class the member function receives.
class EventCallback {
public:
    EventCallback(unsigned short eventId, EventHandler handler)
        : m_eventId(eventId), m_handler(std::move(handler)) {}

    template <class X, class E>
    EventCallback(X* object, void (X::*member)(E*)) : m_eventId(E::s_eventId), m_handler(object, member) {}

    unsigned short getEventId() const { return m_eventId; }
    const EventHandler& getHandler() const { return m_handler; }

private:
    unsigned short m_eventId;
    EventHandler m_handler;
};
