#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/text/TextAlignment.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Texture2D;

// A picture that nodes draw themselves into, in software with cairo.
//
// Coordinates are the engine's: the origin at the bottom-left corner, y
// up. Nodes draw in their own space: visiting a node concatenates its
// transform (concat) between save() and restore(). Pictures are read from
// their PNG files (PictureCache); text is set in DejaVu Sans through
// FreeType. Colours are tints multiplied into what is drawn, opacities
// 0-255.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    void clear(const Color4B& color);

    void save();
    void restore();
    void concat(const AffineTransform& transform);
    // Later drawing shows only inside the rectangle (or path) until the
    // matching restore().
    void clipRect(const Rect& rect);
    // A pie slice around the centre from twelve o'clock, clockwise on the
    // screen unless counter-clockwise.
    void clipPie(const Point& centre, float radius, float degrees, bool counterClockwise);

    void fillRect(const Rect& rect, const Color3B& color, std::uint8_t opacity);
    // The part `source` of the texture's picture (image pixels, origin at
    // the top-left; a rotated frame lies turned a quarter clockwise in the
    // picture) stretched over `dest`. False, drawing nothing, when the
    // picture cannot be read (no file, not a PNG).
    bool drawTexture(Texture2D* texture, const Rect& source, bool rotated, const Rect& dest, bool flipX,
                     bool flipY, const Color3B& color, std::uint8_t opacity, bool additive = false);
    // What stands for a picture that cannot be shown: a grey box with a
    // frame and the picture's name.
    void drawPlaceholder(const Rect& dest, const std::string& name, std::uint8_t opacity);
    // Lines of text laid out in the box: one line every 1.2 font sizes,
    // each aligned on its own, narrowed where the typeface sets it wider
    // than the box.
    void drawText(const std::vector<std::string>& lines, float fontSize, const Rect& box,
                  TextAlignment alignment, VerticalTextAlignment verticalAlignment, const Color3B& color,
                  std::uint8_t opacity);

    // Drawing between beginLayer and endLayer is composed apart, then
    // painted with the opacity (a cross-fade).
    void beginLayer();
    void endLayer(float opacity);
    // Drawing between beginMask and endMask is the mask; what was drawn
    // between beginLayer and beginMask is then painted only where the mask
    // is: where its alpha is above the threshold (anywhere drawn at 1 or
    // more), or, inverted, everywhere else.
    void beginMask();
    void endMask(float alphaThreshold, bool inverted);

    // The pixel at (x, y) in the engine's coordinates (y up), not
    // premultiplied.
    Color4B pixel(int x, int y);
    bool writePng(const std::string& path);

    cairo_t* context() const { return m_context; }

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_context;
};

}  // namespace engine
