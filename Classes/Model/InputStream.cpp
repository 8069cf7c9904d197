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

void InputStream::readExactly(void* buffer, int length) {
    if (m_input->read(buffer, length) != length) throw IOException("InputStream read past end");
}

InputStream& InputStream::operator>>(int& value) {
    unsigned char bytes[4];
    readExactly(bytes, 4);
    value = static_cast<int>(static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
                             static_cast<unsigned int>(bytes[2]) << 16 |
                             static_cast<unsigned int>(bytes[3]) << 24);
    return *this;
}

InputStream& InputStream::operator>>(bool& value) {
    unsigned char byte = 0;
    readExactly(&byte, 1);
    value = byte != 0;
    return *this;
}

unsigned short InputStream::readEventId() {
    unsigned char bytes[2];
    readExactly(bytes, 2);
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
    event = EventFactory::createEvent(in.readEventId());
    if (event) event->readFrom(in);
    return in;
}
