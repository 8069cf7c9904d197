#include "Model/MemoryFactory.h"

#include <algorithm>

#include "Model/GameEvent.h"
#include "Model/HopPipe.h"

std::shared_ptr<MyMemory> MemoryFactory::createMemory() {
    return std::make_shared<MyMemory>(MyMemoryStream::createInstance());
}

namespace {
std::shared_ptr<GameEvent> copyThrough(const std::shared_ptr<IO>& pipe,
                                       const std::shared_ptr<GameEvent>& event) {
    OutputStream out(pipe);
    InputStream in(pipe);
    out << event;
    std::shared_ptr<GameEvent> copy;
    in >> copy;
    return copy;
}
}  // namespace

std::shared_ptr<GameEvent> MemoryFactory::copyEvent(const std::shared_ptr<GameEvent>& event) {
    if (!event) return nullptr;
    // One pipe per thread serves the hops one after the other. It outlives
    // every hop's streams, so they hold it without counting references.
    thread_local HopPipe t_pipe;
    thread_local std::shared_ptr<IO> t_io(std::shared_ptr<IO>(), &t_pipe);
    thread_local bool t_inUse = false;
    if (t_inUse) return copyThrough(createMemory(), event);
    struct Use {
        Use() { t_inUse = true; }
        // Left empty for the next hop, also after a reader that took less
        // than its writer gave, or threw.
        ~Use() {
            t_pipe.reset();
            t_inUse = false;
        }
    } use;
    return copyThrough(t_io, event);
}

OutputStream& operator<<(OutputStream& out, InputStream& in) {
    unsigned char buffer[1024];
    for (int left = in.available(); left > 0; left = in.available()) {
        int chunk = in.read(buffer, std::min(left, 1024));
        if (chunk <= 0) throw IOException("stream copy read error");
        for (int written = 0; written < chunk;) {
            int count = out.write(buffer + written, chunk - written);
            if (count <= 0) throw IOException("stream copy write error");
            written += count;
        }
    }
    return out;
}
