#pragma once

#include <cstring>

// The piece of bytes a source or sink lends a stream (Input::borrow,
// Output::borrowRoom): where it starts, how far the stream has got and where
// it ends, with the count of event and object frames the stream is in, since
// only inside a frame does the stream keep the piece from one field to the
// next.
template <class Byte>
class LentSpan {
public:
    bool holds(int length) const { return m_end - m_next >= length; }
    Byte* advance(int length) {
        Byte* at = m_next;
        m_next += length;
        return at;
    }
    // Bytes the stream has read or written in the piece.
    int used() const { return static_cast<int>(m_next - m_start); }
    void lend(Byte* start, int length) {
        m_start = m_next = start;
        m_end = start ? start + length : nullptr;
    }
    void drop() { m_start = m_next = m_end = nullptr; }

    bool inFrame() const { return m_frames > 0; }
    void enterFrame() { ++m_frames; }
    // True when the outermost frame ended.
    bool leaveFrame() { return --m_frames == 0; }

private:
    Byte* m_start = nullptr;
    Byte* m_next = nullptr;
    Byte* m_end = nullptr;
    int m_frames = 0;
};

// One event or object frame of a stream: the stream settles with its source
// or sink when the outermost frame ends, also when it throws.
template <class Stream>
class StreamFrame {
public:
    explicit StreamFrame(Stream& stream) : m_stream(stream) { m_stream.enterFrame(); }
    ~StreamFrame() { m_stream.leaveFrame(); }
    StreamFrame(const StreamFrame&) = delete;
    StreamFrame& operator=(const StreamFrame&) = delete;

private:
    Stream& m_stream;
};
