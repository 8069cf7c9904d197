#include "Model/OutputStream.h"

#include <cstring>

#include "Model/GameEvent.h"
#include "Model/IOException.h"

void OutputStream::settle() {
    if (m_room.used() > 0) m_output->commit(m_room.used());
    m_room.drop();
}

void OutputStream::put(const unsigned char* bytes, int length) {
    if (m_lends && !m_room.holds(length)) {
        settle();
        int room = 0;
        unsigned char* start = m_output->borrowRoom(room);
        m_room.lend(start, room);
    }
    if (m_room.holds(length)) {
        std::memcpy(m_room.advance(length), bytes, length);
    } else {
        // The end of a block, or a sink that lends nothing.
        settle();
        m_output->write(bytes, length);
    }
    if (!m_room.inFrame()) settle();
}

int OutputStream::write(const void* data, int length) {
    if (length <= 0 || !m_room.holds(length)) {
        settle();
        return m_output->write(data, length);
    }
    std::memcpy(m_room.advance(length), data, length);
    if (!m_room.inFrame()) settle();
    return length;
}

OutputStream& operator<<(OutputStream& out, const std::string& value) {
    int length = static_cast<int>(value.size());
    out << length;
    if (length > 0 && out.write(value.data(), length) < length) {
        throw IOException("OutputStream std::string error");
    }
    return out;
}

OutputStream& operator<<(OutputStream& out, const std::shared_ptr<SerializableObj>& object) {
    if (!object) return out << false;
    OutputStream::Frame frame(out);
    out << true;
    out << object->getName();
    object->writeTo(out);
    return out;
}

OutputStream& operator<<(OutputStream& out, const std::shared_ptr<GameEvent>& event) {
    OutputStream::Frame frame(out);
    out.writeEventId(event->getEventId());
    event->writeTo(out);
    return out;
}
