#pragma once

#include <stdexcept>
#include <string>

// The one error of the wire encoding: malformed or truncated data. Callers
// that decode bytes from another device catch it per packet.
class IOException : public std::runtime_error {
public:
    explicit IOException(const std::string& message) : std::runtime_error(message) {}
};
