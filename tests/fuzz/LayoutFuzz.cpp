// Arbitrary text as layout files: the input is cut into three files, A, B and
// C, which may include each other, and A is read with the built-in node kinds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "SmallStack.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/textures/TextureCache.h"

namespace {
std::string s_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    s_folder = makeFuzzFolder("layout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    for (const char* name : {"A.layout", "B.layout", "C.layout"}) {
        std::string text = input.remaining_bytes() > 0 && name[0] == 'C'
                               ? input.ConsumeRemainingBytesAsString()
                               : input.ConsumeRandomLengthString();
        std::ofstream(s_folder + name, std::ios::binary | std::ios::trunc) << text;
    }
    engine::LogCapture quiet;
    runOnSmallStack([] {
        engine::LayoutReader::create()->readNodeGraphFromFile("A");
        engine::AutoreleasePool::getInstance()->drain();
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->drain();
    });
    return 0;
}
