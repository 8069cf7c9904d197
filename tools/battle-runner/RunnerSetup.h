#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// What a program that plays battles outside the application needs: the
// sample data, found beside the build tree it runs from (or given), and a
// scratch folder for the data cache that goes when the program ends.
namespace runner {

inline std::string findResources(const std::string& given) {
    namespace fs = std::filesystem;
    if (!given.empty()) return fs::path(given).string() + "/";
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    for (fs::path dir = self.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (fs::exists(dir / "Resources" / "data" / "role.xml")) return (dir / "Resources").string() + "/";
    }
    return fs::exists("Resources/data/role.xml") ? "Resources/" : "";
}

class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/battle-runner-XXXXXX";
        if (::mkdtemp(pattern)) m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace runner
