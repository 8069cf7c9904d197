/*
 * Encodes values into room lent by the sink where they fit, and otherwise hands the bytes to the
 * sink's own write. Strings and colour maps first try to claim one piece for everything, then fall
 * back to field-by-field writing with the same layout. Object and event writers open a frame, so
 * nested fields share the lent room until the outermost frame settles it.
 */
#include "Model/OutputStream.h"

#include <cstring>
#include <limits>

#include "Model/GameEvent.h"
#include "Model/IOException.h"

namespace {
// Returns the position after the value, so calls can be nested; 258 becomes the bytes 2, 1, 0, 0.
unsigned char* putLittleEndian(unsigned char* at, int value) {
    auto v = static_cast<unsigned int>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::memcpy(at, bytes, 4);
    return at + 4;
}
}  // namespace

void OutputStream::put(const unsigned char* bytes, int length) {
    // Fresh room can still be too short: with 2 bytes left in a pipe block, an int does not fit,
    // and the sink's write below splits it over two blocks.
    if (m_lends && !m_room.holds(length)) lendNext();
    if (m_room.holds(length)) {
        unsigned char* at = m_room.advance(length);
        switch (length) {
            case 4:
                std::memcpy(at, bytes, 4);
                break;
            case 2:
                std::memcpy(at, bytes, 2);
                break;
            case 1:
                *at = *bytes;
                break;
            default:
                std::memcpy(at, bytes, length);
        }
    } else {
        // The end of a block, or a sink that lends nothing.
        settle();
        m_output->write(bytes, length);
    }
    // Outside a frame nothing may stay uncommitted between fields.
    if (!m_room.inFrame()) settle();
}

int OutputStream::write(const void* data, int length) {
    if (length <= 0 || !m_room.holds(length)) {
        // Earlier bytes must be committed first, or these would overtake them in the sink.
        settle();
        return m_output->write(data, length);
    }
    std::memcpy(m_room.advance(length), data, length);
    if (!m_room.inFrame()) settle();
    return length;
}

OutputStream& operator<<(OutputStream& out, const std::string& value) {
    int length = static_cast<int>(value.size());
    // Length and bytes in one piece when the lent room holds them.
    unsigned char* at =
        length >= 0 && length <= std::numeric_limits<int>::max() - 4 ? out.writeInPlace(4 + length) : nullptr;
    // "abc" claims 7 bytes: the length 3 in four bytes, then the three characters.
    if (at) {
        std::memcpy(putLittleEndian(at, length), value.data(), static_cast<std::size_t>(length));
        return out;
    }
    out << length;
    if (length > 0 && out.write(value.data(), length) < length) {
        throw IOException("OutputStream std::string error");
    }
    return out;
}

OutputStream& operator<<(OutputStream& out, const std::shared_ptr<SerializableObj>& object) {
    // A null object is a single 0 byte, with no name or fields after it.
    if (!object) return out << false;
    OutputStream::Frame frame(out);
    out << true;
    out << object->getName();
    object->writeTo(out);
    return out;
}

OutputStream& operator<<(OutputStream& out, const std::shared_ptr<GameEvent>& event) {
    OutputStream::Frame frame(out);
    // No presence flag is written, so the event must not be null.
    out.writeEventId(event->getEventId());
    event->writeTo(out);
    return out;
}

OutputStream& operator<<(OutputStream& out, const ColourValues& map) {
    // Count and pairs in one piece when the lent room holds them all.
    auto size = map.size();
    // The bound keeps 4 + 8 * size within int; three pairs need 28 bytes.
    unsigned char* at = size <= static_cast<std::size_t>(std::numeric_limits<int>::max() / 8 - 1)
                            ? out.writeInPlace(static_cast<int>(4 + 8 * size))
                            : nullptr;
    if (!at) return writeIntKeyed(out, map);
    at = putLittleEndian(at, static_cast<int>(size));
    for (const auto& [key, value] : map) at = putLittleEndian(putLittleEndian(at, key), value);
    return out;
}
