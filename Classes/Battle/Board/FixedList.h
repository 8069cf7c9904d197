#pragma once

#include <cassert>
#include <cstddef>

// A list of at most N values held inline: board work is bounded by the 6x6
// board, so its hot paths need no heap.
template <typename T, int N>
class FixedList {
public:
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    bool full() const { return m_size == N; }
    // The next free slot, as left by its last use; the caller must check full().
    T& grow() {
        assert(m_size < N);
        return m_items[m_size++];
    }
    void push_back(const T& value) { grow() = value; }
    T& operator[](int i) { return m_items[i]; }
    const T& operator[](int i) const { return m_items[i]; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_size; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }

private:
    T m_items[N];
    int m_size = 0;
};
