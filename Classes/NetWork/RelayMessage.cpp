#include "NetWork/RelayMessage.h"

#include <exception>

#include "Model/GameEvent.h"
#include "Model/MemoryFactory.h"

namespace {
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

std::vector<unsigned char> RelayMessage::encode(int command, const std::string& room,
                                                const std::shared_ptr<GameEvent>& event) {
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << kMarker << command << room;
    if (event) out << event;
    return drain(*memory);
}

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

bool RelayMessage::parse(const std::vector<unsigned char>& bytes, Parsed& message, std::string& error) {
    auto memory = fill(bytes.data(), bytes.size());
    InputStream in(memory);
    try {
        int marker = 0;
        in >> marker >> message.command >> message.room;
        if (marker != kMarker) {
            error = "no relay marker";
            return false;
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    message.frameOffset = bytes.size() - static_cast<size_t>(in.available());
    return true;
}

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
    if (!event) error = "unknown event id";
    return event;
}
