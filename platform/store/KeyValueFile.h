#pragma once

#include <map>
#include <string>

namespace engine {

// String values by key kept in one XML file of the writable folder:
//   <store><entry key="lastServer" value="3"/>...</store>
// A key or value that XML text cannot carry as it is (bytes that are not
// UTF-8, control characters, character references) is stored as
// hexadecimal in "keyHex" or "hex" instead, so any bytes round-trip.
// Read on first use; flush() writes the whole file atomically (a temporary
// file, then a rename) with the given mode.
//
// A file that does not read back as a store is renamed aside (to
// "<name>.corrupt", or "<name>.corrupt-2" and so on when taken), logged,
// and the store starts empty; when it cannot be moved it is never
// overwritten: flush() fails.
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
    bool read(const std::string& bytes, std::string& error);
    void keepAside(const std::string& why);

    std::string m_fileName;
    int m_mode;
    std::map<std::string, std::string> m_values;
    bool m_loaded = false;
    // The file on disk did not read and could not be moved aside.
    bool m_keepFile = false;
};

}  // namespace engine
