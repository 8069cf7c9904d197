#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/FileUtils.h"

// A private writable folder for a fuzz target, under VELMORA_FUZZ_TMP or on
// /dev/shm (the targets write files for every input); it is also the only
// search path, and it goes when the target exits.
inline std::string makeFuzzFolder(const char* target) {
    static std::string s_folder;
    const char* base = std::getenv("VELMORA_FUZZ_TMP");
    std::string pattern = std::string(base ? base : "/dev/shm") + "/velmora-" + target + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        pattern = std::string("/tmp/velmora-") + target + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
    }
    s_folder = pattern + "/";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_folder, ignored);
    });
    auto& files = *engine::FileUtils::getInstance();
    files.setWritablePath(s_folder);
    files.setSearchPaths({s_folder});
    return s_folder;
}
