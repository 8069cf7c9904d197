/*
 * Loads pictures and keeps one texture per full path, either at once or through a worker thread.
 * Both ways end in insert, which stores nothing when the bytes cannot be read as a picture, so a
 * later request reads the file again. The worker reads bytes and posts a completion; it leaves
 * m_textures to that completion, because m_mutex guards the job queue and the busy count but not
 * the map.
 */
#include "platform/textures/TextureCache.h"

#include "platform/base/Log.h"
#include "platform/director/MainThreadQueue.h"
#include "platform/files/FileUtils.h"
#include "platform/textures/ImageInfo.h"

namespace engine {
namespace {
// Retains the call-back's target for as long as the completion exists,
// delivered or dropped.
std::shared_ptr<Ref> holdTarget(const Selector<Ref*>& callback) {
    Ref* target = callback.targetRef();
    if (!target) return nullptr;
    target->retain();
    // Copies of a Job share this one retain, and the release comes when the last copy is gone.
    return std::shared_ptr<Ref>(target, [](Ref* ref) { ref->release(); });
}
}  // namespace

struct TextureCache::Job {
    std::string path;
    Selector<Ref*> callback;
    std::shared_ptr<Ref> hold;
};

TextureCache* TextureCache::getInstance() {
    // Never destroyed: the worker may still wait for jobs at exit.
    static TextureCache* s_instance = new TextureCache();
    return s_instance;
}

std::string TextureCache::keyFor(const std::string& fileName) const {
    return FileUtils::getInstance()->fullPathForFilename(fileName);
}

Texture2D* TextureCache::insert(const std::string& path, const std::string& bytes, bool readable) {
    ImageInfo info;
    if (!readable || !ImageInfo::read(bytes, info)) {
        log("%s not found", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(info.width, info.height, path);
    m_textures[path] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    std::string path = keyFor(fileName);
    if (Texture2D* cached = textureForKey(path)) return cached;
    std::string bytes;
    bool readable = FileUtils::getInstance()->getFileData(path, bytes);
    return insert(path, bytes, readable);
}

void TextureCache::addImageAsync(const std::string& fileName, const Selector<Ref*>& callback) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(Job{keyFor(fileName), callback, holdTarget(callback)});
        // Counts a job from queueing until its completion is posted. The job the worker has
        // already taken out of m_jobs is included, so an empty queue does not mean idle.
        ++m_busy;
        if (!m_worker.joinable()) m_worker = std::thread(&TextureCache::workerLoop, this);
    }
    m_wake.notify_one();
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_jobs.empty(); });
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // The file is read without the lock, so new requests are not held up by a slow read.
        lock.unlock();
        auto bytes = std::make_shared<std::string>();
        bool readable = !job.path.empty() && FileUtils::getInstance()->getFileData(job.path, *bytes);
        MainThreadQueue::getInstance()->post([this, job, bytes, readable] {
            // Looks in the cache again, since addImage or an earlier completion for the same path
            // may have stored the texture after the request was made.
            Texture2D* texture = textureForKey(job.path);
            if (!texture) texture = insert(job.path, *bytes, readable);
            job.callback(texture);
        });
        lock.lock();
        // Comes after the post, so once waitForAsyncLoads returns, the finished jobs have been
        // handed to the main thread's queue.
        if (--m_busy == 0) m_idle.notify_all();
    }
}

Texture2D* TextureCache::textureForKey(const std::string& fileName) const {
    auto found = m_textures.find(fileName);
    if (found == m_textures.end()) found = m_textures.find(keyFor(fileName));
    return found == m_textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() != texture) continue;
        m_textures.erase(it);
        return;
    }
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    if (m_textures.erase(fileName) == 0) m_textures.erase(keyFor(fileName));
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_busy == 0; });
}

void TextureCache::reset() {
    waitForAsyncLoads();
    m_textures.clear();
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    Texture2D::PVRImagesHavePremultipliedAlpha(false);
}

void TextureCache::dumpCachedTextureInfo() const {
    unsigned long totalBytes = 0;
    for (const auto& [path, texture] : m_textures) {
        // The cast makes the whole product unsigned long instead of int. A 1024 x 512 RGBA8888
        // texture takes 2097152 bytes, logged as 2048 KB.
        unsigned long bytes = static_cast<unsigned long>(texture->getPixelsWide()) *
                              texture->getPixelsHigh() * Texture2D::bytesPerPixel(texture->getPixelFormat());
        totalBytes += bytes;
        // The cache's own reference is not counted.
        log("%s: %d x %d, %u references, %lu KB", path.c_str(), texture->getPixelsWide(),
            texture->getPixelsHigh(), texture->getReferenceCount() - 1, bytes / 1024);
    }
    // Divides the summed bytes, so the total can exceed the sum of the lines: two textures of 1536
    // bytes show 1 KB each but 3 KB together.
    log("TextureCache: %zu textures, %lu KB", m_textures.size(), totalBytes / 1024);
}

}  // namespace engine
