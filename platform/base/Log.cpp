/*
 * Formats a message into a stack buffer outside the lock, then, under one mutex, hands it to the
 * innermost live capture or to stderr.
 */
#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogCapture* s_capture = nullptr;
// Worker threads log too (a file the texture loader cannot read).
std::mutex s_mutex;
}  // namespace

void log(const char* format, ...) {
    // Text beyond 2047 characters is cut; vsnprintf still terminates the line.
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_capture) {
        s_capture->m_lines.emplace_back(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(s_mutex);
    // Captures nest through this link, so they must be destroyed in reverse order of creation.
    m_previous = s_capture;
    s_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_capture = m_previous;
}

bool LogCapture::contains(const std::string& text) const {
    for (const auto& line : m_lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
