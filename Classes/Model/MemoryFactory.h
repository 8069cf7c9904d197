#pragma once

#include <memory>

#include "Model/InputStream.h"
#include "Model/MyMemory.h"
#include "Model/OutputStream.h"

class GameEvent;

class MemoryFactory {
public:
    static std::shared_ptr<MyMemory> createMemory();

    // The copy every transport hop makes: the event written into a fresh pipe
    // and a new event decoded from it. Fields that do not travel arrive as 0.
    static std::shared_ptr<GameEvent> copyEvent(const std::shared_ptr<GameEvent>& event);
};

// Moves everything the input reports as available into the output, in chunks
// of at most 1024 bytes.
OutputStream& operator<<(OutputStream& out, InputStream& in);
