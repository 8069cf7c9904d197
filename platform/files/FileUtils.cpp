/*
 * Finds files by trying folders in order, and reads, writes and renames them. Folder paths are
 * brought to one form, with forward slashes and a trailing slash, so a lookup is plain
 * concatenation followed by a stat. Those stats go through statFile, which answers from a
 * per-scope map while a StatScope is open on the calling thread. Creating a folder or renaming a
 * file empties that map, and an atomic write does so through its final rename.
 */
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

#include "platform/base/Log.h"

namespace engine {
namespace {
// The StatScopes open on this thread.
thread_local int t_statScopes = 0;

// An empty path stays empty and does not become "/", which would name the file system's root.
std::string asFolder(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// One write may take just part of the bytes, so the loop continues from where it stopped. An
// interrupted call is repeated; a count of zero is a failure, which keeps the loop from spinning.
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

std::string defaultResourceRoot() {
    const char* root = std::getenv("VELMORA_RESOURCE_ROOT");
    if (root && *root) return root;
#ifdef VELMORA_DEFAULT_RESOURCE_ROOT
    return VELMORA_DEFAULT_RESOURCE_ROOT;
#else
    return "";
#endif
}

// "a/b/../c/./" as "a/c/", lexically; a leading "/" is kept.
std::string normalised(const std::string& folder) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos) slash = folder.size();
        std::string part = folder.substr(start, slash - start);
        if (part == "..") {
            // A ".." removes the folder before it. With none left, an absolute path drops it and a
            // relative one keeps it: "/a/../../b/" becomes "/b/", but "a/../../b/" becomes
            // "../b/".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (folder[0] != '/') {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string joined = folder[0] == '/' ? "/" : "";
    for (const std::string& part : parts) joined += part + "/";
    return joined;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils s_instance;
    return &s_instance;
}

FileUtils::FileUtils() : m_writablePath(defaultWritablePath()) {
    setResourceRoot(defaultResourceRoot());
}

// Search paths are resolved when they are added, so a new root does not move those already in the
// list.
void FileUtils::setResourceRoot(const std::string& path) {
    m_resourceRoot = path.empty() ? "" : normalised(asFolder(path));
}

// With root "/opt/app/Resources/", the path "..\Resources\iphonehd" becomes
// "/opt/app/Resources/iphonehd/".
std::string FileUtils::resolve(const std::string& path) const {
    std::string folder = asFolder(path);
    if (folder.empty() || folder[0] == '/') return normalised(folder);
    return normalised(m_resourceRoot + folder);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const auto& path : paths) addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path) {
    m_searchPaths.push_back(resolve(path));
}

// The file name is appended as given: unlike folders, it is not normalised and its backslashes
// stay.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty() || filename[0] == '/') return filename;
    for (const auto& folder : m_searchPaths) {
        std::string candidate = folder + filename;
        if (isFileExist(candidate)) return candidate;
    }
    if (!m_resourceRoot.empty() && isFileExist(m_resourceRoot + filename)) return m_resourceRoot + filename;
    return filename;
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = asFolder(path);
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat info {};
    return statFile(path, info) && S_ISREG(info.st_mode);
}

bool FileUtils::statFile(const std::string& path, struct stat& info) const {
    if (t_statScopes == 0) return ::stat(path.c_str(), &info) == 0;
    auto kept = m_frameStats.find(path);
    if (kept == m_frameStats.end()) {
        KeptStat result{};
        // A failed stat is kept as well, so a name missing from several search folders costs one
        // system call per folder in a scope.
        result.found = ::stat(path.c_str(), &result.info) == 0;
        kept = m_frameStats.emplace(path, result).first;
    }
    info = kept->second.info;
    return kept->second.found;
}

// Scopes nest through the thread's counter: the outermost one clears the map on entry and on exit,
// and inner ones leave the kept results alone.
FileUtils::StatScope::StatScope() {
    if (t_statScopes++ == 0) getInstance()->m_frameStats.clear();
}

FileUtils::StatScope::~StatScope() {
    if (--t_statScopes == 0) getInstance()->m_frameStats.clear();
}

void FileUtils::forgetStats() const {
    // A thread without an open scope leaves the map untouched, since it belongs to the thread that
    // runs the frame.
    if (t_statScopes > 0) m_frameStats.clear();
}

bool FileUtils::getFileData(const std::string& path, std::string& bytes) const {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (m_popupNotify) log(kMissingFileNotice, path.c_str());
        return false;
    }
    std::ostringstream content;
    // An empty file is a success with empty bytes; on failure bytes keeps its previous content.
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes, int mode) const {
    // The temporary file sits beside the target because a rename replaces atomically only within
    // one file system.
    std::string temporary = path + ".tmp" + std::to_string(::getpid());
    // Created with its final mode, so an owner-only file is never readable by
    // others, not even while it is being written.
    ::unlink(temporary.c_str());
    // O_EXCL refuses an existing file, hence the unlink just before, which removes a leftover of
    // the same name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    // The umask can strip bits from the mode given to open, so fchmod sets it exactly. The fsync
    // comes before the rename so that the final name never refers to data not yet on disk.
    bool written = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Close comes first in the condition so the descriptor is released even when writing failed.
    written = ::close(fd) == 0 && written;
    if (!written || !renameFile(temporary, path)) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path, int mode) const {
    forgetStats();
    // Creates one level; a missing parent folder makes it fail.
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    forgetStats();
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void FileUtils::reset() {
    m_searchPaths.clear();
    m_writablePath = defaultWritablePath();
    setResourceRoot(defaultResourceRoot());
    m_popupNotify = false;
}

}  // namespace engine
