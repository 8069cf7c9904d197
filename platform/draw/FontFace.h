#pragma once

typedef struct _cairo_font_face cairo_font_face_t;

namespace engine {

// The one typeface every label is drawn in: DejaVu Sans (Debian's
// fonts-dejavu-core), read with FreeType. Every font name maps to it; the
// picture of a screen needs readable text, not the game's own fonts.
class FontFace {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static FontFace* getInstance();
    ~FontFace();

    // Null when the font file cannot be read (text is then not drawn).
    cairo_font_face_t* face();

private:
    FontFace() = default;

    bool m_tried = false;
    void* m_library = nullptr;
    void* m_face = nullptr;
    cairo_font_face_t* m_cairoFace = nullptr;
};

}  // namespace engine
