/*
 * Turns game events into byte vectors and back, so tests can compare what goes over the wire with
 * frames spelled out by hand. Writing runs through an OutputStream into a memory pipe that is then
 * drained; reading fills such a pipe and runs an InputStream over it. The remaining helpers build
 * expected frames piece by piece, low byte first, and print bytes for messages.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Model/GameEvent.h"
#include "Model/InputStream.h"
#include "Model/MemoryFactory.h"
#include "Model/OutputStream.h"

// Byte helpers for wire-format tests.
namespace bytes {

using Bytes = std::vector<unsigned char>;

// Takes as many bytes as the pipe reports available. The size check keeps an empty vector's
// data(), which may be null, from being passed on.
inline Bytes drain(const std::shared_ptr<MyMemory>& memory) {
    Bytes out(memory->available());
    if (!out.empty()) memory->read(out.data(), static_cast<int>(out.size()));
    return out;
}

// What a writer puts on the wire.
inline Bytes written(const std::function<void(OutputStream&)>& write) {
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    write(out);
    return drain(memory);
}

inline Bytes frameOf(const std::shared_ptr<GameEvent>& event) {
    return written([&](OutputStream& out) { out << event; });
}

// A pipe holding the given bytes, to read from.
inline std::shared_ptr<MyMemory> pipeOf(const Bytes& data) {
    auto memory = MemoryFactory::createMemory();
    if (!data.empty()) memory->write(data.data(), static_cast<int>(data.size()));
    return memory;
}

// The event starts out null and is returned as the stream leaves it. Bytes remaining in the pipe
// after the event are not checked here.
inline std::shared_ptr<GameEvent> decode(const Bytes& frame) {
    auto memory = pipeOf(frame);
    InputStream in(memory);
    std::shared_ptr<GameEvent> event;
    in >> event;
    return event;
}

// Little-endian int and concatenation, for spelling frames out.
inline Bytes le(int value) {
    // Shifting is done on the unsigned value, so negatives come out as two's complement: 258 gives
    // 02 01 00 00 and -2 gives FE FF FF FF.
    auto v = static_cast<unsigned int>(value);
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

inline Bytes id16(unsigned short id) {
    return {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8)};
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Adds no count in front; a frame that needs one has to list it as a value.
inline Bytes ints(std::initializer_list<int> values) {
    Bytes out;
    for (int value : values) {
        auto b = le(value);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The length prefix counts bytes, not characters, and no terminator follows: "ab" gives 02 00 00
// 00 61 62.
inline Bytes text(const std::string& value) {
    return cat({le(static_cast<int>(value.size())), Bytes(value.begin(), value.end())});
}

// The high half of each byte comes first, with spaces only between bytes: 10 and 255 give "0A FF".
inline std::string hex(const Bytes& data) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char byte : data) {
        if (!out.empty()) out += ' ';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace bytes
