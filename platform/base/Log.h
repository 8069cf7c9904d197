#pragma once

#include <string>
#include <vector>

namespace engine {

// printf-style log of the engine, callable from any thread. Lines go to
// stderr unless a LogCapture is alive, which collects them instead.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;

private:
    friend void log(const char* format, ...);
    std::vector<std::string> m_lines;
    LogCapture* m_previous;
};

}  // namespace engine
