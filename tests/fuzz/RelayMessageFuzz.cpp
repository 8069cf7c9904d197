// Relay packets through a duel host (see HostReplay.h), with the sample data
// loaded so that battles can be fought.
#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "HostReplay.h"
#include "Model/GameRes.h"
#include "SmallStack.h"
#include "platform/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeFuzzFolder("relay");
    engine::FileUtils::getInstance()->setSearchPaths({VELMORA_RESOURCES});
    engine::LogCapture quiet;
    GameRes::loadRes(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    runOnSmallStack([&] { hostreplay::replay(data, size); }, 1024 * 1024);
    return 0;
}
