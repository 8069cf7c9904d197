#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8 };

// A picture in memory. Headless: its size, the file it came from, the pixel
// format it was loaded with and its filtering.
class Texture2D : public Ref {
public:
    static Texture2D* create(int width, int height, const std::string& path = "");

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(static_cast<float>(m_width), static_cast<float>(m_height)); }
    const std::string& getPath() const { return m_path; }
    PixelFormat getPixelFormat() const { return m_format; }
    // Nearest-neighbour filtering.
    void setAliasTexParameters() { m_antiAlias = false; }
    void setAntiAliasTexParameters() { m_antiAlias = true; }
    bool isAntiAlias() const { return m_antiAlias; }

    // The format new textures are loaded with (recorded, nothing converted).
    static void setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultFormat = format; }
    static int bytesPerPixel(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat() { return s_defaultFormat; }
    // Whether PVR pictures are taken as having premultiplied alpha
    // (recorded; the launch sets it).
    static void PVRImagesHavePremultipliedAlpha(bool premultiplied) { s_pvrPremultiplied = premultiplied; }
    static bool isPVRImagesHavePremultipliedAlpha() { return s_pvrPremultiplied; }

private:
    Texture2D() = default;

    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    PixelFormat m_format = PixelFormat::RGBA8888;
    bool m_antiAlias = true;
    static PixelFormat s_defaultFormat;
    static bool s_pvrPremultiplied;
};

}  // namespace engine
