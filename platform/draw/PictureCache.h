#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/base/Color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Texture2D;

// Decoded pictures for drawing, by file: read once from the texture's PNG
// file (a file that cannot be decoded is remembered as such), and tinted
// copies made once per colour.
class PictureCache {
public:
    static PictureCache* getInstance();
    ~PictureCache();

    // Null when the texture has no file or the file is not a readable PNG.
    cairo_surface_t* pictureOf(const Texture2D* texture);
    // The picture with every colour channel multiplied by the tint.
    cairo_surface_t* tintedPictureOf(const Texture2D* texture, const Color3B& tint);

    // Tests: forgets every picture.
    void reset();

private:
    PictureCache() = default;
    cairo_surface_t* load(const std::string& path);

    std::map<std::string, cairo_surface_t*> m_pictures;
    std::map<std::tuple<std::string, std::uint8_t, std::uint8_t, std::uint8_t>, cairo_surface_t*> m_tinted;
};

}  // namespace engine
