#pragma once

#include <memory>

#include "Model/InputStream.h"
#include "Model/MemoryFactory.h"
#include "Model/OutputStream.h"

// Writes an object by its registered name and reads it back as a new object,
// as every transport hop does.
template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object) {
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << object;
    InputStream in(memory);
    std::shared_ptr<T> copy;
    in >> copy;
    return copy;
}
