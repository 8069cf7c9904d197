/*
 * Drives the start-up screens frame by frame against a scripted HTTP back end, so a test decides
 * what is answered and when. A test registers answers by full URL, starts the application with
 * launch() or goes straight to showLogin(), then taps nodes and steps frames. What happened is
 * read back from the list of sent requests, the node tree, the opened links and the played
 * effects. Answers belong before the frames that need them, and taps after finishFade(), since
 * touches are off during a scene change.
 */
#include "LoginFixture.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "Client/ClientSettings.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/UrlOpener.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/WebSettings.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/TouchDispatcher.h"

// The launched member is already constructed when this body runs, so settings can be written, and
// the application itself has not started yet. The opener keeps this fixture's address and reports
// success without opening a link.
LoginFixture::LoginFixture() {
    WebSettings::setEntryHost(kEntryHost);
    UrlOpener::setOpener([this](const std::string& url) {
        m_opened.push_back(url);
        return true;
    });
    ClientSettings::setString(ClientSettings::kBindGuid, kGuid);
}

// These are process-wide: without the resets the next test would inherit an overlay or a hook, and
// the opener would still point at this destroyed fixture.
LoginFixture::~LoginFixture() {
    Transferring::reset();
    UrlOpener::reset();
    GameRes::setLoadedHook(nullptr);
}

void LoginFixture::launch() {
    GameLauncher::onSurfaceCreated(960, 640);
    frames(1);
}

LoginScene* LoginFixture::showLogin() {
    engine::Director::getInstance()->replaceScene(LoginScene::scene());
    frames(1);
    return runningScreen<LoginScene>();
}

std::string LoginFixture::canned(const std::string& file) {
    std::ifstream in(std::string(VELMORA_ANSWERS) + file, std::ios::binary);
    EXPECT_TRUE(in) << "no canned answer " << file;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string LoginFixture::entryUrl(const std::string& method) {
    return std::string("http://") + kEntryHost + "/velmora_entrance/velmora_entrance.asmx/" + method;
}

std::string LoginFixture::gameUrl(const std::string& method) {
    return std::string("http://") + kGameHost + "/velmora.asmx/" + method;
}

void LoginFixture::answerEntry(const std::string& method, const std::string& document) {
    web().addAnswer(entryUrl(method), document);
}

void LoginFixture::answerGame(const std::string& method, const std::string& document) {
    web().addAnswer(gameUrl(method), document);
}

// Messages are paired with ids by position; a missing or empty one adds no element. With ids {1,
// 2} and messages {"", "busy"} only S2 carries a system message. Texts go in unescaped, so they
// must be valid XML content.
std::string LoginFixture::serverList(const std::vector<int>& ids, const std::vector<std::string>& messages) {
    std::string list = "<NewDataSet>";
    for (size_t i = 0; i < ids.size(); ++i) {
        std::string id = std::to_string(ids[i]);
        list += "<GroupServer><m_serverID>" + id + "</m_serverID><m_serverName>S" + id +
                "</m_serverName><m_domain>" + kGameHost + "</m_domain><m_pvpServerIP>" + kGameHost +
                "</m_pvpServerIP><m_rating>0</m_rating>";
        if (i < messages.size() && !messages[i].empty()) list += "<m_sysMsg>" + messages[i] + "</m_sysMsg>";
        list += "</GroupServer>";
    }
    return list + "</NewDataSet>";
}

// A request that release() refuses is passed over, so with two requests to one URL a second call
// reaches the later one.
bool LoginFixture::releaseRequest(const std::string& url) {
    const auto& sent = web().sent();
    for (size_t i = 0; i < sent.size(); ++i)
        if (sent[i].url == url && web().release(i)) return true;
    return false;
}

std::vector<std::string> LoginFixture::urlsFrom(size_t from) const {
    std::vector<std::string> urls;
    const auto& sent = launched.web().sent();
    for (size_t i = from; i < sent.size(); ++i) urls.push_back(sent[i].url);
    return urls;
}

size_t LoginFixture::sentCount(const std::string& url) const {
    size_t count = 0;
    for (const auto& sent : launched.web().sent()) count += sent.url == url;
    return count;
}

// Each match overwrites the one before, which leaves the last.
std::string LoginFixture::lastBody(const std::string& url) const {
    std::string body;
    for (const auto& sent : launched.web().sent())
        if (sent.url == url) body = sent.body;
    return body;
}

engine::Node* LoginFixture::firstChild() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() > 0 ? running->getChildren()[0] : nullptr;
}

bool LoginFixture::fading() {
    return !engine::TouchDispatcher::getInstance()->isDispatchEvents();
}

// Counts frames at 60 to the second, so 30 steps give 0.5. The limit of 600 frames, 10 seconds,
// ends the loop if touches never come back on.
double LoginFixture::finishFade() {
    int steps = 0;
    while (fading() && steps < 600) {
        frames(1);
        ++steps;
    }
    return steps / 60.0;
}

// A box is listed before those nested in it, and the search goes on inside it. With neither a node
// nor a running scene the list is empty.
std::vector<MessageBox2*> LoginFixture::boxes(engine::Node* under) {
    if (!under) under = engine::Director::getInstance()->getRunningScene();
    std::vector<MessageBox2*> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child)) found.push_back(box);
            walk(child);
        }
    };
    if (under) walk(under);
    return found;
}

std::vector<std::string> LoginFixture::boxTexts(engine::Node* under) {
    std::vector<std::string> texts;
    // A box without a label yields "?", so the texts stay in step with boxes().
    for (MessageBox2* box : boxes(under))
        texts.push_back(box->getMessageLabel() ? box->getMessageLabel()->getString() : "?");
    return texts;
}

// The overlay object can exist without being shown, so having a parent is what counts.
bool LoginFixture::overlayOpen() {
    Transferring* overlay = Transferring::getTransferring();
    return overlay && overlay->getParent();
}

void LoginFixture::tap(engine::Node* node) {
    ASSERT_TRUE(node);
    const engine::Size& size = node->getContentSize();
    engine::TouchDispatcher::getInstance()->tap(
        node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
}

void LoginFixture::tapAt(float x, float y) {
    engine::TouchDispatcher::getInstance()->tap(engine::Point(x, y));
}

// The audio list keeps growing, so the fixture remembers how far it has read: with 3 seen and 5
// played, the last two are returned and 5 is remembered.
std::vector<std::string> LoginFixture::takeEffects() {
    const std::vector<std::string>& played = engine::Audio::getInstance()->getPlayedEffects();
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}

std::string LoginFixture::ui(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}
