#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "Model/ColourValues.h"
#include "Model/GameEvent.h"

// The event a transport hop's decode would make of an event's bytes, made
// straight from its travelling fields where they are all values that the
// wire gives back as they were: ints, colour values (written in key order,
// so read back unchanged), and texts (cut at their first zero byte, as the
// reader does). Any other field (objects, nested events, board records)
// makes the class go through the bytes.
namespace fieldCopy {

template <class T>
inline constexpr bool isValue =
    std::is_same_v<T, int> || std::is_same_v<T, std::string> || std::is_same_v<T, ColourValues>;

template <class Tuple, std::size_t... Is>
constexpr bool allValues(std::index_sequence<Is...>) {
    return (true && ... &&
            isValue<std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<Is, Tuple>>>>);
}

// A longer text goes through the bytes, whose writer and reader bound it.
inline constexpr std::size_t kMaxCopiedText = 64 * 1024;

inline bool copiesWhole(const std::string& text) {
    return text.size() <= kMaxCopiedText;
}
template <class T>
bool copiesWhole(const T&) {
    return true;
}

// Appended to the emptied target, the short path (no general replace).
inline void assign(std::string& to, const std::string& from) {
    to.clear();
    to.append(from.data(), strnlen(from.data(), from.size()));
}
template <class T>
void assign(T& to, const T& from) {
    to = from;
}

template <class To, class From, std::size_t... Is>
void assignAll(const To& to, const From& from, std::index_sequence<Is...>) {
    (assign(std::get<Is>(to), std::get<Is>(from)), ...);
}

// fields gives the tuple of references to an event's travelling fields, in
// wire order; none when the event is of a class derived from Event, whose
// own reader and writer may differ.
template <class Event, class Fields>
std::shared_ptr<GameEvent> copy(const Event& source, Fields fields) {
    using Tuple = decltype(fields(source));
    constexpr auto indices = std::make_index_sequence<std::tuple_size_v<Tuple>>();
    if constexpr (!allValues<Tuple>(indices)) {
        return nullptr;
    } else {
        if (typeid(source) != typeid(Event)) return nullptr;
        auto from = fields(source);
        if (!std::apply([](const auto&... field) { return (true && ... && copiesWhole(field)); }, from))
            return nullptr;
        auto made = Event::create();
        assignAll(fields(*made), from, indices);
        return made;
    }
}

}  // namespace fieldCopy
