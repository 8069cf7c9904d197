/*
 * Reads a line-based list of assets and writes a placeholder for each one: a coloured box as the
 * image and, for sheets, fonts and particles, a small text file that refers to it. Reading gathers
 * entries in m_entries, and a frame line extends the sheet just before it, so line order matters.
 * Writing then walks the entries in that order. Both halves stop at the first problem and describe
 * it in the error string, keeping whatever was read or written up to then.
 */
#include "PictureList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/draw/Canvas.h"

using engine::Canvas;
using engine::Color3B;
using engine::Rect;
using engine::Size;

namespace {

// Splits a word such as "64x32" into 64, the letter x and 32. Zero or negative sides are refused,
// and size is only assigned on success.
bool readSize(const std::string& text, Size& size) {
    int width = 0, height = 0;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> width >> x >> height) || x != 'x' || width <= 0 || height <= 0) return false;
    size = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// Needs seven characters starting with '#'. The casts keep the low byte after each shift:
// "#ff8000" gives 255, 128 and 0. On failure the colour passed in stays as it was, which lets
// read() keep its generated one until a valid colour is found.
bool readColor(const std::string& text, Color3B& color) {
    unsigned value = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%x", &value) != 1) return false;
    color = Color3B{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value)};
    return true;
}

// A steady, mid-dark colour of its own for every name, so neighbouring
// pictures tell apart and the white name on them reads.
Color3B colorFor(const std::string& name) {
    // The standard leaves the hash to the library, so a name may get another colour when built
    // with a different one.
    size_t hash = std::hash<std::string>()(name);
    auto part = [hash](int shift) {
        // Scales one byte of the hash into the range 40 to 180: 0 gives 40, 128 gives 110 and 255
        // gives 180. The three shifts take different bytes, so the channels vary separately.
        return static_cast<std::uint8_t>(40 + ((hash >> shift) & 0xFF) * 140 / 255);
    };
    return Color3B{part(0), part(8), part(16)};
}

// Without a slash the search returns npos, and adding 1 wraps it to 0, so the whole name is
// returned.
std::string baseName(const std::string& file) {
    return file.substr(file.find_last_of('/') + 1);
}

// A folder of the file and the picture beside it named relative to it.
std::string besideName(const std::string& file, const std::string& picture) {
    // For "ui/a.xml" and "ui/pic/a.png" the folder is "ui/" and the result "pic/a.png". A picture
    // outside that folder keeps its full listed name, and a file without a folder leaves it
    // unchanged too.
    std::string folder = file.substr(0, file.find_last_of('/') + 1);
    return picture.compare(0, folder.size(), folder) == 0 ? picture.substr(folder.size()) : picture;
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // One test covers both steps, because a stream that failed to open stays failed through the
    // write.
    if (out) return true;
    error = "cannot write " + path;
    return false;
}

bool writeBox(const std::string& path, const Size& size, const Color3B& color, const std::string& label,
              const std::vector<PictureList::Frame>& frames, std::string& error) {
    Canvas canvas(static_cast<int>(size.width), static_cast<int>(size.height));
    canvas.clear(engine::Color4B{color.r, color.g, color.b, 255});
    // The canvas measures from the bottom, so each box is flipped: on a sheet 100 high, a frame at
    // y 10 with height 30 ends at 40 and is drawn from 60.
    for (const PictureList::Frame& frame : frames) {
        // Frames are in picture pixels from the top.
        Rect box(frame.rect.origin.x, size.height - frame.rect.getMaxY(), frame.rect.size.width,
                 frame.rect.size.height);
        canvas.drawPlaceholder(box, frame.name, 255);
    }
    // The label shrinks with the box, so a height of 16 gives size 8. Under a height of 8 it would
    // fall below 4 and is left out, as it is when frames carry names of their own.
    float fontSize = std::min(14.0f, size.height / 2);
    if (frames.empty() && fontSize >= 4) {
        canvas.drawText({label}, fontSize, Rect(0, 0, size.width, size.height), engine::TextAlignment::Center,
                        engine::VerticalTextAlignment::Center, Color3B::white(), 255);
    }
    if (canvas.writePng(path)) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace

// Adds to the entries already held rather than replacing them. Each line is parsed on its own, by
// the kind its first word names.
bool PictureList::read(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the text.
        ++number;
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind) || kind[0] == '#') continue;
        Entry entry;
        entry.line = number;
        std::string size, color, extra;
        if (kind == "picture") {
            if (!(in >> entry.file >> size) || !readSize(size, entry.size))
                return fail("picture <file> <w>x<h>");
            entry.color = colorFor(entry.file);
            // The colour is optional: when the word is absent, the one made from the file name
            // stands.
            if (in >> color && !readColor(color, entry.color)) return fail("a colour is #rrggbb");
        } else if (kind == "sheet") {
            entry.kind = Entry::Kind::Sheet;
            if (!(in >> entry.file >> entry.picture >> size) || !readSize(size, entry.size))
                return fail("sheet <file> <picture> <w>x<h>");
            entry.color = colorFor(entry.picture);
        } else if (kind == "frame") {
            // Only the latest entry is looked at, so any other entry listed after a sheet ends its
            // run of frames.
            if (m_entries.empty() || m_entries.back().kind != Entry::Kind::Sheet)
                return fail("a frame follows its sheet");
            Frame frame;
            float x = 0, y = 0, w = 0, h = 0;
            if (!(in >> frame.name >> x >> y >> w >> h) || w <= 0 || h <= 0)
                return fail("frame <name> <x> <y> <w> <h>");
            frame.rect = Rect(x, y, w, h);
            const Size& sheet = m_entries.back().size;
            // Touching the edge is allowed: x 32 with width 32 fits a sheet 64 wide, since 64 is
            // not greater than 64.
            if (x < 0 || y < 0 || frame.rect.getMaxX() > sheet.width || frame.rect.getMaxY() > sheet.height)
                return fail("frame " + frame.name + " lies outside its sheet");
            m_entries.back().frames.push_back(frame);
            // The frame now lives inside its sheet, so the step that adds a new entry is skipped.
            continue;
        } else if (kind == "font") {
            entry.kind = Entry::Kind::Font;
            if (!(in >> entry.file >> entry.picture >> entry.fontSize) || entry.fontSize <= 0)
                return fail("font <file> <picture> <size>");
            // The box is sized from the font, so size 20 gives 160 by 40.
            entry.size = Size(entry.fontSize * 8, entry.fontSize * 2);
            entry.color = colorFor(entry.picture);
        } else if (kind == "particle") {
            entry.kind = Entry::Kind::Particle;
            if (!(in >> entry.file >> entry.picture)) return fail("particle <file> <picture>");
            entry.size = Size(32, 32);
            entry.color = Color3B::white();
        } else {
            return fail("unknown kind \"" + kind + "\"");
        }
        // A leftover word means the line holds more than its kind takes, and the entry is refused
        // before it is stored.
        if (in >> extra) return fail("unexpected \"" + extra + "\"");
        m_entries.push_back(entry);
    }
    return true;
}

bool PictureList::writeAll(const std::string& folder, std::string& error) const {
    for (const Entry& entry : m_entries) {
        if (!writeEntry(entry, folder, error)) return false;
    }
    return true;
}

// For a plain picture the file is the image itself; for the other kinds it is the description, and
// entry.picture names the image.
bool PictureList::writeEntry(const Entry& entry, const std::string& folder, std::string& error) const {
    std::string file = folder + "/" + entry.file;
    std::string picture = folder + "/" + entry.picture;
    // Errors from creating folders are dropped here because a folder that is still missing makes
    // the write below fail, and that is reported with its path.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    if (!entry.picture.empty())
        std::filesystem::create_directories(std::filesystem::path(picture).parent_path(), ignored);
    switch (entry.kind) {
        case Entry::Kind::Picture:
            return writeBox(file, entry.size, entry.color, baseName(entry.file), {}, error);
        case Entry::Kind::Sheet: {
            std::ostringstream sheet;
            sheet << "<spritesheet texture=\"" << besideName(entry.file, entry.picture) << "\">\n";
            for (const Frame& frame : entry.frames) {
                sheet << "  <frame name=\"" << frame.name << "\" x=\"" << frame.rect.origin.x << "\" y=\""
                      << frame.rect.origin.y << "\" w=\"" << frame.rect.size.width << "\" h=\""
                      << frame.rect.size.height << "\"/>\n";
            }
            sheet << "</spritesheet>\n";
            // The description is written first, and the image only if that worked, so error
            // describes the step that failed.
            return writeText(file, sheet.str(), error) &&
                   writeBox(picture, entry.size, entry.color, baseName(entry.picture), entry.frames, error);
        }
        case Entry::Kind::Font: {
            std::ostringstream font;
            font << "info face=\"DejaVu Sans\" size=" << entry.fontSize << "\n"
                 << "common lineHeight=" << entry.fontSize * 1.2f << " scaleW=" << entry.size.width
                 << " scaleH=" << entry.size.height << " pages=1\n"
                 << "page id=0 file=\"" << besideName(entry.file, entry.picture) << "\"\n";
            return writeText(file, font.str(), error) &&
                   writeBox(picture, entry.size, entry.color, baseName(entry.picture), {}, error);
        }
        case Entry::Kind::Particle: {
            std::ostringstream particle;
            // The texture is written as listed, not shortened against the description's folder as
            // it is for sheets and fonts.
            particle << "<particleSystem totalParticles=\"40\" duration=\"-1\" life=\"1\" lifeVar=\"0.5\""
                     << " emissionRate=\"40\" speed=\"60\" speedVar=\"20\" angle=\"90\" angleVar=\"360\""
                     << " startSize=\"16\" endSize=\"4\" texture=\"" << entry.picture << "\"/>\n";
            return writeText(file, particle.str(), error) &&
                   writeBox(picture, entry.size, entry.color, "", {}, error);
        }
    }
    // Every case above returns, so this is reached only by a kind outside the four.
    return true;
}
