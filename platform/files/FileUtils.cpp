#include "platform/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string asFolder(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

std::string defaultWritablePath() {
    const char* home = std::getenv("VELMORA_WRITABLE_PATH");
    if (home && *home) return asFolder(home);
    return "/tmp/velmora/";
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils s_instance;
    return s_instance;
}

FileUtils::FileUtils() : m_writablePath(defaultWritablePath()) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const auto& path : paths) addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path) {
    m_searchPaths.push_back(asFolder(path));
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty() || filename[0] == '/') return filename;
    for (const auto& folder : m_searchPaths) {
        std::string candidate = folder + filename;
        if (isFileExist(candidate)) return candidate;
    }
    return filename;
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = asFolder(path);
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::getFileData(const std::string& path, std::string& bytes) const {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes, int mode) const {
    std::string temporary = path + ".tmp" + std::to_string(::getpid());
    // Created with its final mode, so an owner-only file is never readable by
    // others, not even while it is being written.
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    bool written = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path, int mode) const {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST;
}

void FileUtils::reset() {
    m_searchPaths.clear();
    m_writablePath = defaultWritablePath();
}

}  // namespace engine
