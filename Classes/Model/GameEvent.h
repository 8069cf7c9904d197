#pragma once

#include <memory>

class InputStream;
class OutputStream;

// Base of every battle-protocol and local message. Its header (event id, pid)
// begins every event body; the id is the class's own and never taken from the
// wire.
class GameEvent {
public:
    GameEvent() = default;
    explicit GameEvent(unsigned short eventId) : m_eventId(eventId) {}
    virtual ~GameEvent() = default;

    static std::shared_ptr<GameEvent> create() { return std::make_shared<GameEvent>(); }

    // A fresh default event of the same class (the static create() of each
    // class returns the concrete type, so the virtual has its own name).
    virtual std::shared_ptr<GameEvent> newEvent() const { return create(); }
    virtual void writeTo(OutputStream& out) const;
    virtual void readFrom(InputStream& in);

    unsigned short getEventId() const { return m_eventId; }

    int pid = -1;

private:
    unsigned short m_eventId = 0;
};
