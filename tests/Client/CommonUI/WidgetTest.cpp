/*
 * Launches the application around each widget test and supplies the taps, frames, pictures and
 * event records that the tests work with. SetUp launches first, then swaps in an empty scripted
 * back end, puts a layer on the screen and only then starts the log capture, so a test sees
 * nothing of the launch in either. Taps and frames go through the engine's singletons and so act
 * on whatever scene is running. Played sounds are read against a running count, and local events
 * are appended to two lists that stay in step.
 */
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
#include "platform/controls/ControlButton.h"
#include "platform/director/Application.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// A JPEG start of image and frame header.
std::string jpegHeader(int width, int height) {
    // The length is given because the fifth byte is zero; built from the pointer alone, the string
    // would end after four bytes.
    std::string bytes("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
    for (int value : {height, width}) {
        // Height goes before width, each as two bytes with the high one first: 300 becomes 0x01
        // 0x2C.
        bytes += static_cast<char>((value >> 8) & 0xFF);
        bytes += static_cast<char>(value & 0xFF);
    }
    // The segment length 0x0011 is 17: two length bytes, one precision byte and four size bytes
    // make 7, and these ten zeros fill the rest.
    return bytes + std::string(10, '\0');
}

}  // namespace

void WidgetTest::SetUp() {
    m_launched = std::make_unique<LaunchedApp>(960, 640, TargetPlatform::Android, false);
    FileUtils::getInstance()->addSearchPath(m_launched->writable());
    UrlOpener::setOpener([this](const std::string& url) {
        m_opened.push_back(url);
        return true;
    });
    GameLauncher::onSurfaceCreated(960, 640);
    frames(1);
    // The widgets' own requests, after the launch's version check.
    freshWeb();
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
    // The opener captures this fixture, so it must not outlive it.
    UrlOpener::reset();
}

void WidgetTest::freshWeb() {
    m_web = std::make_shared<ScriptedHttpBackend>();
    HttpClient::getInstance()->setBackend(m_web);
}

void WidgetTest::showScreen(Layer* screen) {
    m_scene = Scene::create();
    m_screen = screen;
    m_scene->addChild(m_screen);
    Director::getInstance()->replaceScene(m_scene);
    frames(1);
}

void WidgetTest::tap(Node* node) {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    ASSERT_TRUE(node);
    const Size& size = node->getContentSize();
    Point middle = node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    TouchDispatcher::getInstance()->tap(middle);
}

// The press handler keeps a reference to the caller's counter, so the counter must live as long as
// the button can be tapped.
ControlButton* WidgetTest::addCountingButton(float x, float y, int& presses) {
    ControlButton* button = ControlButton::create("Go", "Arial", 20);
    button->setPreferredSize(Size(100, 50));
    button->setPosition(x, y);
    button->addTargetWithActionForControlEvents(Control::Handler(std::function<void(Ref*, ControlEvent)>(
                                                    [&presses](Ref*, ControlEvent) { ++presses; })),
                                                ControlEvent::TouchUpInside);
    m_screen->addChild(button);
    return button;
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
    // A .jpg gets a header without image data, enough to read its size from but not to draw; other
    // names get a real PNG in one flat colour.
    if (path.extension() == ".jpg") {
        FileUtils::getInstance()->writeFileAtomically(path.string(), jpegHeader(width, height));
        return name;
    }
    Canvas picture(width, height);
    picture.clear(Color4B{200, 120, 40, 255});
    picture.writePng(path.string());
    return name;
}

std::vector<std::string> WidgetTest::takeEffects() {
    const std::vector<std::string>& played = Audio::getInstance()->getPlayedEffects();
    // Copies what lies past the count of the last call: with 2 seen and 5 played it returns the
    // last 3. This relies on the played list not shrinking between calls.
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
    // The id is copied while the event is at hand, so a test can check it later without following
    // the stored pointer.
    m_raisedIds.push_back(event->getEventId());
}
