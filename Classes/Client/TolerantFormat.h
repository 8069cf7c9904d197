#pragma once

#include <boost/format.hpp>

#include <initializer_list>
#include <string>

// Fills a UI message with values. Messages come from a downloaded data file,
// so their placeholders cannot be trusted to match the values: a missing
// value leaves its placeholder empty, a surplus value is dropped, a "%s"
// given a number prints the number, and a placeholder the formatter does not
// know ("%n", a positional or over-wide one) is printed as text. Nothing
// reads memory that was not passed, and no width can blow the text up.
template <typename... Args>
std::string tolerantFormat(const std::string& format, const Args&... args);

namespace tolerant_format_detail {
// The format with every directive other than a plain printf conversion of
// at most two-digit width and precision (or "%%") turned into literal text.
std::string sanitize(const std::string& format);
}  // namespace tolerant_format_detail

template <typename... Args>
std::string tolerantFormat(const std::string& format, const Args&... args) {
    boost::format formatter;
    formatter.exceptions(boost::io::no_error_bits);
    formatter.parse(tolerant_format_detail::sanitize(format));
    (void)std::initializer_list<int>{0, ((void)(formatter % args), 0)...};
    return formatter.str();
}
