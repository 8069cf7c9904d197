#include "WidgetTest.h"

#include <filesystem>

#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/UrlOpener.h"
#include "Client/GameAnimationManager.h"
#include "Client/GameLauncher.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/director/Application.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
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

// A JPEG start of image and frame header.
std::string jpegHeader(int width, int height) {
    std::string bytes("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
    for (int value : {height, width}) {
        bytes += static_cast<char>((value >> 8) & 0xFF);
        bytes += static_cast<char>(value & 0xFF);
    }
    return bytes + std::string(10, '\0');
}

}  // namespace

void WidgetTest::SetUp() {
    m_web = std::make_shared<ScriptedHttpBackend>();
    m_launched = std::make_unique<LaunchedApp>(960, 640, TargetPlatform::Android, false);
    // The animation table loads with the tables at launch.
    GameAnimationManager::installLoadHook();
    HttpClient::getInstance()->setBackend(m_web);
    FileUtils::getInstance()->addSearchPath(m_launched->writable());
    UrlOpener::setOpener([this](const std::string& url) {
        m_opened.push_back(url);
        return true;
    });
    GameLauncher::onSurfaceCreated(960, 640);
    frames(1);
    showScreen(Layer::create());
    m_log = std::make_unique<LogCapture>();
}

void WidgetTest::TearDown() {
    Transferring::reset();
    MessageBox3::reset();
    ConfigScr::reset();
    m_log.reset();
    m_launched.reset();
    g_Texture2DCache.clear();
    GameAnimationManager::getInstance().reset();
    GameRes::setLoadedHook(nullptr);
    UrlOpener::reset();
}

void WidgetTest::showScreen(Layer* screen) {
    m_scene = Scene::create();
    m_screen = screen;
    m_scene->addChild(m_screen);
    Director::getInstance()->replaceScene(m_scene);
    frames(1);
}

void WidgetTest::tap(Node* node) {
    ASSERT_TRUE(node);
    const Size& size = node->getContentSize();
    Point middle = node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    TouchDispatcher::getInstance()->tap(middle);
}

void WidgetTest::tapAt(float x, float y) {
    TouchDispatcher::getInstance()->tap(Point(x, y));
}

void WidgetTest::frames(int count) {
    Director::getInstance()->step(count);
}

std::string WidgetTest::writePicture(const std::string& name, int width, int height) const {
    std::filesystem::path path = m_launched->writable() + name;
    std::filesystem::create_directories(path.parent_path());
    bool jpeg = path.extension() == ".jpg";
    FileUtils::getInstance()->writeFileAtomically(
        path.string(), jpeg ? jpegHeader(width, height) : pngHeader(width, height));
    return name;
}

std::vector<std::string> WidgetTest::takeEffects() {
    const std::vector<std::string>& played = Audio::getInstance()->getPlayedEffects();
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}

void WidgetTest::recordLocal(std::initializer_list<unsigned short> eventIds) {
    for (unsigned short id : eventIds) {
        DC()->installLocalEventHandle(EventCallback(id, EventHandler(this, &WidgetTest::onLocalEvent)));
    }
}

void WidgetTest::onLocalEvent(GameEvent* event) {
    m_raised.push_back(event);
    m_raisedIds.push_back(event->getEventId());
}
