#pragma once

#include <memory>
#include <string>

class InputStream;
class OutputStream;

// A data object carried inside events, made on the receiving side from its
// registered name (see SerializableObjFactory).
class SerializableObj {
public:
    virtual ~SerializableObj() = default;
    virtual std::string getName() const = 0;
    virtual std::shared_ptr<SerializableObj> create() const = 0;
    virtual void writeTo(OutputStream& out) const = 0;
    virtual void readFrom(InputStream& in) = 0;
};
