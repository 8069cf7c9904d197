#include "ClientEngineTest.h"

#include <filesystem>

#include "Client/CTexture2DCache.h"
#include "Client/GameAnimationManager.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {
// A PNG signature and header chunk: all the headless engine reads.
std::string pngHeader(int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}
}  // namespace

ClientEngineTest::ClientEngineTest(const std::string& bundle) : m_res(bundle) {
    resetEngine();
    std::filesystem::create_directories(picturePath(""));
    FileUtils::getInstance()->addSearchPath(picturePath(""));
    // Only the test's own files: not the pictures the build writes.
    FileUtils::getInstance()->setResourceRoot("");
}

ClientEngineTest::~ClientEngineTest() {
    resetEngine();
    GameRes::setLoadedHook(nullptr);
}

void ClientEngineTest::resetEngine() {
    TextureCache::getInstance()->reset();
    Director::getInstance()->reset();
    TouchDispatcher::getInstance()->reset();
    AutoreleasePool::getInstance()->drain();
    g_Texture2DCache.clear();
    SpriteFrameCache::getInstance()->reset();
    TextureCache::getInstance()->reset();
    Audio::getInstance()->reset();
    GameAnimationManager::getInstance().reset();
    Random::reset();
}

std::string ClientEngineTest::writeFile(const std::string& name, const std::string& text) const {
    std::filesystem::path path = picturePath(name);
    std::filesystem::create_directories(path.parent_path());
    ResTestFolder::write(path.string(), text);
    return name;
}

std::string ClientEngineTest::writePicture(const std::string& name, int width, int height) const {
    return writeFile(name, pngHeader(width, height));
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
