#include "Model/MyMemoryStream.h"

std::shared_ptr<MyMemoryStream::MemoryCache> MyMemoryStream::MemoryCache::createInstance() {
    return std::shared_ptr<MemoryCache>(new MemoryCache());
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
