#include "Model/OutputStream.h"

#include "Model/GameEvent.h"
#include "Model/IOException.h"

namespace {
void putLittleEndian(unsigned char* bytes, unsigned int value, int size) {
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}
}  // namespace

OutputStream& OutputStream::operator<<(int value) {
    unsigned char bytes[4];
    putLittleEndian(bytes, static_cast<unsigned int>(value), 4);
    m_output->write(bytes, 4);
    return *this;
}

OutputStream& OutputStream::operator<<(bool value) {
    unsigned char byte = value ? 1 : 0;
    m_output->write(&byte, 1);
    return *this;
}

void OutputStream::writeEventId(unsigned short id) {
    unsigned char bytes[2];
    putLittleEndian(bytes, id, 2);
    m_output->write(bytes, 2);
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
    out << true;
    out << object->getName();
    object->writeTo(out);
    return out;
}

OutputStream& operator<<(OutputStream& out, const std::shared_ptr<GameEvent>& event) {
    out.writeEventId(event->getEventId());
    event->writeTo(out);
    return out;
}
