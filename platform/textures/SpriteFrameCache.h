#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/textures/SpriteFrame.h"

namespace engine {

// Sprite frames by name.
//
// Sheet files are XML of this engine's own:
//   <spritesheet texture="ui.png">
//     <frame name="btn.png" x="0" y="0" w="120" h="40"
//            rotated="0" offsetX="0" offsetY="0" originalW="120" originalH="40"/>
//   </spritesheet>
// x, y, w, h are the frame's rectangle in the texture; the other attributes
// are optional (not rotated, no offset, original size = w x h). The texture
// attribute names a file beside the sheet; without it the sheet's name with
// ".png" in place of its extension is used. A sheet is read once; a frame
// name read again replaces the earlier frame.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Logs "%s not found" and adds nothing when the sheet or its texture
    // cannot be read.
    void addSpriteFramesWithFile(const std::string& sheetFile);
    void addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFramesFromFile(const std::string& sheetFile);
    size_t size() const { return m_frames.size(); }

    void reset();

private:
    SpriteFrameCache() = default;
    void readSheet(const std::string& sheetFile, const std::string& textureFile);

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::set<std::string> m_loadedSheets;
};

}  // namespace engine
