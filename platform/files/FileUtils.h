#pragma once

#include <sys/stat.h>

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// File access of the engine: resources are found through search paths in
// order; the writable folder holds everything the game saves.
//
// The resource root is the folder the application's resources are
// installed in: the VELMORA_RESOURCE_ROOT environment variable when set,
// else the build's resource folder (<build>/Resources/, where the build
// writes the pictures and copies the data files and layouts). A relative
// search path is taken relative to the root, never to the working folder,
// so the launch's "..\Resources\iphonehd" names <root>/../Resources/iphonehd;
// the root itself is searched after the search paths.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& path);
    // Ends in "/"; empty when there is none.
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // Folders searched in order for a relative file name. Backslashes are
    // taken as separators; each path is kept absolute, normalised, and
    // ending in "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The first existing file of that name under the search paths, then
    // under the resource root; an absolute name is returned as it is; the
    // name itself when none exists.
    std::string fullPathForFilename(const std::string& filename) const;

    // On a device a file that cannot be read can pop up a message; here,
    // when switched on, it logs kMissingFileNotice with the path. Off by
    // default: the readers say themselves what they could not find, and
    // the launch switches it off on Android in any case.
    static constexpr const char* kMissingFileNotice = "file %s could not be read";
    void setPopupNotify(bool notify) { m_popupNotify = notify; }
    bool isPopupNotify() const { return m_popupNotify; }

    // Ends in "/".
    std::string getWritablePath() const { return m_writablePath; }
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path) const;
    // stat(2), answered from the kept results inside a StatScope.
    bool statFile(const std::string& path, struct stat& info) const;
    // The whole file; false when it cannot be read.
    bool getFileData(const std::string& path, std::string& bytes) const;
    // Writes through a temporary file and a rename, so a crash never leaves a
    // half-written file.
    bool writeFileAtomically(const std::string& path, const std::string& bytes, int mode = 0644) const;
    // mkdir with the given mode; an existing folder counts as success.
    bool createDirectory(const std::string& path, int mode = 0777) const;
    bool renameFile(const std::string& from, const std::string& to) const;

    // A frame, or a touch's handling, looks the same files up again and
    // again (every row of a list resolves the same pictures, fonts and
    // layout), so while a StatScope lives on a thread the results of stat(2)
    // on that thread are kept, until the outermost scope ends or this
    // process writes, creates or moves a file. Another process's change
    // shows from the next scope on.
    class StatScope {
    public:
        StatScope();
        ~StatScope();
        StatScope(const StatScope&) = delete;
        StatScope& operator=(const StatScope&) = delete;
    };

    // Tests: no search paths, writable folder and resource root back to
    // their defaults, missing-file notices off.
    void reset();

private:
    FileUtils();
    std::string resolve(const std::string& path) const;
    void forgetStats() const;

    struct KeptStat {
        bool found;
        struct stat info;
    };

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    std::string m_resourceRoot;
    // Read by the texture loader's worker too.
    std::atomic<bool> m_popupNotify{false};
    // Used only by the thread that runs the frame.
    mutable std::unordered_map<std::string, KeptStat> m_frameStats;
};

}  // namespace engine
