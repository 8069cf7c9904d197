// Decodes arbitrary bytes as one event frame, as a transport does with a
// packet from another device, and encodes what it got back again. Each input
// runs on a small stack, so unbounded recursion shows as a crash.
#include <cstddef>
#include <cstdint>

#include "Model/GameEvent.h"
#include "Model/IOException.h"
#include "Model/MemoryFactory.h"
#include "SmallStack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runOnSmallStack([&] {
        auto memory = MemoryFactory::createMemory();
        if (size > 0) memory->write(data, static_cast<int>(size));
        InputStream in(memory);
        std::shared_ptr<GameEvent> event;
        try {
            in >> event;
        } catch (const IOException&) {
            return;
        }
        if (event) MemoryFactory::copyEvent(event);
    });
    return 0;
}
