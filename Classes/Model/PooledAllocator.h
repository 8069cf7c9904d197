#pragma once

#include <cstddef>
#include <new>

// Allocator for objects made and dropped by the thousand per battle (the
// events of every hop): single objects of one type come from a free list
// kept per thread, so after the first battle they cost no heap call. A free
// list keeps at most what its thread once held at the same time, so resident
// memory stays at the peak; it is handed back when the thread ends. Memory
// freed on another thread joins that thread's list.
template <class T>
class PooledAllocator {
public:
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n != 1 || !t_head) return static_cast<T*>(::operator new(n * sizeof(Slot)));
        Slot* slot = t_head;
        t_head = slot->next;
        return reinterpret_cast<T*>(slot);
    }

    void deallocate(T* p, std::size_t n) {
        if (n != 1 || (!t_open && !open())) {
            ::operator delete(p);
            return;
        }
        Slot* slot = reinterpret_cast<Slot*>(p);
        slot->next = t_head;
        t_head = slot;
    }

    template <class U>
    bool operator==(const PooledAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const PooledAllocator<U>&) const {
        return false;
    }

private:
    union Slot {
        Slot* next;
        alignas(T) unsigned char object[sizeof(T)];
    };

    // The list and its state are plain thread-locals, usable until the
    // thread's storage goes: objects dropped while the thread's other
    // thread-locals are destroyed, after the list was handed back, go straight
    // to the heap. The closer is made when the first slot is kept, so that
    // every later free tests one plain flag, with no guard of a thread-local
    // object.
    struct Closer {
        Closer() { t_open = true; }
        ~Closer() {
            t_open = false;
            t_closed = true;
            while (t_head) {
                Slot* next = t_head->next;
                ::operator delete(t_head);
                t_head = next;
            }
        }
    };

    [[gnu::noinline]] static bool open() {
        if (t_closed) return false;
        thread_local Closer closer;
        return t_open;
    }

    static thread_local inline Slot* t_head = nullptr;
    static thread_local inline bool t_open = false;
    static thread_local inline bool t_closed = false;
};
