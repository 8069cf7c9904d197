#include "HubTest.h"

#include <algorithm>
#include <functional>

#include "Battle/Role.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ServerInfo.h"
#include "Client/Support/StandInLog.h"
#include "Client/WebClientTest.h"
#include "Client/WebRequest.h"
#include "Model/ItemManager.h"
#include "Model/SubTask.h"
#include "Model/Task.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

void HubTest::SetUp() {
    WidgetTest::SetUp();
    // The client builds its requests from this static domain. It has to match the host in url(),
    // or no scripted answer would be found.
    ClientLogic::s_myDomain = kHost;
    logic()->setUserId("10001");
    m_role = std::make_shared<Role>();
    m_role->m_level = 20;
    m_role->m_name = "Aldric";
    m_role->m_items = std::make_shared<ItemManager>();
    logic()->setOwnRole(m_role);
    HttpClient::getInstance()->setBackend(m_backend);
    // What a test does not script finds nothing to mark.
    answer("getLastChatChannel2Time", "root-only.xml");
    answer("getUserQuest", "root-only.xml");
    answer("getUserCultivateState", "flag-1.xml");
    answer("getUserInformState", "flag-1.xml");
    answer("getFriendInvitation", "flag-1.xml");
    answer("GetOperationNotice", "root-only.xml");
    answer("getUserEnegy", "getUserEnegy.xml");
    // Cleared at the end of the preparations, so that the log starts with what the test itself
    // does.
    StandInLog::reset();
    // The login bonus notice takes the first touch: only its own test shows
    // it.
    m_newRegisterAtStart = logic()->isNewRegister();
    // The flag was saved one line above, so a test can still learn what the start-up asked for.
    logic()->setNewRegister(false);
}

void HubTest::TearDown() {
    // The card menu keeps state outside its instances, so it is reset for the next test while the
    // application still stands.
    CardMenuScene::reset();
    WidgetTest::TearDown();
}

// Loads a new hub on each call and points m_hub at it, so a pointer kept from an earlier call is
// no longer the shown hub.
MainScene* HubTest::showHub() {
    m_hub = MainScene::Load();
    EXPECT_TRUE(m_hub);
    showScreen(m_hub);
    return m_hub;
}

std::string HubTest::url(const std::string& method, const std::string& service) const {
    return std::string("http://") + kHost + "/" + service + "/" + method;
}

// Scripts by URL, so the same method name under another service is answered separately. A later
// call replaces the answer for the requests that follow.
void HubTest::answer(const std::string& method, const std::string& file, const std::string& service) {
    m_backend->setAnswer(url(method, service), WebClientTest::answer(file));
}

void HubTest::selectServer(const std::string& customerLink, int appstoreCheck) {
    // Each list names a newer server, which the client logic chooses.
    std::string id = std::to_string(++m_servers);
    // The id comes from a counter that grows with each call: the second list in a test names
    // server 2, which is newer than server 1.
    std::string list = "<NewDataSet><GroupServer><m_serverID>" + id + "</m_serverID><m_domain>" + kHost +
                       "</m_domain><m_costomUrl>" + customerLink + "</m_costomUrl><appstoreCheck>" +
                       std::to_string(appstoreCheck) + "</appstoreCheck></GroupServer></NewDataSet>";
    // The list is asked from the entry host and not from kHost, so WebRequest builds the address
    // instead of url().
    m_backend->setAnswer(
        WebRequest(WebRequest::Host::Entry, "velmora_entrance.asmx", "getServerData").getUrl(), list);
    logic()->getServerData();
    // The list arrives in this frame; without it there would be no current server to check.
    frames(1);
    ASSERT_TRUE(logic()->getCurrentServerInfo());
}

void HubTest::fail(const std::string& method) {
    m_backend->setFailure(url(method));
}

std::vector<std::string> HubTest::sentMethods() const {
    std::vector<std::string> methods;
    const std::string prefix = std::string("http://") + kHost + "/";
    // Cuts off the length of the prefix without comparing it, so the method names are right for
    // requests on kHost.
    for (const HubBackend::Sent& sent : m_backend->sent()) methods.push_back(sent.url.substr(prefix.size()));
    return methods;
}

// Later requests overwrite earlier ones, so the last body wins. The result is empty when the
// method was not sent.
std::string HubTest::lastBody(const std::string& method) const {
    std::string body;
    for (const HubBackend::Sent& sent : m_backend->sent()) {
        if (sent.url == url(method)) body = sent.body;
    }
    return body;
}

// Counts from the start of the test; for a part of it, take the count before and after.
int HubTest::sentCount(const std::string& method) const {
    const auto& sent = m_backend->sent();
    return static_cast<int>(std::count_if(sent.begin(), sent.end(),
                                          [&](const HubBackend::Sent& s) { return s.url == url(method); }));
}

// Walks the whole tree depth first, since a box may hang below any layer. Without a running scene
// the list is empty.
std::vector<std::string> HubTest::boxTexts() const {
    std::vector<std::string> texts;
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
            walk(child);
        }
    };
    if (Scene* scene = runningScene()) walk(scene);
    return texts;
}

void HubTest::closeBoxes() {
    std::vector<MessageBox2*> open;
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child)) open.push_back(box);
            walk(child);
        }
    };
    if (Scene* scene = runningScene()) walk(scene);
    // The boxes are collected first and tapped afterwards, because a tap that closes a box changes
    // the child lists the walk goes through.
    for (MessageBox2* box : open) tap(box->getOkButton());
}

// The overlay object can outlive its display, so it counts as open just while it has a parent.
bool HubTest::overlayOpen() {
    Transferring* overlay = Transferring::getTransferring();
    return overlay && overlay->getParent();
}

std::vector<std::string> HubTest::takeCalls() {
    const std::vector<std::string>& calls = StandInLog::calls();
    // A log shorter than the count already seen has been reset in between, so reading starts over:
    // with 5 seen and 2 recorded, both are returned.
    if (m_callsSeen > calls.size()) m_callsSeen = 0;
    std::vector<std::string> fresh(calls.begin() + static_cast<long>(m_callsSeen), calls.end());
    m_callsSeen = calls.size();
    return fresh;
}

void HubTest::tapButton(const std::string& name) {
    ControlButton* button = m_hub->getButton(name);
    ASSERT_TRUE(button) << name;
    tap(button);
}

// Searches the hub's own list of dots, wherever they hang; dotsOn looks at the direct children of
// one node instead.
std::vector<Sprite*> HubTest::dotsWithId(int id) const {
    std::vector<Sprite*> found;
    for (const auto& dot : m_hub->getDots()) {
        if (dot->getTag() == id) found.push_back(dot.get());
    }
    return found;
}

std::vector<Sprite*> HubTest::dotsOn(Node* node, int id) {
    std::vector<Sprite*> found;
    if (!node) return found;
    for (Node* child : node->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // A label can be a sprite with the same tag, so labels are left out explicitly. A null
        // node above gives an empty list.
        if (sprite && child->getTag() == id && !dynamic_cast<LabelTTF*>(child)) found.push_back(sprite);
    }
    return found;
}

// A quest with no condition is done; one with an unmet condition is not.
std::shared_ptr<Task> HubTest::quest(int id, int openLevel, bool done) {
    auto task = std::make_shared<Task>();
    task->m_id = id;
    // The level is narrowed to a short, so it must stay within 32767; a number such as 10103 fits.
    task->m_openLevel = static_cast<short>(openLevel);
    if (!done) task->m_subtasks.push_back(std::make_shared<SubTask>());
    return task;
}

Scene* HubTest::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

Node* HubTest::runningLayer() const {
    Scene* scene = runningScene();
    // Gives null for no scene and for a scene without children, so callers can compare or cast the
    // result directly.
    return scene && scene->getChildrenCount() ? scene->getChildren()[0] : nullptr;
}
