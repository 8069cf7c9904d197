/*
 * Turns a texture's file path into a cairo surface and keeps it, so later draws of the same path
 * skip the disk. A tinted request first goes through the plain picture, then gets its own copy,
 * stored under path and colour. The cache owns every surface it hands out: callers must not
 * destroy them, and reset makes the pointers given out earlier invalid unless a caller holds its
 * own cairo reference.
 */
#include "platform/draw/PictureCache.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "platform/textures/Texture2D.h"

namespace engine {
namespace {
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A file shorter than the eight signature bytes fails the count check, so the comparison runs on a
// full read.
bool looksLikePng(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char head[sizeof kPngSignature] = {};
    bool png = std::fread(head, 1, sizeof head, file) == sizeof head &&
               std::memcmp(head, kPngSignature, sizeof head) == 0;
    std::fclose(file);
    return png;
}
}  // namespace

PictureCache* PictureCache::getInstance() {
    static PictureCache s_instance;
    return &s_instance;
}

PictureCache::~PictureCache() {
    reset();
}

cairo_surface_t* PictureCache::load(const std::string& path) {
    if (path.empty() || !looksLikePng(path)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed decode through an error surface, not null, and that surface must be
    // destroyed too.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

cairo_surface_t* PictureCache::pictureOf(const Texture2D* texture) {
    if (!texture || texture->getPath().empty()) return nullptr;
    auto found = m_pictures.find(texture->getPath());
    if (found != m_pictures.end()) return found->second;
    cairo_surface_t* surface = load(texture->getPath());
    // Failures are stored as null, so a file that appears later is not noticed until reset.
    m_pictures[texture->getPath()] = surface;
    return surface;
}

cairo_surface_t* PictureCache::tintedPictureOf(const Texture2D* texture, const Color3B& tint) {
    cairo_surface_t* picture = pictureOf(texture);
    // White would multiply by 255/255, so the plain picture itself is returned and no copy is
    // made.
    if (!picture || tint == Color3B::white()) return picture;
    auto key = std::make_tuple(texture->getPath(), tint.r, tint.g, tint.b);
    auto found = m_tinted.find(key);
    if (found != m_tinted.end()) return found->second;

    int width = cairo_image_surface_get_width(picture);
    int height = cairo_image_surface_get_height(picture);
    // Painting into ARGB32 gives every picture the same 32-bit pixel layout, which the masks below
    // rely on.
    cairo_surface_t* tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(tinted);
    cairo_set_source_surface(context, picture, 0, 0);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    // Cairo must finish its drawing before the pixels are touched directly, and be told afterwards
    // that they changed.
    cairo_surface_flush(tinted);
    // Premultiplied channels: scaling colour alone keeps them valid.
    unsigned char* data = cairo_image_surface_get_data(tinted);
    int stride = cairo_image_surface_get_stride(tinted);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            // Integer scaling rounds down: red 200 with tint 128 gives 25600 / 255 = 100.
            std::uint32_t r = ((p >> 16) & 0xFF) * tint.r / 255;
            std::uint32_t g = ((p >> 8) & 0xFF) * tint.g / 255;
            std::uint32_t b = (p & 0xFF) * tint.b / 255;
            row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(tinted);
    m_tinted[key] = tinted;
    return tinted;
}

void PictureCache::reset() {
    for (auto& entry : m_pictures) {
        // Pictures may be null for failed files, while tinted entries exist only for pictures that
        // loaded.
        if (entry.second) cairo_surface_destroy(entry.second);
    }
    for (auto& entry : m_tinted) cairo_surface_destroy(entry.second);
    m_pictures.clear();
    m_tinted.clear();
}

}  // namespace engine
