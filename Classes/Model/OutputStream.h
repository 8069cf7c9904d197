#pragma once

#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Model/ColourValues.h"
#include "Model/IO.h"
#include "Model/LentSpan.h"
#include "Model/SerializableObj.h"

class GameEvent;

// Writing side of the wire format: little-endian 4-byte ints, 1-byte bools,
// 2-byte event ids; strings, objects and containers as the free operators
// below write them.
//
// Inside an event or object frame the stream encodes in place into room its
// sink lends (Output::borrowRoom) and commits what it wrote when the frame
// ends, when the room runs out, or before any other use of the sink; outside
// a frame it does so after every write.
class OutputStream {
public:
    explicit OutputStream(std::shared_ptr<Output> output)
        : m_output(std::move(output)), m_lends(m_output && m_output->lendsRoom()) {}
    ~OutputStream() { settle(); }
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    OutputStream& operator<<(int value) {
        auto v = static_cast<unsigned int>(value);
        unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        if (m_room.inFrame() && m_room.holds(4)) {
            std::memcpy(m_room.advance(4), bytes, 4);
        } else {
            put(bytes, 4);
        }
        return *this;
    }
    OutputStream& operator<<(bool value) {
        unsigned char byte = value ? 1 : 0;
        if (m_room.inFrame() && m_room.holds(1)) {
            *m_room.advance(1) = byte;
        } else {
            put(&byte, 1);
        }
        return *this;
    }
    void writeEventId(unsigned short id) {
        unsigned char bytes[2] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8)};
        if (m_room.inFrame() && m_room.holds(2)) {
            std::memcpy(m_room.advance(2), bytes, 2);
        } else {
            put(bytes, 2);
        }
    }
    // Raw bytes; returns what the sink took.
    int write(const void* data, int length);
    // Inside a frame, room for the next length bytes where the lent room
    // holds them, the stream moving past it; none when it does not.
    unsigned char* writeInPlace(int length) {
        return length >= 0 && m_room.inFrame() && m_room.holds(length) ? m_room.advance(length) : nullptr;
    }

    // Inside an event or object frame; what it wrote is committed to the sink
    // when the outermost frame ends.
    using Frame = StreamFrame<OutputStream>;
    // The outermost frame borrows room at once: every frame writes at least
    // a byte, and its first field then goes in place like the others.
    void enterFrame() {
        if (m_lends && !m_room.inFrame()) lendNext();
        m_room.enterFrame();
    }
    void leaveFrame() {
        if (m_room.leaveFrame()) settle();
    }

private:
    // Puts length bytes on the wire, in the lent room when they fit.
    void put(const unsigned char* bytes, int length);
    // Commits what the stream wrote and borrows the sink's next room.
    void lendNext() {
        settle();
        int room = 0;
        unsigned char* start = m_output->borrowRoom(room);
        m_room.lend(start, room);
    }
    // Commits what the stream wrote and drops the lent room.
    void settle() {
        if (m_room.used() > 0) m_output->commit(m_room.used());
        m_room.drop();
    }

    std::shared_ptr<Output> m_output;
    bool m_lends;
    LentSpan<unsigned char> m_room;
};

OutputStream& operator<<(OutputStream& out, const std::string& value);
OutputStream& operator<<(OutputStream& out, const std::shared_ptr<SerializableObj>& object);
OutputStream& operator<<(OutputStream& out, const std::shared_ptr<GameEvent>& event);

// Any object field, whatever its declared class, goes through the object writer.
template <class T, class = std::enable_if_t<std::is_base_of_v<SerializableObj, T> &&
                                            !std::is_same_v<SerializableObj, T>>>
OutputStream& operator<<(OutputStream& out, const std::shared_ptr<T>& object) {
    return out << std::static_pointer_cast<SerializableObj>(object);
}

// Maps: count, then the entries in ascending key order.
template <class Map>
OutputStream& writeIntKeyed(OutputStream& out, const Map& map) {
    out << static_cast<int>(map.size());
    for (const auto& [key, value] : map) {
        out << key;
        out << value;
    }
    return out;
}

template <class V>
OutputStream& operator<<(OutputStream& out, const std::map<int, V>& map) {
    return writeIntKeyed(out, map);
}

OutputStream& operator<<(OutputStream& out, const ColourValues& map);

template <class T>
OutputStream& operator<<(OutputStream& out, const std::list<std::shared_ptr<T>>& list) {
    out << static_cast<int>(list.size());
    for (const auto& item : list) out << item;
    return out;
}

template <class T>
OutputStream& operator<<(OutputStream& out, const std::vector<std::shared_ptr<T>>& vector) {
    out << static_cast<int>(vector.size());
    for (const auto& item : vector) out << item;
    return out;
}
