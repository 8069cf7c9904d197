#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work that other threads hand to the main thread. Any thread may post; the
// director drains the queue once per frame, before the tickables, so
// completions (texture loads, web answers) always arrive inside the frame
// loop and never inside the call that started them.
class MainThreadQueue {
public:
    static MainThreadQueue* getInstance();

    void post(std::function<void()> work);
    // Runs what was posted before the call; work posted while draining waits
    // for the next frame.
    void drain();
    size_t pending() const;

    // Tests: drops pending work.
    void reset();

private:
    MainThreadQueue() = default;
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_work;
};

}  // namespace engine
