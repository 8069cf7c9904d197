/*
 * Stores bytes in a fixed array between two positions that only move forward here: writing
 * advances one, reading the other, and the gap between them is what is available. Callers either
 * copy through read and write or work directly in the array, pairing borrow with release and
 * borrowRoom with commit.
 */
#pragma once

#include <cstring>

#include "Model/IO.h"

// A fixed block of the memory pipe. It is never rewound: once written full it
// takes no more, once read to its write position it gives no more.
template <int Size>
class MemoryBlock : public IO {
public:
    bool isInvalid() const override { return false; }
    int available() const override { return m_writePos - m_readPos; }

    // May take less than asked: with 4090 of 4096 bytes written, a write of 10 stores 6 and
    // returns 6, and the next returns -1. A zero length returns 0 even when full.
    int write(const void* data, int length) override {
        int room = Size - m_writePos;
        int count = length;
        if (room < length) {
            if (room <= 0) return -1;
            count = room;
        }
        if (count <= 0) return 0;
        std::memcpy(m_bytes + m_writePos, data, count);
        m_writePos += count;
        return count;
    }

    int read(void* buffer, int length) override {
        int unread = m_writePos - m_readPos;
        int count = length;
        if (unread < length) {
            if (unread < 1) return -1;
            count = unread;
        }
        if (count <= 0) return 0;
        std::memcpy(buffer, m_bytes + m_readPos, count);
        m_readPos += count;
        return count;
    }

    bool lendsBytes() const override { return true; }
    bool lendsRoom() const override { return true; }
    const unsigned char* borrow(int& length) override {
        length = m_writePos - m_readPos;
        return m_bytes + m_readPos;
    }
    // Nothing is checked here: count must not exceed the length borrow reported, or the read
    // position would pass the write position.
    void release(int count) override { m_readPos += count; }
    unsigned char* borrowRoom(int& length) override {
        length = Size - m_writePos;
        return m_bytes + m_writePos;
    }
    void commit(int count) override { m_writePos += count; }

protected:
    int m_readPos = 0;
    int m_writePos = 0;
    unsigned char m_bytes[Size];
};
