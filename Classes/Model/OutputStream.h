#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Model/IO.h"
#include "Model/SerializableObj.h"

class GameEvent;

// Writing side of the wire format: little-endian 4-byte ints, 1-byte bools,
// 2-byte event ids; strings, objects and containers as the free operators
// below write them.
class OutputStream {
public:
    explicit OutputStream(std::shared_ptr<Output> output) : m_output(std::move(output)) {}

    OutputStream& operator<<(int value);
    OutputStream& operator<<(bool value);
    void writeEventId(unsigned short id);
    // Raw bytes; returns what the sink took.
    int write(const void* data, int length) { return m_output->write(data, length); }

private:
    std::shared_ptr<Output> m_output;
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
template <class V>
OutputStream& operator<<(OutputStream& out, const std::map<int, V>& map) {
    out << static_cast<int>(map.size());
    for (const auto& [key, value] : map) {
        out << key;
        out << value;
    }
    return out;
}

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
