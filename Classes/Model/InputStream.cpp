#include "Model/InputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Model/EventFactory.h"
#include "Model/GameEvent.h"
#include "Model/SerializableObjFactory.h"

namespace {
// Strings are read with a stack buffer up to this size, so short strings cost
// no allocation beyond the string itself.
constexpr int kStackString = 256;

int littleEndian(const unsigned char* bytes) {
    return static_cast<int>(static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
                            static_cast<unsigned int>(bytes[2]) << 16 |
                            static_cast<unsigned int>(bytes[3]) << 24);
}

// The value ends at the first zero byte. Appended to the emptied target
// rather than assigned: the bytes never alias it, and append is the short
// path (no general replace), keeping the target's buffer when it fits.
void assignText(std::string& value, const char* bytes, int length) {
    value.clear();
    value.append(bytes, strnlen(bytes, static_cast<std::size_t>(length)));
}
}  // namespace

const unsigned char* InputStream::take(int length, unsigned char* spare) {
    if (m_lends && !m_lent.holds(length)) lendNext();
    const unsigned char* at = spare;
    if (m_lent.holds(length)) {
        at = m_lent.advance(length);
    } else {
        // Split over two blocks, or too short: read as the source gives it.
        settle();
        readExactly(spare, length);
    }
    if (!m_lent.inFrame()) settle();
    return at;
}

void InputStream::readExactly(void* buffer, int length) {
    if (m_input->read(buffer, length) != length) throw IOException("InputStream read past end");
}

int InputStream::read(void* buffer, int length) {
    bool lent = length > 0 && m_lent.holds(length);
    if (lent) std::memcpy(buffer, m_lent.advance(length), length);
    if (lent && m_lent.inFrame()) return length;
    settle();
    return lent ? length : m_input->read(buffer, length);
}

int InputStream::checkedCount(int count, const char* error) {
    if (count < 0 || count > available()) throw IOException(error);
    return count;
}

void InputStream::readObjectBody(SerializableObj& object) {
    if (m_objectDepth >= kMaxObjectDepth) throw IOException("InputStream object nesting error");
    Frame frame(*this);
    ++m_objectDepth;
    try {
        object.readFrom(*this);
    } catch (...) {
        --m_objectDepth;
        throw;
    }
    --m_objectDepth;
}

InputStream& operator>>(InputStream& in, std::string& value) {
    int length = 0;
    in >> length;
    if (length < 0) throw IOException("InputStream std::string error");
    if (length == 0) {
        value.clear();
        return in;
    }
    // The whole length is consumed, whatever the text's own length.
    if (const auto* lent = reinterpret_cast<const char*>(in.readInPlace(length))) {
        assignText(value, lent, length);
        return in;
    }
    if (length > in.available()) throw IOException("InputStream std::string error");
    char stackBuffer[kStackString];
    std::string heapBuffer;
    char* bytes = stackBuffer;
    if (length > kStackString) {
        heapBuffer.resize(length);
        bytes = heapBuffer.data();
    }
    if (in.read(bytes, length) != length) throw IOException("InputStream std::string error");
    assignText(value, bytes, length);
    return in;
}

InputStream& operator>>(InputStream& in, std::shared_ptr<SerializableObj>& object) {
    InputStream::Frame frame(in);
    bool present = false;
    in >> present;
    if (!present) return in;
    std::string name;
    in >> name;
    auto made = SerializableObjFactory::createObj(name);
    if (made) in.readObjectBody(*made);
    object = std::move(made);
    return in;
}

InputStream& operator>>(InputStream& in, std::shared_ptr<GameEvent>& event) {
    InputStream::Frame frame(in);
    event = EventFactory::createEvent(in.readEventId());
    if (event) event->readFrom(in);
    return in;
}

InputStream& operator>>(InputStream& in, ColourValues& map) {
    map.clear();
    int count = in.readCount("InputStream std::map error");
    ColourValues::sequence_type entries;
    entries.reserve(static_cast<std::size_t>(count));
    bool ascending = true;
    auto add = [&](int key, int value) {
        ascending = ascending && (entries.empty() || entries.back().first < key);
        entries.emplace_back(key, value);
    };
    const unsigned char* pairs =
        count <= std::numeric_limits<int>::max() / 8 ? in.readInPlace(count * 8) : nullptr;
    if (pairs) {
        for (int i = 0; i < count; ++i, pairs += 8) add(littleEndian(pairs), littleEndian(pairs + 4));
    } else {
        for (int i = 0; i < count; ++i) {
            int key = 0, value = 0;
            in >> key >> value;
            add(key, value);
        }
    }
    if (!ascending) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Of a key that came twice the later value stays: the last of each run.
        auto kept = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (kept != entries.begin() && (kept - 1)->first == it->first)
                *(kept - 1) = *it;
            else
                *kept++ = *it;
        }
        entries.erase(kept, entries.end());
    }
    map.adopt_sequence(boost::container::ordered_unique_range, std::move(entries));
    return in;
}
