// Encodes a REQ_StartBattle, copies it through a memory pipe as every
// transport hop does, and prints the frame and the decoded copy.
#include <cstdio>
#include <cstdlib>

#include "Model/EventFactory.h"
#include "Model/Events/Events.h"
#include "Model/MemoryFactory.h"

int main(int argc, char** argv) {
    auto request = REQ_StartBattle::create();
    request->pid = 1;
    request->stageId = argc > 1 ? std::atoi(argv[1]) : 10101;

    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << std::static_pointer_cast<GameEvent>(request);

    unsigned char frame[64];
    int size = memory->read(frame, sizeof frame);
    std::printf("REQ_StartBattle frame (%d bytes):", size);
    for (int i = 0; i < size; ++i) std::printf(" %02X", frame[i]);
    std::printf("\n");

    auto copy = std::dynamic_pointer_cast<REQ_StartBattle>(MemoryFactory::copyEvent(request));
    if (!copy || copy->stageId != request->stageId || copy->pid != request->pid) {
        std::printf("round trip failed\n");
        return 1;
    }
    std::printf("decoded: event %u, pid %d, stage %d\n", copy->getEventId(), copy->pid, copy->stageId);
    return 0;
}
