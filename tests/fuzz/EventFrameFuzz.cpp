// Decodes arbitrary bytes as one event frame, as a transport does with a
// packet from another device, and encodes what it got back again.
#include <cstddef>
#include <cstdint>

#include "Model/GameEvent.h"
#include "Model/IOException.h"
#include "Model/MemoryFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto memory = MemoryFactory::createMemory();
    if (size > 0) memory->write(data, static_cast<int>(size));
    InputStream in(memory);
    std::shared_ptr<GameEvent> event;
    try {
        in >> event;
    } catch (const IOException&) {
        return 0;
    }
    if (event) MemoryFactory::copyEvent(event);
    return 0;
}
