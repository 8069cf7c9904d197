/*
 * Collects work under a mutex and runs it, in posting order, on the thread that calls drain.
 */
#include "platform/director/MainThreadQueue.h"

namespace engine {

MainThreadQueue* MainThreadQueue::getInstance() {
    static MainThreadQueue s_instance;
    return &s_instance;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The batch is taken under the lock but run without it, so an item can post more work
        // without deadlocking.
        work.swap(m_work);
    }
    for (auto& item : work) item();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_work.size();
}

void MainThreadQueue::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.clear();
}

}  // namespace engine
