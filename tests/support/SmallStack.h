#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>

// Runs work on a thread of its own with a stack of the given size, so a test
// shows that a reader's recursion is bounded: unbounded recursion on hostile
// input crashes there. An exception thrown by work is rethrown here.
inline void runOnSmallStack(const std::function<void()>& work, size_t stackBytes = 256 * 1024) {
    struct Job {
        const std::function<void()>* work;
        std::exception_ptr error;
    } job{&work, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        auto* job = static_cast<Job*>(argument);
        try {
            (*job->work)();
        } catch (...) {
            job->error = std::current_exception();
        }
        return nullptr;
    };
    if (pthread_create(&thread, &attributes, run, &job) != 0) std::terminate();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    if (job.error) std::rethrow_exception(job.error);
}
