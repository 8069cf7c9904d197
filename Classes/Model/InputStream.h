#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Model/ColourValues.h"
#include "Model/IO.h"
#include "Model/IOException.h"
#include "Model/LentSpan.h"
#include "Model/SerializableObj.h"

class GameEvent;

// Reading side of the wire format. Every malformed or truncated input raises
// IOException; a scalar that cannot be read whole leaves its target untouched.
//
// Inside an event or object frame the stream decodes in place from the bytes
// its source lends (Input::borrow) and tells the source how far it got when
// the frame ends, when the lent piece runs out, or before any other use of
// the source; outside a frame it does so after every read. Every count and
// length is still checked against the bytes left.
class InputStream {
public:
    explicit InputStream(std::shared_ptr<Input> input)
        : m_input(std::move(input)), m_lends(m_input && m_input->lendsBytes()) {}
    ~InputStream() { settle(); }
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    InputStream& operator>>(int& value) {
        unsigned char spare[4];
        const unsigned char* bytes = m_lent.inFrame() && m_lent.holds(4) ? m_lent.advance(4) : take(4, spare);
        value = static_cast<int>(
            static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
            static_cast<unsigned int>(bytes[2]) << 16 | static_cast<unsigned int>(bytes[3]) << 24);
        return *this;
    }
    InputStream& operator>>(bool& value) {
        unsigned char spare = 0;
        value = *(m_lent.inFrame() && m_lent.holds(1) ? m_lent.advance(1) : take(1, &spare)) != 0;
        return *this;
    }
    unsigned short readEventId() {
        unsigned char spare[2];
        const unsigned char* bytes = m_lent.inFrame() && m_lent.holds(2) ? m_lent.advance(2) : take(2, spare);
        return static_cast<unsigned short>(bytes[0] | bytes[1] << 8);
    }
    int available() const { return m_input->available() - m_lent.used(); }
    // Raw bytes; returns what the source gave.
    int read(void* buffer, int length);
    // Inside a frame, the next length bytes where the lent piece holds them,
    // the stream moving past them; none when they are not there whole.
    const unsigned char* readInPlace(int length) {
        return length >= 0 && m_lent.inFrame() && m_lent.holds(length) ? m_lent.advance(length) : nullptr;
    }

    // Reads a container or group count; a negative count or one above the
    // bytes left is malformed. Inline, as decoders read one per container:
    // bytes still in the lent piece are all available, so the source is
    // asked only about a count beyond them.
    int readCount(const char* error) {
        int count = 0;
        *this >> count;
        return count >= 0 && m_lent.holds(count) ? count : checkedCount(count, error);
    }

    // Objects nest inside objects as their names say, one reader frame per
    // level; no real event goes beyond a few levels, so deeper data is
    // malformed and refused before the body is read.
    static constexpr int kMaxObjectDepth = 16;
    void readObjectBody(SerializableObj& object);

    // Inside an event or object frame; the bytes read are handed back to the
    // source when the outermost frame ends.
    using Frame = StreamFrame<InputStream>;
    // The outermost frame borrows the source's bytes at once, so its first
    // field is read in place like the others.
    void enterFrame() {
        if (m_lends && !m_lent.inFrame()) lendNext();
        m_lent.enterFrame();
    }
    void leaveFrame() {
        if (m_lent.leaveFrame()) settle();
    }

private:
    // A count the lent piece does not hold, checked against the source.
    int checkedCount(int count, const char* error);
    // Where the next length bytes are: in the lent piece, or copied into spare.
    const unsigned char* take(int length, unsigned char* spare);
    // Settles and borrows the next readable piece of the source.
    void lendNext() {
        settle();
        int lent = 0;
        const unsigned char* start = m_input->borrow(lent);
        m_lent.lend(start, lent);
    }
    void readExactly(void* buffer, int length);
    // Tells the source how far the stream read and drops the lent piece.
    void settle() {
        if (m_lent.used() > 0) m_input->release(m_lent.used());
        m_lent.drop();
    }

    std::shared_ptr<Input> m_input;
    bool m_lends;
    int m_objectDepth = 0;
    LentSpan<const unsigned char> m_lent;
};

InputStream& operator>>(InputStream& in, std::string& value);

// Object reader. A presence byte 0 leaves the target as it was; an
// unregistered name empties it (its body stays unread).
InputStream& operator>>(InputStream& in, std::shared_ptr<SerializableObj>& object);
InputStream& operator>>(InputStream& in, std::shared_ptr<GameEvent>& event);

// Typed object fields: an object that arrives as another class than the
// field's counts as absent.
template <class T, class = std::enable_if_t<std::is_base_of_v<SerializableObj, T> &&
                                            !std::is_same_v<SerializableObj, T>>>
InputStream& operator>>(InputStream& in, std::shared_ptr<T>& object) {
    std::shared_ptr<SerializableObj> read = object;
    in >> read;
    // The name read nearly always makes the field's own class, which needs no
    // walk of the class tree.
    if (read && typeid(*read) == typeid(T)) {
        object = std::static_pointer_cast<T>(std::move(read));
    } else {
        object = std::dynamic_pointer_cast<T>(read);
    }
    return in;
}

// Maps are emptied first; a key that comes twice keeps the later value.
template <class Map>
InputStream& readIntKeyed(InputStream& in, Map& map) {
    map.clear();
    int count = in.readCount("InputStream std::map error");
    for (int i = 0; i < count; ++i) {
        int key = 0;
        in >> key;
        in >> map[key];
    }
    return in;
}

template <class V>
InputStream& operator>>(InputStream& in, std::map<int, V>& map) {
    return readIntKeyed(in, map);
}

// Sorted once after reading, so a long frame of keys out of order costs no
// more than a sorted one.
InputStream& operator>>(InputStream& in, ColourValues& map);

template <class T>
InputStream& operator>>(InputStream& in, std::list<std::shared_ptr<T>>& list) {
    list.clear();
    int count = in.readCount("InputStream std::list error");
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<T> item;
        in >> item;
        list.push_back(item);
    }
    return in;
}

// Unlike the map and list readers, the vector is emptied only once its count
// passed the check.
template <class T>
InputStream& operator>>(InputStream& in, std::vector<std::shared_ptr<T>>& vector) {
    int count = in.readCount("std::vector error");
    vector.clear();
    vector.resize(count);
    for (auto& item : vector) in >> item;
    return in;
}
