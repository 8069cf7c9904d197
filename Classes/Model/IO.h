#pragma once

// Byte source and sink under every stream. read and write return the bytes
// moved, -1 when none could be moved, 0 when asked for 0 bytes.
class Input {
public:
    virtual ~Input() = default;
    virtual bool isInvalid() const = 0;
    virtual int available() const = 0;
    virtual int read(void* buffer, int length) = 0;
};

class Output {
public:
    virtual ~Output() = default;
    virtual bool isInvalid() const = 0;
    virtual int write(const void* data, int length) = 0;
};

class IO : public Input, public Output {
public:
    bool isInvalid() const override = 0;
};
