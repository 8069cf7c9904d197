/*
 * Forwards each pipe operation to one shared MyMemoryStream, so copies of the handle read and
 * write the same bytes. Without a stream it reports itself invalid, has nothing available and
 * fails reads and writes with -1.
 */
#pragma once

#include <memory>

#include "Model/MyMemoryStream.h"

// The handle the transports hold over a shared memory pipe.
class MyMemory : public IO {
public:
    explicit MyMemory(std::shared_ptr<MyMemoryStream> stream) : m_stream(std::move(stream)) {}

    bool isInvalid() const override { return !m_stream; }
    int available() const override { return m_stream ? m_stream->available() : 0; }
    int read(void* buffer, int length) override { return m_stream ? m_stream->read(buffer, length) : -1; }
    int write(const void* data, int length) override { return m_stream ? m_stream->write(data, length) : -1; }
    // False without a stream, and callers must ask before borrowing: borrow, release, borrowRoom
    // and commit use the pointer unchecked.
    bool lendsBytes() const override { return m_stream != nullptr; }
    const unsigned char* borrow(int& length) override { return m_stream->borrow(length); }
    void release(int count) override { m_stream->release(count); }
    bool lendsRoom() const override { return m_stream != nullptr; }
    unsigned char* borrowRoom(int& length) override { return m_stream->borrowRoom(length); }
    void commit(int count) override { m_stream->commit(count); }

private:
    std::shared_ptr<MyMemoryStream> m_stream;
};
