#pragma once

#include <string>
#include <vector>

namespace engine {

// File access of the engine: resources are found through search paths in
// order; the writable folder holds everything the game saves.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Folders searched in order for a relative file name. Backslashes are
    // taken as separators; each path ends in "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The first existing file of that name under the search paths; an
    // absolute name is returned as it is; the name itself when none exists.
    std::string fullPathForFilename(const std::string& filename) const;

    // Ends in "/".
    std::string getWritablePath() const { return m_writablePath; }
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path) const;
    // The whole file; false when it cannot be read.
    bool getFileData(const std::string& path, std::string& bytes) const;
    // Writes through a temporary file and a rename, so a crash never leaves a
    // half-written file.
    bool writeFileAtomically(const std::string& path, const std::string& bytes, int mode = 0644) const;
    // mkdir with the given mode; an existing folder counts as success.
    bool createDirectory(const std::string& path, int mode = 0777) const;

    // Tests: no search paths, writable folder back to the default.
    void reset();

private:
    FileUtils();

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace engine
