/*
 * Creates texture records and gives the bytes per pixel that TextureCache needs for its memory
 * figures.
 */
#include "platform/textures/Texture2D.h"

namespace engine {

PixelFormat Texture2D::s_defaultFormat = PixelFormat::RGBA8888;
bool Texture2D::s_pvrPremultiplied = false;

Texture2D* Texture2D::create(int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture2D();
    texture->m_width = width;
    texture->m_height = height;
    texture->m_path = path;
    // The default is copied here, so changing it later leaves existing textures as they are.
    texture->m_format = s_defaultFormat;
    // The caller must retain the texture to keep it.
    texture->autorelease();
    return texture;
}

int Texture2D::bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 4;
        case PixelFormat::RGB888:
            return 3;
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
            return 2;
        case PixelFormat::A8:
            return 1;
    }
    // A value outside the enum counts as four bytes.
    return 4;
}

}  // namespace engine
