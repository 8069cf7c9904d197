/*
 * Launches the application against scripted hosts and lets tests see what its requests did: open
 * boxes, the busy overlay, log lines and local events. The constructor sets the hosts and steps
 * the first frames; recordLocal then subscribes the fixture to events, which onLocalEvent collects
 * in m_heard. The destructor drops those subscriptions and resets shared static state, so that it
 * does not carry into the next test.
 */
#include "WebClientTest.h"

#include <fstream>
#include <sstream>

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/UrlOpener.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/WebSettings.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"

WebClientTest::WebClientTest() {
    WebSettings::setEntryHost(kEntryHost);
    UrlOpener::setOpener([](const std::string&) { return true; });
    // The entry host is set before this call because the launch can already send requests. The
    // game host is assigned after the two frames, replacing whatever they left there.
    GameLauncher::onSurfaceCreated(960, 640);
    frames(2);
    ClientLogic::s_myDomain = kGameHost;
}

WebClientTest::~WebClientTest() {
    // The launched member is destroyed after this body, so the logic can still be reached here;
    // logic() itself dereferences without a check.
    if (launched.logic()) {
        for (unsigned short id : m_recorded)
            logic().uninstallLocalEventHandle(
                EventCallback(id, EventHandler(this, &WebClientTest::onLocalEvent)));
    }
    Transferring::reset();
    UrlOpener::reset();
    GameRes::setLoadedHook(nullptr);
    engine::Random::reset();
    engine::Clock::reset();
}

std::string WebClientTest::answer(const std::string& file) {
    std::ifstream in(std::string(VELMORA_ANSWERS) + file, std::ios::binary);
    // A missing file fails the test, but the call still returns, with an empty string.
    EXPECT_TRUE(in) << "no canned answer " << file;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string WebClientTest::entryUrl(const std::string& method) {
    return std::string("http://") + kEntryHost + "/velmora_entrance/velmora_entrance.asmx/" + method;
}

std::string WebClientTest::gameUrl(const std::string& method, const std::string& service) {
    return std::string("http://") + kGameHost + "/" + service + "/" + method;
}

std::vector<MessageBox2*> WebClientTest::boxes() const {
    std::vector<MessageBox2*> found;
    // Depth first, a parent before its children, looking inside found boxes too. It is a
    // std::function because the lambda calls itself.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child)) found.push_back(box);
            walk(child);
        }
    };
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) walk(scene);
    return found;
}

std::vector<std::string> WebClientTest::boxTexts() const {
    std::vector<std::string> texts;
    for (MessageBox2* box : boxes())
        texts.push_back(box->getMessageLabel() ? box->getMessageLabel()->getString() : "?");
    return texts;
}

bool WebClientTest::overlayOpen() {
    Transferring* overlay = Transferring::getTransferring();
    return overlay && overlay->getParent();
}

bool WebClientTest::linesInOrder(const std::vector<std::string>& expected, size_t from) const {
    size_t next = 0;
    for (size_t i = from; i < lines().size(); ++i) {
        const std::string& line = lines()[i];
        // A line satisfies one entry at most: with "a" and "b" expected, the lines "b1", "a1",
        // "b2" match at the second and third.
        if (next < expected.size() && line.rfind(expected[next], 0) == 0) ++next;
    }
    return next == expected.size();
}

void WebClientTest::recordLocal(std::initializer_list<unsigned short> ids) {
    for (unsigned short id : ids) {
        logic().installLocalEventHandle(EventCallback(id, EventHandler(this, &WebClientTest::onLocalEvent)));
        m_recorded.push_back(id);
    }
}

void WebClientTest::onLocalEvent(GameEvent* event) {
    Heard heard{event->getEventId(), 0, ""};
    if (auto* failed = dynamic_cast<EV_LoginFailed*>(event)) {
        heard.kind = failed->kind;
        heard.text = failed->text;
    }
    m_heard.push_back(heard);
}

void WebClientTest::showRoleClassScreen() {
    engine::Director::getInstance()->replaceScene(CreateRoleScene::scene());
    frames(1);
}
