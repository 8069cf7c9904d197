#include "Model/InputStream.h"

#include <cstring>

#include "Model/EventFactory.h"
#include "Model/GameEvent.h"
#include "Model/SerializableObjFactory.h"

namespace {
// Strings are read with a stack buffer up to this size, so short strings cost
// no allocation beyond the string itself.
constexpr int kStackString = 256;
}  // namespace

void InputStream::settle() {
    if (m_lent.used() > 0) m_input->release(m_lent.used());
    m_lent.drop();
}

const unsigned char* InputStream::take(int length, unsigned char* spare) {
    if (m_lends && !m_lent.holds(length)) {
        settle();
        int lent = 0;
        const unsigned char* start = m_input->borrow(lent);
        m_lent.lend(start, lent);
    }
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

unsigned short InputStream::readEventId() {
    unsigned char spare[2];
    const unsigned char* bytes = take(2, spare);
    return static_cast<unsigned short>(bytes[0] | bytes[1] << 8);
}

int InputStream::readCount(const char* error) {
    int count = 0;
    *this >> count;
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
    if (length < 0 || length > in.available()) throw IOException("InputStream std::string error");
    if (length == 0) {
        value.clear();
        return in;
    }
    char stackBuffer[kStackString];
    std::string heapBuffer;
    char* bytes = stackBuffer;
    if (length > kStackString) {
        heapBuffer.resize(length);
        bytes = heapBuffer.data();
    }
    if (in.read(bytes, length) != length) throw IOException("InputStream std::string error");
    // The value ends at the first zero byte; the whole length is consumed.
    value.assign(bytes, strnlen(bytes, length));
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
