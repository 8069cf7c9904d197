#pragma once

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/files/FileUtils.h"

namespace engine {

// What a reader made of a file, kept per full path while the file stays as
// it was read, so a list of a hundred rows parses its row layout and reads
// its fonts once, not a hundred times.
//
// A file counts as unchanged when its inode, size and modification time are
// those it had when read. Modification times are coarse (a few
// milliseconds), so a file modified less than kRacySeconds before it was
// read may have changed again unseen: such a file is read again each time
// and its value reused only while its bytes are the same. A file that cannot
// be read, or that the reader refuses (nullopt), is not kept.
template <typename T>
class FileMemo {
public:
    using Reader = std::function<std::optional<T>(const std::string& bytes)>;
    static constexpr time_t kRacySeconds = 2;

    explicit FileMemo(Reader reader) : m_reader(std::move(reader)) {}

    std::optional<T> get(const std::string& path) {
        struct stat info {};
        if (!FileUtils::getInstance()->statFile(path, info)) return std::nullopt;
        Stamp stamp{info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
        std::unique_lock<std::mutex> lock(m_mutex);
        auto kept = m_kept.find(path);
        bool known = kept != m_kept.end() && kept->second.stamp == stamp;
        if (known && !kept->second.racy) return kept->second.value;
        lock.unlock();
        std::string bytes;
        if (!FileUtils::getInstance()->getFileData(path, bytes)) return std::nullopt;
        lock.lock();
        kept = m_kept.find(path);
        if (kept != m_kept.end() && kept->second.stamp == stamp && kept->second.bytes == bytes) {
            // Long enough unchanged: from now on a change shows in the stamp.
            if (!isRacy(stamp)) {
                kept->second.racy = false;
                kept->second.bytes.clear();
            }
            return kept->second.value;
        }
        lock.unlock();
        std::optional<T> value = m_reader(bytes);
        lock.lock();
        if (!value) {
            m_kept.erase(path);
            return value;
        }
        bool racy = isRacy(stamp);
        m_kept[path] = Entry{stamp, racy, racy ? std::move(bytes) : std::string(), *value};
        return value;
    }

private:
    struct Stamp {
        ino_t inode;
        off_t size;
        time_t seconds;
        long nanoseconds;
        bool operator==(const Stamp& other) const {
            return inode == other.inode && size == other.size && seconds == other.seconds &&
                   nanoseconds == other.nanoseconds;
        }
    };
    struct Entry {
        Stamp stamp;
        // Read too soon after a change to trust the stamp alone: the bytes
        // decide.
        bool racy;
        std::string bytes;
        T value;
    };

    static bool isRacy(const Stamp& stamp) { return std::time(nullptr) - stamp.seconds < kRacySeconds; }

    Reader m_reader;
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_kept;
};

}  // namespace engine
