/*
 * Streams a board as 72 ints and compares boards; writeTo and readFrom forward to the stream
 * operators, whose loops must visit the cells in the same order.
 */
#include "Model/Board/CBBInit.h"

#include <cstring>

#include "Model/InputStream.h"
#include "Model/OutputStream.h"

void CBBInit::writeTo(OutputStream& out) const {
    out << *this;
}

void CBBInit::readFrom(InputStream& in) {
    in >> *this;
}

bool CBBInit::operator==(const CBBInit& other) const {
    // The arrays are plain ints without padding, so equal bytes mean equal cells.
    return std::memcmp(m_TID, other.m_TID, sizeof m_TID) == 0 &&
           std::memcmp(m_OID, other.m_OID, sizeof m_OID) == 0;
}

// Row by row, and per cell its type then its object id.
OutputStream& operator<<(OutputStream& out, const CBBInit& board) {
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) out << board.m_TID[y][x] << board.m_OID[y][x];
    }
    return out;
}

InputStream& operator>>(InputStream& in, CBBInit& board) {
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) in >> board.m_TID[y][x] >> board.m_OID[y][x];
    }
    return in;
}
