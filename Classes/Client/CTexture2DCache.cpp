/*
 * Finds textures and frames by name, loading them on a miss. findFrame builds on findTexture2D;
 * both ask the engine cache first, then check the name, then load and record the result in
 * g_Texture2DCache. clear walks those records to unload the same pictures again.
 */
#include "Client/CTexture2DCache.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

using engine::FileUtils;
using engine::SpriteFrameCache;
using engine::TextureCache;

CTexture2DCache g_Texture2DCache;

namespace {
// Splits the path at both kinds of slash and looks for a part that is exactly "..": "ui/../a.png"
// is caught, "a..b.png" is not.
bool hasParentPart(const std::string& path, size_t start) {
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        // After the last part start lies beyond the size, which ends the loop.
        start = end + 1;
    }
    return false;
}

bool refused(const std::string& name) {
    if (CTexture2DCache::isSafeName(name)) return false;
    engine::log("refusing picture \"%s\" outside the resources", name.c_str());
    return true;
}
}  // namespace

bool CTexture2DCache::isSafeName(const std::string& name) {
    // Callers may pass a name the file utilities already resolved.
    const FileUtils* files = FileUtils::getInstance();
    // Where the check for ".." begins. A known folder at the front is skipped, since its own path
    // may contain such a part.
    size_t start = 0;
    auto under = [&](const std::string& folder) {
        // An empty folder would match every name, absolute ones included, so it does not count.
        if (folder.empty() || name.compare(0, folder.size(), folder) != 0) return false;
        start = folder.size();
        return true;
    };
    // Stops at the first folder that fits, leaving start at its length: "/res/a.png" under "/res/"
    // is checked from position 5.
    bool resolved = std::any_of(files->getSearchPaths().begin(), files->getSearchPaths().end(), under) ||
                    under(files->getResourceRoot());
    // An absolute name is accepted only below one of the known folders.
    if (!resolved && !name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    return !hasParentPart(name, start);
}

void CTexture2DCache::clear() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    for (const auto& name : m_frames) frames->removeSpriteFrameByName(name);
    for (const auto& path : m_textures) {
        // Frames cut from a texture are found through it, so they have to go before the texture
        // leaves its cache.
        if (engine::Texture2D* texture = textures->textureForKey(path))
            frames->removeSpriteFramesFromTexture(texture);
        if (!path.empty()) textures->removeTextureForKey(path);
    }
    m_frames.clear();
    m_textures.clear();
}

// What the caches hold is returned as it is: only a load is refused.
engine::Texture2D* findTexture2D(const std::string& file) {
    TextureCache* cache = TextureCache::getInstance();
    if (engine::Texture2D* cached = cache->textureForKey(file)) return cached;
    if (refused(file)) return nullptr;
    engine::Texture2D* texture = cache->addImage(file);
    // Records the texture's own path rather than the name asked for, and clear uses that path as
    // the key.
    if (texture) g_Texture2DCache.addTexture(texture->getPath());
    return texture;
}

engine::SpriteFrame* findFrame(const std::string& name) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (engine::SpriteFrame* cached = frames->spriteFrameByName(name)) return cached;
    if (refused(name)) return nullptr;
    // This call records a newly loaded texture itself; the frame is recorded separately below, so
    // clear removes both.
    engine::Texture2D* texture = findTexture2D(name);
    if (!texture) return nullptr;
    engine::Size size = texture->getContentSize();
    frames->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height)), name);
    g_Texture2DCache.addFrame(name);
    // Read back from the cache, so the caller gets the very frame the cache holds.
    return frames->spriteFrameByName(name);
}

int loadTexture2D(const std::string&) {
    return 1;
}

void clearGameCache() {
    g_Texture2DCache.clear();
}
