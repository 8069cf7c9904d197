#pragma once

#include <cstdlib>
#include <string>

#include "platform/files/FileUtils.h"

// A private writable folder for a fuzz target, on /dev/shm when there is one
// (the targets write files for every input); it is also the first search path.
inline std::string makeFuzzFolder(const char* target) {
    std::string pattern =
        std::string(std::getenv("VELMORA_FUZZ_TMP") ? std::getenv("VELMORA_FUZZ_TMP") : "/dev/shm") +
        "/velmora-" + target + "-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    if (!made) {
        pattern = std::string("/tmp/velmora-") + target + "-XXXXXX";
        made = ::mkdtemp(pattern.data());
    }
    std::string folder = std::string(made) + "/";
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    files.setWritablePath(folder);
    files.setSearchPaths({folder});
    return folder;
}
