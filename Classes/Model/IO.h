#pragma once

// Byte source and sink under every stream. read and write return the bytes
// moved, -1 when none could be moved, 0 when asked for 0 bytes.
//
// A source or sink may also lend its bytes in place, so that a stream
// decodes or encodes a whole frame without a call per field: borrow gives
// the next readable bytes as one piece and release moves past the first
// count of them; borrowRoom gives writable room as one piece and commit
// makes the first count of its bytes written. Those that lend nothing say so
// (lendsBytes), and the streams then go through read and write.
class Input {
public:
    virtual ~Input() = default;
    virtual bool isInvalid() const = 0;
    virtual int available() const = 0;
    virtual int read(void* buffer, int length) = 0;
    virtual bool lendsBytes() const { return false; }
    virtual const unsigned char* borrow(int& length) {
        length = 0;
        return nullptr;
    }
    virtual void release(int) {}
};

class Output {
public:
    virtual ~Output() = default;
    virtual bool isInvalid() const = 0;
    virtual int write(const void* data, int length) = 0;
    virtual bool lendsRoom() const { return false; }
    virtual unsigned char* borrowRoom(int& length) {
        length = 0;
        return nullptr;
    }
    virtual void commit(int) {}
};

class IO : public Input, public Output {
public:
    bool isInvalid() const override = 0;
};
