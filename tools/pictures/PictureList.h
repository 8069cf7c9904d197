#pragma once

#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

// The list of every picture the screens name (Resources/pictures.list):
// one entry a line; a line whose first word starts with '#' is a comment.
//   picture  <file> <w>x<h> [#rrggbb]      a picture of that size
//   sheet    <file> <picture> <w>x<h>      a sprite sheet and its picture,
//     frame  <name> <x> <y> <w> <h>        followed by its frames
//   font     <file> <picture> <size>       a bitmap font of that size
//   particle <file> <picture>              a particle system and its picture
// Files are named as the screens name them, relative to the art folder.
class PictureList {
public:
    struct Frame {
        std::string name;
        engine::Rect rect;
    };
    struct Entry {
        enum class Kind { Picture, Sheet, Font, Particle } kind = Kind::Picture;
        std::string file;
        std::string picture;
        engine::Size size;
        float fontSize = 0;
        engine::Color3B color;
        std::vector<Frame> frames;
        int line = 0;
    };

    // False, with the reason, for a line that is not an entry.
    bool read(const std::string& text, std::string& error);
    const std::vector<Entry>& entries() const { return m_entries; }

    // Writes every entry's files under the folder; false, with the reason,
    // when one cannot be written.
    bool writeAll(const std::string& folder, std::string& error) const;

private:
    bool writeEntry(const Entry& entry, const std::string& folder, std::string& error) const;

    std::vector<Entry> m_entries;
};
