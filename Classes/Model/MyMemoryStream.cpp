#include "Model/MyMemoryStream.h"

#include <vector>

namespace {
// Every transport hop fills a fresh pipe, so drained blocks are kept for the
// next pipe of the same thread rather than freed and allocated again.
constexpr size_t kKeptBlocks = 16;

// Trivially destructible, so it can still be read while other thread-local
// objects are destroyed after the pool.
thread_local bool t_poolGone = false;

struct BlockPool {
    std::vector<MyMemoryStream::MemoryCache*> blocks;
    ~BlockPool() {
        t_poolGone = true;
        for (auto* block : blocks) delete block;
    }
};

thread_local BlockPool t_pool;
}  // namespace

std::shared_ptr<MyMemoryStream::MemoryCache> MyMemoryStream::MemoryCache::createInstance() {
    MemoryCache* block = nullptr;
    if (t_poolGone || t_pool.blocks.empty()) {
        block = new MemoryCache();
    } else {
        block = t_pool.blocks.back();
        t_pool.blocks.pop_back();
        block->m_readPos = 0;
        block->m_writePos = 0;
    }
    return std::shared_ptr<MemoryCache>(block, [](MemoryCache* drained) {
        // A pipe that outlives its thread's pool frees its blocks.
        if (!t_poolGone && t_pool.blocks.size() < kKeptBlocks) {
            t_pool.blocks.push_back(drained);
        } else {
            delete drained;
        }
    });
}

std::shared_ptr<MyMemoryStream> MyMemoryStream::createInstance() {
    return std::shared_ptr<MyMemoryStream>(new MyMemoryStream());
}

int MyMemoryStream::write(const void* data, int length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    int taken = 0;
    while (taken < length) {
        if (m_blocks.empty() || m_blocks.back()->getUseableBufferSize() < 1) {
            m_blocks.push_back(MemoryCache::createInstance());
        }
        int count = m_blocks.back()->write(bytes + taken, length - taken);
        if (count <= 0) return taken == 0 ? -1 : taken;
        taken += count;
        m_available += count;
    }
    return taken;
}

int MyMemoryStream::read(void* buffer, int length) {
    if (length <= 0) return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    int moved = 0;
    while (moved < length && !m_blocks.empty()) {
        const auto& head = m_blocks.front();
        int count = head->read(bytes + moved, length - moved);
        if (count <= 0) break;
        m_available -= count;
        moved += count;
        // A drained block goes, also a tail that is not full: the next write
        // starts a new one.
        if (head->available() <= 0) m_blocks.pop_front();
    }
    return moved == 0 ? -1 : moved;
}
