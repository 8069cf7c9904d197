#include "Model/MemoryFactory.h"

#include <algorithm>

#include "Model/GameEvent.h"

std::shared_ptr<MyMemory> MemoryFactory::createMemory() {
    return std::make_shared<MyMemory>(MyMemoryStream::createInstance());
}

std::shared_ptr<GameEvent> MemoryFactory::copyEvent(const std::shared_ptr<GameEvent>& event) {
    if (!event) return nullptr;
    auto memory = createMemory();
    OutputStream out(memory);
    InputStream in(memory);
    out << event;
    std::shared_ptr<GameEvent> copy;
    in >> copy;
    return copy;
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
