/*
 * Draws rectangles, pictures and text into an ARGB32 image surface through one cairo context. The
 * constructor flips that context so y grows upward; pictures and text flip it back locally,
 * because they are laid out from the top down. Drawing uses whatever transform and clip the
 * context holds, so save() and restore() must pair up. Layers and masks are cairo groups and must
 * nest too: a plain layer is beginLayer() then endLayer(), a masked one beginLayer(), beginMask(),
 * endMask().
 */
#include "platform/draw/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/draw/FontFace.h"
#include "platform/draw/PictureCache.h"
#include "platform/textures/Texture2D.h"

namespace engine {
namespace {
double channel(std::uint8_t value) {
    return value / 255.0;
}

double alphaOf(std::uint8_t opacity) {
    return opacity / 255.0;
}

// Makes the rectangle's top-left corner the origin with y down, as
// pictures and text are laid out.
void enterTopDown(cairo_t* context, const Rect& rect) {
    cairo_translate(context, rect.origin.x, rect.origin.y + rect.size.height);
    cairo_scale(context, 1, -1);
}
}  // namespace

Canvas::Canvas(int width, int height)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height)),
      m_context(cairo_create(m_surface)) {
    // The engine's y up.
    cairo_translate(m_context, 0, m_height);
    // Together with the translation this maps y to height - y: at height 100, engine y 30 lands on
    // device y 70.
    cairo_scale(m_context, 1, -1);
    clear(Color4B{0, 0, 0, 255});
}

Canvas::~Canvas() {
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}

void Canvas::clear(const Color4B& color) {
    cairo_save(m_context);
    // SOURCE replaces the pixels, alpha included; the default operator would blend a translucent
    // colour with the old picture.
    cairo_set_operator(m_context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(m_context, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    cairo_paint(m_context);
    cairo_restore(m_context);
}

void Canvas::save() {
    cairo_save(m_context);
}

void Canvas::restore() {
    cairo_restore(m_context);
}

void Canvas::concat(const AffineTransform& t) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_context, &matrix);
}

void Canvas::clipRect(const Rect& rect) {
    // The new clip is intersected with the one in force, so nested clips can only shrink the
    // visible area.
    cairo_rectangle(m_context, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(m_context);
}

// Starting the path at the centre makes the arc call add the straight edge up to twelve o'clock,
// and closing it adds the other edge. 90 degrees clockwise runs from pi/2 down to 0, the upper
// right quarter.
void Canvas::clipPie(const Point& centre, float radius, float degrees, bool counterClockwise) {
    double start = M_PI / 2;
    double sweep = degrees * M_PI / 180;
    cairo_move_to(m_context, centre.x, centre.y);
    // y is up, so cairo's growing angles turn counter-clockwise on the
    // screen.
    if (counterClockwise) {
        cairo_arc(m_context, centre.x, centre.y, radius, start, start + sweep);
    } else {
        cairo_arc_negative(m_context, centre.x, centre.y, radius, start, start - sweep);
    }
    cairo_close_path(m_context);
    cairo_clip(m_context);
}

void Canvas::fillRect(const Rect& rect, const Color3B& color, std::uint8_t opacity) {
    if (opacity == 0 || rect.size.width <= 0 || rect.size.height <= 0) return;
    cairo_set_source_rgba(m_context, channel(color.r), channel(color.g), channel(color.b), alphaOf(opacity));
    cairo_rectangle(m_context, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(m_context);
}

// Builds a transform from image pixels to dest, then paints the part at its origin. Cairo applies
// the step added last to coordinates first, so a pixel is turned upright, then flipped, scaled and
// placed; reordering the calls changes the result.
bool Canvas::drawTexture(Texture2D* texture, const Rect& source, bool rotated, const Rect& dest, bool flipX,
                         bool flipY, const Color3B& color, std::uint8_t opacity, bool additive) {
    cairo_surface_t* picture = PictureCache::getInstance()->tintedPictureOf(texture, color);
    // Tested before the empty cases, so an unreadable picture gives false even at opacity 0, while
    // a readable one with nothing to show gives true.
    if (!picture) return false;
    if (opacity == 0 || source.size.width <= 0 || source.size.height <= 0 || dest.size.width <= 0 ||
        dest.size.height <= 0) {
        return true;
    }
    cairo_save(m_context);
    enterTopDown(m_context, dest);
    cairo_scale(m_context, dest.size.width / source.size.width, dest.size.height / source.size.height);
    // Mirrors inside the source box: x becomes width - x, so 10 of 50 goes to 40 and the picture
    // stays within dest.
    if (flipX) {
        cairo_translate(m_context, source.size.width, 0);
        cairo_scale(m_context, -1, 1);
    }
    if (flipY) {
        cairo_translate(m_context, 0, source.size.height);
        cairo_scale(m_context, 1, -1);
    }
    if (rotated) {
        // The frame lies turned a quarter clockwise: turn it back.
        cairo_translate(m_context, 0, source.size.height);
        // With the translation, a stored pixel (x, y) goes to (y, height - x), so the stored
        // part's top-right corner becomes the upright top-left.
        cairo_rotate(m_context, -M_PI / 2);
    }
    // The part alone, so smoothing at its edges never takes in what lies
    // beside it in the picture (a neighbouring frame, another slice).
    double width = rotated ? source.size.height : source.size.width;
    double height = rotated ? source.size.width : source.size.height;
    bool whole = source.origin.x == 0 && source.origin.y == 0 &&
                 width == cairo_image_surface_get_width(picture) &&
                 height == cairo_image_surface_get_height(picture);
    cairo_surface_t* part =
        whole ? cairo_surface_reference(picture)
              : cairo_surface_create_for_rectangle(picture, source.origin.x, source.origin.y, width, height);
    cairo_set_source_surface(m_context, part, 0, 0);
    // The source pattern keeps its own reference, so this one can go. For a whole picture it
    // releases the reference added just above, not the cache's.
    cairo_surface_destroy(part);
    // Nearest pixels: smoothing a scaled or turned picture costs pixman
    // several times as much, and a frame of 2,000 nodes its budget.
    cairo_pattern_set_filter(cairo_get_source(m_context), CAIRO_FILTER_FAST);
    if (additive) cairo_set_operator(m_context, CAIRO_OPERATOR_ADD);
    // The part's own bounds limit the paint: a path or a clip would cost
    // cairo a mask of the whole picture for every turned sprite.
    if (opacity == 255) {
        cairo_paint(m_context);
    } else {
        cairo_paint_with_alpha(m_context, alphaOf(opacity));
    }
    cairo_restore(m_context);
    return true;
}

void Canvas::drawPlaceholder(const Rect& dest, const std::string& name, std::uint8_t opacity) {
    if (opacity == 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
    fillRect(dest, Color3B{128, 128, 128}, opacity);
    cairo_set_source_rgba(m_context, 0.25, 0.25, 0.25, alphaOf(opacity));
    cairo_set_line_width(m_context, 2);
    // Half of the 2-unit line falls on each side of its path, so an inset of 1 keeps the frame
    // inside dest.
    cairo_rectangle(m_context, dest.origin.x + 1, dest.origin.y + 1, std::max(0.0f, dest.size.width - 2),
                    std::max(0.0f, dest.size.height - 2));
    cairo_stroke(m_context);
    float fontSize = std::min(14.0f, dest.size.height / 2);
    // A box 20 high gets text of size 10; one less than 8 high falls below size 4 and stays
    // unnamed.
    if (fontSize < 4 || name.empty()) return;
    save();
    clipRect(dest);
    drawText({name}, fontSize, dest, TextAlignment::Center, VerticalTextAlignment::Center, Color3B::white(),
             opacity);
    restore();
}

void Canvas::drawText(const std::vector<std::string>& lines, float fontSize, const Rect& box,
                      TextAlignment alignment, VerticalTextAlignment verticalAlignment, const Color3B& color,
                      std::uint8_t opacity) {
    cairo_font_face_t* face = FontFace::getInstance()->face();
    if (!face || lines.empty() || opacity == 0 || fontSize <= 0) return;
    cairo_save(m_context);
    enterTopDown(m_context, box);
    cairo_set_font_face(m_context, face);
    cairo_set_font_size(m_context, fontSize);
    cairo_set_source_rgba(m_context, channel(color.r), channel(color.g), channel(color.b), alphaOf(opacity));
    cairo_font_extents_t font;
    cairo_font_extents(m_context, &font);
    double lineHeight = fontSize * 1.2;
    // Negative when the lines overflow: three lines of size 10 need 36, so a box 30 high leaves
    // -6, and centring starts them 3 above the box.
    double free = box.size.height - lineHeight * static_cast<double>(lines.size());
    double top = verticalAlignment == VerticalTextAlignment::Top      ? 0
                 : verticalAlignment == VerticalTextAlignment::Center ? free / 2
                                                                      : free;
    // Centres ascent plus descent within the line. At size 10 the line is 12 high; an ascent of 9
    // and a descent of 2 would put the baseline 9.5 below its top.
    double baseline = (lineHeight - (font.ascent + font.descent)) / 2 + font.ascent;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but still takes up its height, since positions come from i.
        if (lines[i].empty()) continue;
        cairo_text_extents_t extents;
        cairo_text_extents(m_context, lines[i].c_str(), &extents);
        // Lines are laid out by the engine's own text measure; one the
        // typeface sets wider is narrowed to fit, so text stays in its box.
        double width = extents.x_advance;
        // Text 125 wide in a box of 100 is squeezed to 0.8, and the alignment below then works
        // with the narrowed width.
        double squeeze = width > box.size.width && box.size.width > 0 ? box.size.width / width : 1;
        width *= squeeze;
        double x = alignment == TextAlignment::Left     ? 0
                   : alignment == TextAlignment::Center ? (box.size.width - width) / 2
                                                        : box.size.width - width;
        cairo_save(m_context);
        cairo_translate(m_context, x, top + lineHeight * static_cast<double>(i) + baseline);
        cairo_scale(m_context, squeeze, 1);
        cairo_move_to(m_context, 0, 0);
        cairo_show_text(m_context, lines[i].c_str());
        cairo_restore(m_context);
    }
    cairo_restore(m_context);
}

void Canvas::beginLayer() {
    // Pushing a group also saves the graphics state, and popping it restores that state, so
    // transforms and clips set inside a layer end with it.
    cairo_push_group(m_context);
}

void Canvas::endLayer(float opacity) {
    cairo_pop_group_to_source(m_context);
    cairo_paint_with_alpha(m_context, std::clamp(static_cast<double>(opacity), 0.0, 1.0));
}

void Canvas::beginMask() {
    // An alpha-only group holds one byte per pixel, which is how endMask() indexes its rows.
    cairo_push_group_with_content(m_context, CAIRO_CONTENT_ALPHA);
}

// Pops two groups in reverse order: first the mask, then the content begun by beginLayer(), which
// becomes the source painted through that mask.
void Canvas::endMask(float alphaThreshold, bool inverted) {
    cairo_pattern_t* mask = cairo_pop_group(m_context);
    cairo_surface_t* surface = nullptr;
    if (cairo_pattern_get_surface(mask, &surface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        // Flushing before the bytes are touched and marking them dirty afterwards keeps cairo's
        // view of the surface in step with the direct edits.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        int width = cairo_image_surface_get_width(surface);
        int height = cairo_image_surface_get_height(surface);
        // A threshold of 0.5 cuts at 127, so alpha 128 is inside and 127 is not; at 1 or more the
        // cut is 0 and any visible alpha counts.
        int cut = alphaThreshold >= 1 ? 0 : static_cast<int>(alphaThreshold * 255);
        for (int y = 0; y < height; ++y) {
            unsigned char* row = data + y * stride;
            for (int x = 0; x < width; ++x) {
                bool inside = row[x] > cut;
                // The mask becomes all or nothing, with no soft edge; comparing with inverted
                // swaps the two sides.
                row[x] = inside != inverted ? 255 : 0;
            }
        }
        cairo_surface_mark_dirty(surface);
    }
    cairo_pop_group_to_source(m_context);
    cairo_mask(m_context, mask);
    cairo_pattern_destroy(mask);
}

Color4B Canvas::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B{0, 0, 0, 0};
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    // Rows are stored from the top: at height 100, y 0 reads row 99.
    int row = m_height - 1 - y;
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + row * stride + x * 4);
    std::uint8_t a = static_cast<std::uint8_t>(p >> 24);
    // Undoes cairo's premultiplied alpha, rounding to nearest: a stored 64 at alpha 128 gives (64
    // * 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and gives 0.
    auto unpremultiply = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return Color4B{unpremultiply((p >> 16) & 0xFF), unpremultiply((p >> 8) & 0xFF), unpremultiply(p & 0xFF),
                   a};
}

bool Canvas::writePng(const std::string& path) {
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace engine
