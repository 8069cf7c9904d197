/*
 * Makes a message's format string acceptable to boost::format by copying the directives it
 * recognises and doubling the percent sign of the rest, so they print as text.
 */
#include "Client/TolerantFormat.h"

#include <cctype>
#include <cstring>

namespace tolerant_format_detail {

namespace {

constexpr size_t kMaxDigits = 2;

// Length of the directive starting at format[start] (a '%'), or 0 when it
// is not one the formatter should interpret.
size_t directiveLength(const std::string& format, size_t start) {
    // Walks the parts in printf order: flags, width, precision, length, conversion. "%5.2f" gives
    // 5; "%123d" gives 0 for its three-digit width, and "%1$s" gives 0 because "$" is no
    // conversion.
    size_t i = start + 1;
    if (i < format.size() && format[i] == '%') return 2;
    while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
    auto digits = [&] {
        size_t first = i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
        return i - first;
    };
    if (digits() > kMaxDigits) return 0;
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (digits() > kMaxDigits) return 0;
    }
    while (i < format.size() && std::strchr("hlL", format[i])) ++i;
    if (i >= format.size() || !std::strchr("diouxXeEfFgGcs", format[i])) return 0;
    return i + 1 - start;
}

}  // namespace

std::string sanitize(const std::string& format) {
    std::string out;
    out.reserve(format.size() + 8);
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        size_t length = directiveLength(format, i);
        if (length == 0) {
            // Only the percent sign is consumed; what follows is copied as ordinary text, so "%n"
            // becomes "%%n" and prints as "%n".
            out += "%%";
            ++i;
            continue;
        }
        out.append(format, i, length);
        i += length;
    }
    return out;
}

}  // namespace tolerant_format_detail
