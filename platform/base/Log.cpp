#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {
LogCapture* s_capture = nullptr;
}  // namespace

void log(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (s_capture) {
        s_capture->m_lines.emplace_back(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

LogCapture::LogCapture() : m_previous(s_capture) {
    s_capture = this;
}

LogCapture::~LogCapture() {
    s_capture = m_previous;
}

bool LogCapture::contains(const std::string& text) const {
    for (const auto& line : m_lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
