/*
 * Turns sprite sheets into named frames kept in one shared map. Both ways of adding a sheet go
 * through readSheet, which loads the XML, settles the texture's file name, gets the picture from
 * TextureCache and builds a frame for each named element. m_loadedSheets makes a repeated load
 * return early. The map does not record which sheet a frame came from, so removal by sheet reads
 * the XML again to learn the names.
 */
#include "platform/textures/SpriteFrameCache.h"

#include <tinyxml.h>

#include "platform/base/Log.h"
#include "platform/files/XmlFile.h"
#include "platform/textures/TextureCache.h"

namespace engine {
namespace {
// A missing or non-numeric attribute leaves value as it was, so the fallback comes back.
float attribute(const TiXmlElement* element, const char* name, float fallback) {
    double value = fallback;
    element->QueryDoubleAttribute(name, &value);
    return static_cast<float>(value);
}

// The slash is kept so that a file name can be appended directly: "ui/menu.xml" gives "ui/".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string defaultTextureFor(const std::string& sheetFile) {
    size_t dot = sheetFile.find_last_of('.');
    size_t slash = sheetFile.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/menu" becomes
    // "v1.2/menu.png", while "ui/menu.xml" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return sheetFile + ".png";
    return sheetFile.substr(0, dot) + ".png";
}

SpriteFrame* frameFrom(const TiXmlElement* element, Texture2D* texture) {
    Rect rect(attribute(element, "x", 0), attribute(element, "y", 0), attribute(element, "w", 0),
              attribute(element, "h", 0));
    int rotated = 0;
    element->QueryIntAttribute("rotated", &rotated);
    Point offset(attribute(element, "offsetX", 0), attribute(element, "offsetY", 0));
    Size original(attribute(element, "originalW", rect.size.width),
                  attribute(element, "originalH", rect.size.height));
    return SpriteFrame::createWithTexture(texture, rect, rotated != 0, offset, original);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache s_instance;
    return &s_instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    readSheet(sheetFile, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile) {
    readSheet(sheetFile, textureFile);
}

void SpriteFrameCache::readSheet(const std::string& sheetFile, const std::string& textureFile) {
    // Only the sheet name is compared, so asking again with another texture file changes nothing
    // while the sheet is marked as loaded.
    if (m_loadedSheets.count(sheetFile)) return;
    TiXmlDocument document;
    if (!XmlFile::load(sheetFile, document)) {
        log("%s not found", sheetFile.c_str());
        return;
    }
    const TiXmlElement* root = document.RootElement();
    std::string textureName = textureFile;
    if (textureName.empty()) {
        const char* named = root->Attribute("texture");
        textureName = named ? folderOf(sheetFile) + named : defaultTextureFor(sheetFile);
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) return;
    for (const TiXmlElement* e = root->FirstChildElement("frame"); e; e = e->NextSiblingElement("frame")) {
        const char* name = e->Attribute("name");
        if (name) addSpriteFrame(frameFrom(e, texture), name);
    }
    // Marked last, so a sheet that could not be read, or whose texture could not, is tried again
    // on the next call.
    m_loadedSheets.insert(sheetFile);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        it = it->second->getTexture() == texture ? m_frames.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetFile) {
    TiXmlDocument document;
    // The mark goes before the load is tried, so the sheet can be added again even when its file
    // cannot be read now; its frames then stay in the map.
    m_loadedSheets.erase(sheetFile);
    if (!XmlFile::load(sheetFile, document)) return;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("frame"); e;
         e = e->NextSiblingElement("frame")) {
        if (const char* name = e->Attribute("name")) m_frames.erase(name);
    }
}

void SpriteFrameCache::reset() {
    m_frames.clear();
    m_loadedSheets.clear();
}

}  // namespace engine
