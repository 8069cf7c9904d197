/*
 * Gives each engine test a clean set of engine singletons and its own folder of files to load. The
 * same reset runs before and after a test, so nothing passes from one to the next through the
 * caches, the director or the random numbers. Files a test writes land in a pictures folder under
 * the test's resource root, which is on the engine's search path, so the returned name is enough
 * to load them.
 */
#include "ClientEngineTest.h"

#include <filesystem>
#include <map>
#include <utility>

#include "Client/CTexture2DCache.h"
#include "Client/GameAnimationManager.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

ClientEngineTest::ClientEngineTest() {
    resetEngine();
    // The folder is made before it becomes a search path; picturePath("") is the folder itself.
    std::filesystem::create_directories(picturePath(""));
    FileUtils::getInstance()->addSearchPath(picturePath(""));
    // Only the test's own files: not the pictures the build writes.
    FileUtils::getInstance()->setResourceRoot("");
}

ClientEngineTest::~ClientEngineTest() {
    resetEngine();
    // The hook is static and would outlive the test, so it is cleared here for the next one.
    GameRes::setLoadedHook(nullptr);
}

void ClientEngineTest::resetEngine() {
    TextureCache::getInstance()->reset();
    Director::getInstance()->reset();
    TouchDispatcher::getInstance()->reset();
    AutoreleasePool::getInstance()->drain();
    g_Texture2DCache.clear();
    SpriteFrameCache::getInstance()->reset();
    // A second pass over the texture cache, now that the director, the autorelease pool, the
    // texture records and the sprite frames have been emptied.
    TextureCache::getInstance()->reset();
    Audio::getInstance()->reset();
    GameAnimationManager::getInstance().reset();
    Random::reset();
}

std::string ClientEngineTest::writeFile(const std::string& name, const std::string& text) const {
    std::filesystem::path path = picturePath(name);
    // Lets a name carry subfolders: "a/b.png" gets its folder "a" first.
    std::filesystem::create_directories(path.parent_path());
    ResTestFolder::write(path.string(), text);
    return name;
}

// A flat picture, encoded once per size for the whole program.
std::string ClientEngineTest::writePicture(const std::string& name, int width, int height) const {
    static std::map<std::pair<int, int>, std::string> s_encoded;
    // A size not seen before inserts an empty string, which marks it as still to be encoded; the
    // reference then fills the map entry in place.
    std::string& bytes = s_encoded[{width, height}];
    if (bytes.empty()) {
        std::string scratch = picturePath(".encoded.png");
        Canvas picture(width, height);
        picture.clear(Color4B{200, 120, 40, 255});
        picture.writePng(scratch);
        bytes = ResTestFolder::read(scratch);
        // The scratch file sits in the searched folder, so it is removed once its bytes are in
        // memory.
        std::filesystem::remove(scratch);
    }
    return writeFile(name, bytes);
}

std::string ClientEngineTest::picturePath(const std::string& name) const {
    return m_res.root() + "/pictures/" + name;
}

Scene* ClientEngineTest::runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->step(1);
    return scene;
}

void ClientEngineTest::frames(int count) {
    Director::getInstance()->step(count);
}
