/*
 * Encodes the event header as the id, then pid, and decodes it in that order.
 */
#include "Model/GameEvent.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void GameEvent::writeTo(OutputStream& out) const {
    out.writeEventId(m_eventId);
    out << pid;
}

void GameEvent::readFrom(InputStream& in) {
    in.readEventId();
    in >> pid;
}
