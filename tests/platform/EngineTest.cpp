#include "EngineTest.h"

#include <cstdlib>
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/director/Director.h"
#include "platform/draw/PictureCache.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Scene.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

std::string pngHeader(int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

void EngineTest::SetUp() {
    char pattern[] = "/tmp/engine-test-XXXXXX";
    m_folder = std::string(mkdtemp(pattern)) + "/";
    resetEngine();
    FileUtils::getInstance()->setWritablePath(m_folder);
    FileUtils::getInstance()->setResourceRoot(m_folder);
    FileUtils::getInstance()->setSearchPaths({m_folder});
}

void EngineTest::TearDown() {
    resetEngine();
    std::filesystem::remove_all(m_folder);
}

void EngineTest::resetEngine() {
    TextureCache::getInstance()->reset();
    Director::getInstance()->reset();
    SpriteFrameCache::getInstance()->reset();
    TextureCache::getInstance()->reset();
    AutoreleasePool::getInstance()->drain();
    FileUtils::getInstance()->reset();
    UserDefault::getInstance()->reset();
    SecureStore::getInstance()->reset();
    Audio::getInstance()->reset();
    RenderTexture::setAvailable(true);
    PictureCache::getInstance()->reset();
}

std::string EngineTest::writeFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = m_folder + name;
    std::filesystem::create_directories(path.parent_path());
    FileUtils::getInstance()->writeFileAtomically(path.string(), bytes);
    return name;
}

std::string EngineTest::writePng(const std::string& name, int width, int height) {
    return writeFile(name, pngHeader(width, height));
}

Scene* EngineTest::runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames(1);
    return scene;
}

void EngineTest::frames(int count) {
    Director::getInstance()->step(count);
}
