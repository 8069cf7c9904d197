/*
 * Drives the guild window through real touches and scripted service answers. SetUp registers the
 * default list and member answers before a test opens anything, so a test that needs others
 * registers them before calling openFrame. Requests are then read back from the backend's record
 * of what was sent, and the resulting rows and boxes are found by walking the node tree. The
 * frame, the scene and the boxes are looked up afresh on use, because taps change the tree.
 */
#include "GuildTest.h"

#include <functional>

#include "Client/CommonUI/MessageBox2.h"
#include "Client/WebClientTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

void GuildTest::SetUp() {
    ChatTest::SetUp();
    MessageBox3::reset();
    guildAnswer("getGuildList", "getGuildList.xml");
    guildAnswer("getGuildMember", "getGuildMember.xml");
}

GuildFrame* GuildTest::openFrame() {
    if (!m_hub) openPanel();
    tapMenu(3);
    frames(1);
    return frame();
}

GuildFrame* GuildTest::openAsMaster() {
    // Registered before the tab is tapped, since opening the frame is what brings the list in.
    guildAnswer("getGuildList", "getGuildList-member.xml");
    return openFrame();
}

void GuildTest::tapTab(int page) {
    tap(frame()->getTab(page));
}

void GuildTest::guildAnswer(const std::string& method, const std::string& file) {
    answer(method, file, kService);
}

void GuildTest::guildResult(const std::string& method, int value) {
    m_backend->setAnswer(guildUrl(method),
                         "<int xmlns=\"http://tempuri.org/\">" + std::to_string(value) + "</int>");
}

void GuildTest::guildFail(const std::string& method) {
    m_backend->setFailure(guildUrl(method));
}

std::string GuildTest::guildBody(const std::string& method) const {
    std::string body = "<none>";
    for (const HubBackend::Sent& sent : m_backend->sent()) {
        if (sent.url == guildUrl(method)) body = sent.body;
    }
    return body;
}

int GuildTest::guildSent(const std::string& method) const {
    int count = 0;
    for (const HubBackend::Sent& sent : m_backend->sent()) count += sent.url == guildUrl(method);
    return count;
}

std::vector<Node*> GuildTest::pageChildren() const {
    Node* content = frame()->getScrollViewGuild()->getContainer();
    return std::vector<Node*>(content->getChildren().begin(), content->getChildren().end());
}

std::vector<GuildSingle*> GuildTest::guildRows() const {
    return childrenOf<GuildSingle>(frame()->getScrollViewGuild()->getContainer());
}

std::vector<ChatSingle*> GuildTest::memberRows() const {
    return childrenOf<ChatSingle>(frame()->getScrollViewGuild()->getContainer());
}

std::vector<MessageBox3*> GuildTest::questions() const {
    std::vector<MessageBox3*> found;
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox3*>(child)) found.push_back(box);
            walk(child);
        }
    };
    // The walk takes a parent before its children and siblings in child order, which puts a box
    // added later to the same parent at the back.
    if (Scene* scene = runningScene()) walk(scene);
    return found;
}

std::string GuildTest::lastQuestion() const {
    std::vector<MessageBox3*> open = questions();
    return open.empty() ? "<none>" : open.back()->getMessageLabel()->getString();
}

void GuildTest::closeBoxes() {
    // The count is taken once, but the tree is walked again on each pass, because a tap on OK can
    // remove a box and leave older pointers dangling.
    for (size_t open = boxTexts().size(); open > 0; --open) {
        std::vector<MessageBox2*> boxes;
        std::function<void(Node*)> walk = [&](Node* node) {
            for (Node* child : node->getChildren()) {
                if (auto* box = dynamic_cast<MessageBox2*>(child)) boxes.push_back(box);
                walk(child);
            }
        };
        walk(runningScene());
        tap(boxes.back()->getOkButton());
    }
}

void GuildTest::answerQuestion(bool ok) {
    std::vector<MessageBox3*> open = questions();
    ASSERT_FALSE(open.empty());
    tap(ok ? open.back()->getOkButton() : open.back()->getCancelButton());
}

void GuildTest::touchOn(Node* node, float x, float y, float dx, float dy) {
    Point at = node->convertToWorldSpace(Point(x, y));
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(0, at);
    // With both offsets zero no move is sent, so the touch is a plain tap.
    if (dx != 0 || dy != 0) touches->touchMoved(0, at + Point(dx, dy));
    touches->touchEnded(0, at + Point(dx, dy));
}
