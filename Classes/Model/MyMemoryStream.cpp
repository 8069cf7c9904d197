#include "Model/MyMemoryStream.h"

#include <vector>

namespace {
// Pipes are filled and drained one after another (every hop, every relay
// message), so blocks are kept for the next pipe of the same thread rather
// than freed and allocated again. A kept block is free again once no pipe
// holds it.
constexpr size_t kKeptBlocks = 16;

// Trivially destructible, so it can still be read while other thread-local
// objects are destroyed after the pool.
thread_local bool t_poolGone = false;

struct BlockPool {
    std::vector<std::shared_ptr<MyMemoryStream::MemoryCache>> blocks;
    ~BlockPool() { t_poolGone = true; }
};

thread_local BlockPool t_pool;
}  // namespace

std::shared_ptr<MyMemoryStream::MemoryCache> MyMemoryStream::MemoryCache::createInstance() {
    if (t_poolGone) return std::make_shared<MemoryCache>(Token());
    for (auto& kept : t_pool.blocks) {
        // Held by the pool alone: the pipe that had it has let it go.
        if (kept.use_count() == 1) {
            kept->rewind();
            return kept;
        }
    }
    auto block = std::make_shared<MemoryCache>(Token());
    if (t_pool.blocks.size() < kKeptBlocks) t_pool.blocks.push_back(block);
    return block;
}

std::shared_ptr<MyMemoryStream> MyMemoryStream::createInstance() {
    return std::make_shared<MyMemoryStream>(Token());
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
        int count = m_blocks.front()->read(bytes + moved, length - moved);
        if (count <= 0) break;
        m_available -= count;
        moved += count;
        dropDrainedHead();
    }
    return moved == 0 ? -1 : moved;
}

const unsigned char* MyMemoryStream::borrow(int& length) {
    if (m_blocks.empty()) {
        length = 0;
        return nullptr;
    }
    return m_blocks.front()->borrow(length);
}

void MyMemoryStream::release(int count) {
    if (count <= 0 || m_blocks.empty()) return;
    m_blocks.front()->release(count);
    m_available -= count;
    dropDrainedHead();
}

unsigned char* MyMemoryStream::borrowRoom(int& length) {
    if (m_blocks.empty() || m_blocks.back()->getUseableBufferSize() < 1) {
        m_blocks.push_back(MemoryCache::createInstance());
    }
    return m_blocks.back()->borrowRoom(length);
}

void MyMemoryStream::commit(int count) {
    if (count <= 0 || m_blocks.empty()) return;
    m_blocks.back()->commit(count);
    m_available += count;
}

void MyMemoryStream::dropDrainedHead() {
    // A drained block goes, also a tail that is not full: the next write
    // starts a new one.
    if (m_blocks.front()->available() <= 0) m_blocks.erase(m_blocks.begin());
}
