#pragma once

#include <string>
#include <vector>

#include "platform/textures/SpriteFrame.h"
#include "platform/textures/Texture2D.h"

// What the free functions below loaded into the engine caches, so that a
// screen change can unload exactly that (clearGameCache) while pictures
// loaded elsewhere (the UI sheets of start-up) stay.
class CTexture2DCache {
public:
    // Full paths of textures loaded by findTexture2D or the battle preload.
    void addTexture(const std::string& path) { m_textures.push_back(path); }
    // Names of sprite frames made by findFrame.
    void addFrame(const std::string& name) { m_frames.push_back(name); }
    const std::vector<std::string>& getTextures() const { return m_textures; }
    const std::vector<std::string>& getFrames() const { return m_frames; }
    // Unloads every recorded frame and texture (with the frames cut from
    // it) and empties both lists.
    void clear();

    // Picture names come from downloaded tables and duel hosts: a name is
    // loaded only when it stays inside the resource folders, that is, it
    // is relative or lies under a search path or the resource root, and has no ".." part.
    static bool isSafeName(const std::string& name);

private:
    std::vector<std::string> m_textures;
    std::vector<std::string> m_frames;
};

extern CTexture2DCache g_Texture2DCache;

// The engine's texture for a file; loaded (synchronously) and recorded when
// the cache does not hold it yet. Null when it cannot be loaded or the name
// is refused (logged).
engine::Texture2D* findTexture2D(const std::string& file);
// The frame cache's frame of that name; when absent, a frame covering the
// whole texture of the same file (findTexture2D), added to the frame cache
// and recorded. Null when the picture cannot be loaded.
engine::SpriteFrame* findFrame(const std::string& name);
// Pictures load on demand; nothing to do.
int loadTexture2D(const std::string& file);
void clearGameCache();
