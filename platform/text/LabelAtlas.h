#pragma once

#include <string>

#include "platform/nodes/Node.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// A text drawn from a strip of equal cells in a picture, one cell per
// character starting at the first character. The content size is the
// number of characters times the cell width by the cell height. Characters
// below the first one ('+', '-', '/' before '0') are accepted (they have no
// cell of their own). A missing picture logs "not found"; the label still
// measures.
class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
              int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getCharMapFile() const { return m_charMapFile; }
    Texture2D* getTexture() const { return m_texture.get(); }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    int getStartChar() const { return m_startChar; }

protected:
    LabelAtlas() = default;

    // Each character's cell of the picture; the text in the labels'
    // typeface when the picture cannot be shown.
    void draw(Canvas& canvas) override;

private:
    std::string m_text;
    std::string m_charMapFile;
    RefPtr<Texture2D> m_texture;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = 0;
};

}  // namespace engine
