#pragma once

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "Model/IO.h"

// The pipe of a transport hop's copy: an event is written whole and then
// read back whole, so its bytes are kept in one piece that is lent whole to
// the reader, with no block to make or drop per hop. The room grows when an
// event does not fit and is kept for the next hop, up to kKeptRoom.
class HopPipe final : public IO {
public:
    bool isInvalid() const override { return false; }
    int available() const override { return m_write - m_read; }

    int read(void* buffer, int length) override {
        if (length <= 0) return 0;
        int count = std::min(length, available());
        if (count <= 0) return -1;
        std::memcpy(buffer, m_bytes.get() + m_read, count);
        m_read += count;
        return count;
    }
    int write(const void* data, int length) override {
        if (length <= 0) return 0;
        if (!makeRoom(length)) return -1;
        std::memcpy(m_bytes.get() + m_write, data, length);
        m_write += length;
        return length;
    }

    bool lendsBytes() const override { return true; }
    bool lendsRoom() const override { return true; }
    const unsigned char* borrow(int& length) override {
        length = available();
        return m_bytes.get() + m_read;
    }
    void release(int count) override { m_read += count; }
    unsigned char* borrowRoom(int& length) override {
        makeRoom(kMinRoom);
        length = m_size - m_write;
        return m_bytes.get() + m_write;
    }
    void commit(int count) override { m_write += count; }

    // Empty again for the next hop, also when the reader left bytes unread.
    void reset() {
        m_read = m_write = 0;
        if (m_size > kKeptRoom) {
            m_bytes.reset();
            m_size = 0;
        }
    }

private:
    // A stream borrows room only when its piece cannot hold the next scalar,
    // so each borrow hands out at least this much.
    static constexpr int kMinRoom = 256;
    static constexpr int kFirstRoom = 4096;
    // A rare large event (a long relay string) does not keep its room.
    static constexpr int kKeptRoom = 64 * 1024;

    // False when the pipe cannot grow to hold length more bytes.
    bool makeRoom(int length) {
        if (m_size - m_write >= length) return true;
        long long needed = static_cast<long long>(m_write) + length;
        if (needed > std::numeric_limits<int>::max()) return false;
        long long size = std::max(m_size, kFirstRoom);
        while (size < needed) size *= 2;
        size = std::min<long long>(size, std::numeric_limits<int>::max());
        auto bytes = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        if (m_write > 0) std::memcpy(bytes.get(), m_bytes.get(), m_write);
        m_bytes = std::move(bytes);
        m_size = static_cast<int>(size);
        return true;
    }

    std::unique_ptr<unsigned char[]> m_bytes;
    int m_size = 0;
    int m_read = 0;
    int m_write = 0;
};
