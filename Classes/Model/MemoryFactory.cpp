#include "Model/MemoryFactory.h"

#include <algorithm>

#include "Model/GameEvent.h"
#include "Model/HopPipe.h"

std::shared_ptr<MyMemory> MemoryFactory::createMemory() {
    return std::make_shared<MyMemory>(MyMemoryStream::createInstance());
}

namespace {
std::shared_ptr<GameEvent> copyThrough(OutputStream& out, InputStream& in,
                                       const std::shared_ptr<GameEvent>& event) {
    out << event;
    std::shared_ptr<GameEvent> copy;
    in >> copy;
    return copy;
}

// One pipe per thread serves the hops one after the other, with its two
// streams made once: they hold the pipe without counting references, and
// every copy leaves them settled, as its outermost frame ends also when a
// writer or reader throws.
struct Hop {
    HopPipe pipe;
    OutputStream out{std::shared_ptr<IO>(std::shared_ptr<IO>(), &pipe)};
    InputStream in{std::shared_ptr<IO>(std::shared_ptr<IO>(), &pipe)};
    bool inUse = false;
};
}  // namespace

std::shared_ptr<GameEvent> MemoryFactory::copyEvent(const std::shared_ptr<GameEvent>& event) {
    if (!event) return nullptr;
    thread_local Hop t_hop;
    if (t_hop.inUse) {
        auto pipe = createMemory();
        OutputStream out(pipe);
        InputStream in(pipe);
        return copyThrough(out, in, event);
    }
    struct Use {
        Use() { t_hop.inUse = true; }
        // Left empty for the next hop, also after a reader that took less
        // than its writer gave, or threw.
        ~Use() {
            t_hop.pipe.reset();
            t_hop.inUse = false;
        }
    } use;
    return copyThrough(t_hop.out, t_hop.in, event);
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
