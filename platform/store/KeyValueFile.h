#pragma once

#include <map>
#include <string>

namespace engine {

// String values by key kept in one XML file of the writable folder:
//   <store><entry key="lastServer" value="3"/>...</store>
// Read on first use; flush() writes the whole file atomically (a temporary
// file, then a rename) with the given mode.
class KeyValueFile {
public:
    KeyValueFile(std::string fileName, int mode) : m_fileName(std::move(fileName)), m_mode(mode) {}

    bool has(const std::string& key);
    // Empty when absent.
    std::string get(const std::string& key);
    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    bool flush();
    std::string path() const;
    // Forgets what was read; the next use reads the file again.
    void unload();

private:
    void load();

    std::string m_fileName;
    int m_mode;
    std::map<std::string, std::string> m_values;
    bool m_loaded = false;
};

}  // namespace engine
