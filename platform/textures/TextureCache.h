#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// Textures by full path (file names go through FileUtils' search paths).
// The cache retains what it holds. A file that is missing or not a picture
// logs "%s not found" and gives null, never a crash.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Loads now; null on failure.
    Texture2D* addImage(const std::string& fileName);
    // Reads the file on a worker thread. The call-back always comes on the
    // main thread inside a later frame (never inside this call), with the
    // texture, or with null when the file cannot be loaded; its target is
    // retained until then. Completions arrive in the order of the calls.
    void addImageAsync(const std::string& fileName, const Selector<Ref*>& callback);
    Texture2D* textureForKey(const std::string& fileName) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& fileName);
    void removeAllTextures();
    size_t size() const { return m_textures.size(); }
    // Logs one line per texture held ("<path>: <w> x <h>, <n> references,
    // <k> KB") and a total ("TextureCache: <n> textures, <k> KB"), so a
    // scene change can be checked for what it left loaded.
    void dumpCachedTextureInfo() const;

    // Tests: blocks until the worker has read every file asked for; the
    // call-backs still wait for the next frame.
    void waitForAsyncLoads();
    // Tests: empties the cache, waits for the worker and drops undelivered
    // completions' retains; default pixel format and PVR flag back.
    void reset();

private:
    struct Job;

    TextureCache() = default;
    std::string keyFor(const std::string& fileName) const;
    Texture2D* insert(const std::string& path, const std::string& bytes, bool readable);
    void workerLoop();

    std::map<std::string, RefPtr<Texture2D>> m_textures;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    int m_busy = 0;
    std::thread m_worker;
};

}  // namespace engine
