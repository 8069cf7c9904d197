#pragma once

#include <boost/container/small_vector.hpp>
#include <memory>

#include "Model/IO.h"
#include "Model/MemoryBlock.h"

// First-in first-out byte pipe of 4096-byte blocks: a write never moves bytes
// already written, and each block is given up as soon as it is drained.
class MyMemoryStream : public IO {
    struct Token {
        explicit Token() = default;
    };

public:
    class Cache : public IO {
    public:
        virtual int getUseableBufferSize() const = 0;
    };

    class MemoryCache : public MemoryBlock<4096>, public Cache {
    public:
        static std::shared_ptr<MemoryCache> createInstance();
        explicit MemoryCache(Token) {}

        bool isInvalid() const override { return false; }
        int available() const override { return MemoryBlock<4096>::available(); }
        int read(void* buffer, int length) override { return MemoryBlock<4096>::read(buffer, length); }
        int write(const void* data, int length) override { return MemoryBlock<4096>::write(data, length); }
        const unsigned char* borrow(int& length) override { return MemoryBlock<4096>::borrow(length); }
        void release(int count) override { MemoryBlock<4096>::release(count); }
        unsigned char* borrowRoom(int& length) override { return MemoryBlock<4096>::borrowRoom(length); }
        void commit(int count) override { MemoryBlock<4096>::commit(count); }
        int getUseableBufferSize() const override { return 4096 - m_writePos; }

        // A kept block, empty again for its next pipe.
        void rewind() {
            m_readPos = 0;
            m_writePos = 0;
        }
    };

    static std::shared_ptr<MyMemoryStream> createInstance();
    explicit MyMemoryStream(Token) {}

    bool isInvalid() const override { return false; }
    int available() const override { return m_available; }
    int read(void* buffer, int length) override;
    int write(const void* data, int length) override;
    bool lendsBytes() const override { return true; }
    bool lendsRoom() const override { return true; }
    // The unread part of the first block.
    const unsigned char* borrow(int& length) override;
    void release(int count) override;
    // The free part of the last block, a new one when it is full.
    unsigned char* borrowRoom(int& length) override;
    void commit(int count) override;

    // Number of blocks held; the pipe's growth and release are part of its contract.
    int blockCount() const { return static_cast<int>(m_blocks.size()); }

private:
    void dropDrainedHead();

    // A frame rarely spans more than two blocks, so they are held in place.
    boost::container::small_vector<std::shared_ptr<Cache>, 2> m_blocks;
    int m_available = 0;
};
