#include "platform/textures/Texture2D.h"

namespace engine {

PixelFormat Texture2D::s_defaultFormat = PixelFormat::RGBA8888;

Texture2D* Texture2D::create(int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture2D();
    texture->m_width = width;
    texture->m_height = height;
    texture->m_path = path;
    texture->m_format = s_defaultFormat;
    texture->autorelease();
    return texture;
}

}  // namespace engine
