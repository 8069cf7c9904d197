#pragma once

#include <list>
#include <memory>

#include "Model/IO.h"
#include "Model/MemoryBlock.h"

// First-in first-out byte pipe of 4096-byte blocks: a write never moves bytes
// already written, and each block is freed as soon as it is drained.
class MyMemoryStream : public IO {
public:
    class Cache : public IO {
    public:
        virtual int getUseableBufferSize() const = 0;
    };

    class MemoryCache : public MemoryBlock<4096>, public Cache {
    public:
        static std::shared_ptr<MemoryCache> createInstance();

        bool isInvalid() const override { return false; }
        int available() const override { return MemoryBlock<4096>::available(); }
        int read(void* buffer, int length) override { return MemoryBlock<4096>::read(buffer, length); }
        int write(const void* data, int length) override { return MemoryBlock<4096>::write(data, length); }
        int getUseableBufferSize() const override { return 4096 - m_writePos; }

    private:
        MemoryCache() = default;
    };

    static std::shared_ptr<MyMemoryStream> createInstance();

    bool isInvalid() const override { return false; }
    int available() const override { return m_available; }
    int read(void* buffer, int length) override;
    int write(const void* data, int length) override;

    // Number of blocks held; the pipe's growth and release are part of its contract.
    int blockCount() const { return static_cast<int>(m_blocks.size()); }

private:
    MyMemoryStream() = default;

    std::list<std::shared_ptr<Cache>> m_blocks;
    int m_available = 0;
};
