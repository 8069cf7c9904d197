#include "platform/draw/FontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/base/Log.h"

namespace engine {

FontFace* FontFace::getInstance() {
    static FontFace s_instance;
    return &s_instance;
}

FontFace::~FontFace() {
    // cairo may still hold the face through cached fonts; dropping our
    // reference lets it go when it is done.
    if (m_cairoFace) cairo_font_face_destroy(m_cairoFace);
}

cairo_font_face_t* FontFace::face() {
    if (m_tried) return m_cairoFace;
    m_tried = true;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) {
        log("%s not found", kFontFile);
        FT_Done_FreeType(library);
        return nullptr;
    }
    m_library = library;
    m_face = face;
    m_cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    return m_cairoFace;
}

}  // namespace engine
