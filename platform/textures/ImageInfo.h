#pragma once

#include <string>

namespace engine {

// What the headless engine needs of a picture file: its pixel size, read
// from the PNG or JPEG header. Nothing is decoded beyond that.
struct ImageInfo {
    int width = 0;
    int height = 0;

    // False for bytes that are neither a PNG nor a JPEG with a readable
    // size.
    static bool read(const std::string& bytes, ImageInfo& info);
};

}  // namespace engine
