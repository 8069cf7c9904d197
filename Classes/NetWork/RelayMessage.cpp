/*
 * Writes and reads relay messages through a temporary memory pipe, with the stream operators
 * giving the wire encoding. encode and parse are a pair and must agree on field order, as must
 * control and parseControl. Failures while reading are caught here and come back as false or null.
 */
#include "NetWork/RelayMessage.h"

#include <algorithm>
#include <exception>

#include "Model/GameEvent.h"
#include "Model/MemoryFactory.h"

namespace {
// Marker, command and the room name's length.
constexpr size_t kHeaderBytes = 12;

// Empties the pipe into a vector; the pipe has nothing left to read afterwards.
std::vector<unsigned char> drain(MyMemory& memory) {
    std::vector<unsigned char> bytes(static_cast<size_t>(memory.available()));
    if (!bytes.empty()) memory.read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

std::shared_ptr<MyMemory> fill(const unsigned char* data, size_t size) {
    auto memory = MemoryFactory::createMemory();
    if (size > 0) memory->write(data, static_cast<int>(size));
    return memory;
}
}  // namespace

// The room goes out as its length and then its bytes, so a room of 3 characters puts the event
// frame at offset 12 + 3 = 15. Without an event the message ends there.
std::vector<unsigned char> RelayMessage::encode(int command, const std::string& room,
                                                const std::shared_ptr<GameEvent>& event) {
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << kMarker << command << room;
    if (event) out << event;
    return drain(*memory);
}

// Carries no room length, so parse cannot read it; parseControl does.
std::vector<unsigned char> RelayMessage::control(int command) {
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << kMarker << command;
    return drain(*memory);
}

std::vector<unsigned char> RelayMessage::frame(const std::shared_ptr<GameEvent>& event) {
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << event;
    return drain(*memory);
}

bool RelayMessage::parse(const unsigned char* data, size_t size, Parsed& message, std::string& error) {
    // At most the 12 header bytes are copied, however long the message is.
    auto header = fill(data, std::min(size, kHeaderBytes));
    InputStream in(header);
    int marker = 0;
    int roomBytes = 0;
    try {
        in >> marker >> message.command >> roomBytes;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (marker != kMarker) {
        error = "no relay marker";
        return false;
    }
    // The negative test must come before the cast, which would turn -1 into a huge size. The
    // subtraction needs at least 12 bytes, so this has to stay after the header read.
    if (roomBytes < 0 || static_cast<size_t>(roomBytes) > size - kHeaderBytes) {
        error = "room name longer than the message";
        return false;
    }
    message.room.assign(reinterpret_cast<const char*>(data) + kHeaderBytes, static_cast<size_t>(roomBytes));
    message.frameOffset = kHeaderBytes + static_cast<size_t>(roomBytes);
    return true;
}

// command may be overwritten even when the result is false, so use it only after true. Bytes after
// the command are ignored.
bool RelayMessage::parseControl(const std::vector<unsigned char>& bytes, int& command) {
    auto memory = fill(bytes.data(), bytes.size());
    InputStream in(memory);
    int marker = 0;
    try {
        in >> marker >> command;
    } catch (const std::exception&) {
        return false;
    }
    return marker == kMarker;
}

std::shared_ptr<GameEvent> RelayMessage::decodeEvent(const unsigned char* data, size_t size,
                                                     std::string& error) {
    auto memory = fill(data, size);
    InputStream in(memory);
    std::shared_ptr<GameEvent> event;
    try {
        in >> event;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // A null event without an exception means the id matched no class, so the reason is supplied
    // here. On success error is left as it was.
    if (!event) error = "unknown event id";
    return event;
}
