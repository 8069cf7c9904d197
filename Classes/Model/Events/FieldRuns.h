#pragma once

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

// The fields of an event body, written and read in their order. Neighbouring
// scalars (ints, bools, the header's event id) form a run that takes one
// bounds check and goes straight into or out of the stream's lent piece;
// where the piece does not hold the whole run, each field goes through its
// own stream operator, as any other field does. The bytes are the same
// either way.
namespace fieldRuns {

// The header's event id is the one unsigned short that travels. Inline, so
// that every file including this header shares one definition of each.
template <class T>
inline constexpr int scalarSize = 0;
template <>
inline constexpr int scalarSize<int> = 4;
template <>
inline constexpr int scalarSize<bool> = 1;
template <>
inline constexpr int scalarSize<unsigned short> = 2;

template <class Tuple, std::size_t I>
using FieldType = std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, Tuple>>>;

// One past the last field of the scalar run that starts at I.
template <class Tuple, std::size_t I>
constexpr std::size_t runEnd() {
    if constexpr (I < std::tuple_size_v<Tuple>) {
        if constexpr (scalarSize < FieldType < Tuple, I >>> 0) return runEnd<Tuple, I + 1>();
    }
    return I;
}

template <class Tuple, std::size_t... Is>
constexpr int runBytes(std::index_sequence<Is...>) {
    return (0 + ... + scalarSize<FieldType<Tuple, Is>>);
}

template <std::size_t Begin, std::size_t... Is>
constexpr std::index_sequence<(Begin + Is)...> shifted(std::index_sequence<Is...>) {
    return {};
}
template <std::size_t Begin, std::size_t End>
using Range = decltype(shifted<Begin>(std::make_index_sequence<End - Begin>()));

inline void put(unsigned char*& at, int value) {
    auto v = static_cast<unsigned int>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::memcpy(at, bytes, 4);
    at += 4;
}
inline void put(unsigned char*& at, bool value) {
    *at++ = value ? 1 : 0;
}
inline void put(unsigned char*& at, unsigned short id) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8)};
    std::memcpy(at, bytes, 2);
    at += 2;
}

inline void get(const unsigned char*& at, int& value) {
    value = static_cast<int>(static_cast<unsigned int>(at[0]) | static_cast<unsigned int>(at[1]) << 8 |
                             static_cast<unsigned int>(at[2]) << 16 | static_cast<unsigned int>(at[3]) << 24);
    at += 4;
}
inline void get(const unsigned char*& at, bool& value) {
    value = *at++ != 0;
}
inline void get(const unsigned char*& at, unsigned short& id) {
    id = static_cast<unsigned short>(at[0] | at[1] << 8);
    at += 2;
}

template <class T>
void writeOne(OutputStream& out, const T& field) {
    out << field;
}
inline void writeOne(OutputStream& out, unsigned short id) {
    out.writeEventId(id);
}

template <class T>
void readOne(InputStream& in, T& field) {
    in >> field;
}
inline void readOne(InputStream& in, unsigned short& id) {
    id = in.readEventId();
}

// Takes the values first, so no store into the piece makes a field load again.
template <class... Values>
void putAll(unsigned char* at, Values... values) {
    (put(at, values), ...);
}

template <class Tuple, std::size_t... Is>
void writeRun(OutputStream& out, const Tuple& fields, std::index_sequence<Is...> run) {
    if (unsigned char* at = out.writeInPlace(runBytes<Tuple>(run))) {
        putAll<FieldType<Tuple, Is>...>(at, std::get<Is>(fields)...);
    } else {
        (writeOne(out, std::get<Is>(fields)), ...);
    }
}

template <class Tuple, std::size_t... Is>
void readRun(InputStream& in, const Tuple& fields, std::index_sequence<Is...> run) {
    if (const unsigned char* at = in.readInPlace(runBytes<Tuple>(run))) {
        (get(at, std::get<Is>(fields)), ...);
    } else {
        (readOne(in, std::get<Is>(fields)), ...);
    }
}

template <std::size_t I, class Tuple>
void writeFrom(OutputStream& out, const Tuple& fields) {
    if constexpr (I < std::tuple_size_v<Tuple>) {
        constexpr std::size_t end = runEnd<Tuple, I>();
        if constexpr (end > I) {
            writeRun(out, fields, Range<I, end>());
            writeFrom<end>(out, fields);
        } else {
            writeOne(out, std::get<I>(fields));
            writeFrom<I + 1>(out, fields);
        }
    }
}

template <std::size_t I, class Tuple>
void readFrom(InputStream& in, const Tuple& fields) {
    if constexpr (I < std::tuple_size_v<Tuple>) {
        constexpr std::size_t end = runEnd<Tuple, I>();
        if constexpr (end > I) {
            readRun(in, fields, Range<I, end>());
            readFrom<end>(in, fields);
        } else {
            readOne(in, std::get<I>(fields));
            readFrom<I + 1>(in, fields);
        }
    }
}

}  // namespace fieldRuns

template <class... Fields>
void writeFields(OutputStream& out, const Fields&... fields) {
    fieldRuns::writeFrom<0>(out, std::forward_as_tuple(fields...));
}

template <class... Fields>
void readFields(InputStream& in, Fields&... fields) {
    fieldRuns::readFrom<0>(in, std::forward_as_tuple(fields...));
}
