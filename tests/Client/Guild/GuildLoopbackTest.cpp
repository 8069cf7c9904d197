// The guild window end to end, with the game server an HTTP server on
// 127.0.0.1 reached through libcurl: from the hub's chat panel a player
// without a guild asks to join one; as the master of guild 7 the player
// then removes a member, sets the notice that the guild centre shows,
// leaves the guild and founds a new one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Chat.h"
#include "Client/CommonUI/ChatSingle.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/WidgetTest.h"
#include "Client/Guild/CreateGuild.h"
#include "Client/Guild/GuildCenter.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/Guild/GuildOp.h"
#include "Client/Guild/GuildSetting.h"
#include "Client/Guild/GuildSingle.h"
#include "Client/MainScene/MainScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Model/ItemManager.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

// Runs the real client against a local HTTP server. SetUp points the client's domain at the server
// and registers the answers the hub needs; the test then registers further answers, taps controls,
// waits in settled() and reads back the form fields the server received. The helpers find boxes
// and popups by walking the running scene, and chat(), frame() and pageArea() work once the test
// has set m_hub.
class GuildLoopbackTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The server has to exist before its address can be given to the client, and both have to
        // be ready before the main scene loads and starts polling.
        m_hosts = std::make_unique<LoopbackHosts>();
        HttpClient::getInstance()->reset();
        ClientLogic::s_myDomain = m_hosts->host();
        DC()->setUserId("10001");
        DC()->setNewRegister(false);
        auto role = std::make_shared<Role>();
        role->m_level = 20;
        role->m_name = "Aldric";
        role->m_items = std::make_shared<ItemManager>();
        DC()->setOwnRole(role);
        MessageBox3::reset();
        // The hub asks for these by itself. Each needs an answer, since settled() waits for every
        // pending request and not just for those of the guild window.
        for (const char* method :
             {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice", "getChat"})
            answer("velmora.asmx", method, "root-only.xml");
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            answer("velmora.asmx", method, "flag-1.xml");
        answer("velmora.asmx", "getUserEnegy", "getUserEnegy.xml");
        answer("velmora.asmx", "updateFriend", "updateFriend-neither.xml");
    }
    void TearDown() override {
        // The client is reset before the server goes, so no transfer is left running against a
        // server that has been destroyed.
        HttpClient::getInstance()->reset();
        m_hosts.reset();
        WidgetTest::TearDown();
    }

    void answer(const std::string& service, const std::string& method, const std::string& file) {
        // The path joins service and method, as in /guildService.asmx/kickOff. Registering a path
        // again changes what later requests to it get, which is how the test moves the server's
        // state forward.
        m_hosts->answer("/" + service + "/" + method, WebClientTest::answer(file));
    }
    void guild(const std::string& method, const std::string& file) {
        answer("guildService.asmx", method, file);
    }
    Fields lastFields(const std::string& method) { return m_hosts->fieldsOf("/guildService.asmx/" + method); }
    // Frames until every request sent has been answered; at most 10 s.
    bool settled() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both conditions are needed: a request may be pending without an overlay, as when leaving
        // the guild, and an overlay may still be in the scene when no request is. Since frames run
        // inside the loop, a request sent by an answer's handler is waited for as well.
        while (HttpClient::getInstance()->pendingCount() != 0 ||
               (Transferring::getTransferring() && Transferring::getTransferring()->getParent())) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            // The answers come over a real socket in real time, so frames alone would spin without
            // giving the transfer time to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame lets the work started by the last answer finish before the test looks at
        // the scene.
        frames(1);
        return true;
    }
    void touchOn(Node* node, float x, float y) {
        // Touches are dispatched in world coordinates. Beginning and ending at one point keeps the
        // movement at zero, so that list rows take it as a tap.
        Point at = node->convertToWorldSpace(Point(x, y));
        TouchDispatcher::getInstance()->touchBegan(0, at);
        TouchDispatcher::getInstance()->touchEnded(0, at);
    }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        // A std::function, because the lambda has to call itself. Nodes are collected parent first
        // and in child order, and the result is a copy that stays unchanged while a caller closes
        // what it found.
        std::function<void(Node*)> walk = [&](Node* node) {
            for (Node* child : node->getChildren()) {
                if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
                walk(child);
            }
        };
        walk(Director::getInstance()->getRunningScene());
        return found;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (MessageBox2* box : all<MessageBox2>()) texts.push_back(box->getMessageLabel()->getString());
        return texts;
    }
    void closeBoxes() {
        for (MessageBox2* box : all<MessageBox2>()) tap(box->getOkButton());
    }
    void ok() {
        // Exactly one question may be open, so that OK cannot land on the wrong one. The helper
        // returns void because ASSERT macros need that.
        std::vector<MessageBox3*> open = all<MessageBox3>();
        ASSERT_EQ(open.size(), 1u);
        tap(open[0]->getOkButton());
    }
    Chat* chat() const { return m_hub->getChat(); }
    GuildFrame* frame() const { return chat()->getGuildFrame(); }
    // Rows and pages are children of the scroll view's inner container, not of the scroll view
    // itself.
    Node* pageArea() const { return frame()->getScrollViewGuild()->getContainer(); }
    // The guild tab opened again: a new window asks for the list.
    void reopenGuildTab() {
        // Tapping another entry first closes the present window. The window asks for its list on
        // opening, so this is how a changed server answer gets in.
        tap(chat()->getMenuItem(1));
        tap(chat()->getMenuItem(3));
    }

    std::unique_ptr<LoopbackHosts> m_hosts;
    // Not owned here: the scene belongs to the director once it is shown.
    MainScene* m_hub = nullptr;
};

// One player's story in which each step relies on the state the one before left. An answer is
// always registered before the tap that causes its request.
TEST_F(GuildLoopbackTest, AJoinRequestThenAMastersKickNoticeLeaveAndNewGuild) {
    m_hub = MainScene::Load();
    ASSERT_TRUE(m_hub);
    showScreen(m_hub);
    ASSERT_TRUE(settled()) << "the hub's polls answered";
    tap(m_hub->getButton("btnChatView"));
    frames(12);
    ASSERT_TRUE(settled());

    guild("getGuildList", "getGuildList.xml");
    tap(chat()->getMenuItem(3));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(frame());
    EXPECT_EQ(frame()->getCurrentPage(), GuildFrame::kGuildList);
    std::vector<GuildSingle*> rows;
    for (Node* child : pageArea()->getChildren()) rows.push_back(dynamic_cast<GuildSingle*>(child));
    ASSERT_EQ(rows.size(), 3u);
    guild("requestJoinGuild", "requestJoinGuild.xml");
    // Row 2 is the highest of the three and belongs to guild 9, the id expected in the request
    // below.
    touchOn(rows[2], 200, 70);
    ok();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastFields("requestJoinGuild"), (Fields{{"uid", "10001"}, {"guildId", "9"}}));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Your request has been sent."});
    closeBoxes();

    // Accepted meanwhile: the list now names the player's guild.
    guild("getGuildList", "getGuildList-member.xml");
    reopenGuildTab();
    ASSERT_TRUE(settled());
    EXPECT_EQ(DC()->getGuildId(), 7);
    EXPECT_EQ(frame()->getLabGuildName()->getString(), "Nightjar");

    guild("getGuildMember", "getGuildMember.xml");
    tap(frame()->getTab(1));
    ASSERT_TRUE(settled());
    // A counted reference, because the kick rebuilds the list and takes this row out of the scene
    // while the test still holds it.
    RefPtr<ChatSingle> corin;
    for (Node* child : pageArea()->getChildren()) {
        auto* row = dynamic_cast<ChatSingle*>(child);
        if (row && row->getMemberUid() == "30003") corin = row;
    }
    ASSERT_TRUE(corin);
    touchOn(corin.get(), 300, 50);
    std::vector<GuildOp*> popups = all<GuildOp>();
    ASSERT_EQ(popups.size(), 1u);
    // Both answers have to be in place before OK: a successful kick asks for the member list again
    // straight from its answer, within the same settled() wait.
    guild("kickOff", "kickOff.xml");
    guild("getGuildMember", "getGuildMember-after-kick.xml");
    tap(popups[0]->getBtnOp1());
    ok();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastFields("kickOff"), (Fields{{"master", "10001"}, {"_kickID", "30003"}}));
    EXPECT_EQ(pageArea()->getChildrenCount(), 2u) << "the list rebuilt without Corin";
    // The popup hangs on Corin's row, so it leaves the scene together with that row.
    EXPECT_TRUE(all<GuildOp>().empty());

    guild("updateGuildNotice", "updateGuildNotice.xml");
    tap(frame()->getTab(3));
    // The settings page is built within the tap, so it can be read without waiting.
    auto* settings = dynamic_cast<GuildSetting*>(pageArea()->getChildren()[0]);
    ASSERT_TRUE(settings);
    tap(settings->getBtnGuildBoard());
    std::vector<MessageBox3*> asked = all<MessageBox3>();
    ASSERT_EQ(asked.size(), 1u);
    // The ampersand tests the encoding. Sent raw in a form body it would end the info field after
    // "Raid at ten ", whereas the server has to read the whole text back as one field.
    asked[0]->getEntry()->typeText("Raid at ten & bring tea");
    ok();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastFields("updateGuildNotice"),
              (Fields{{"uid", "10001"}, {"info", "Raid at ten & bring tea"}}));
    closeBoxes();
    tap(frame()->getTab(2));
    // No new list was requested since the notice was saved, so the centre can show the new text
    // only if the client kept it when the server accepted it.
    auto* centre = dynamic_cast<GuildCenter*>(pageArea()->getChildren()[0]);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->getLabNotice()->getString(), "Raid at ten & bring tea");

    guild("leaveGuild", "leaveGuild.xml");
    // Leaving makes the window ask for the list again, and this answer has to show a player
    // without a guild by then.
    guild("getGuildList", "getGuildList.xml");
    tap(frame()->getTab(3));
    // The page is looked up anew because switching to tab 2 removed the earlier one; the old
    // pointer must not be used.
    settings = dynamic_cast<GuildSetting*>(pageArea()->getChildren()[0]);
    ASSERT_TRUE(settings);
    tap(settings->getBtnExit());
    ok();
    ASSERT_TRUE(settled());
    EXPECT_EQ(DC()->getGuildId(), -1);
    EXPECT_EQ(frame()->getCurrentPage(), GuildFrame::kGuildList);
    ASSERT_TRUE(frame()->getBtnCreateGuild()->isVisible());

    tap(frame()->getBtnCreateGuild());
    std::vector<CreateGuild*> creating = all<CreateGuild>();
    ASSERT_EQ(creating.size(), 1u);
    // Just the name is typed. The declaration expected in the request is the text the form sends
    // when the player leaves it alone.
    creating[0]->getNameBox()->typeText("Stormcrow");
    guild("CreateGuild", "CreateGuild.xml");
    guild("getGuildList", "getGuildList-founded.xml");
    tap(creating[0]->getBtnYes());
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastFields("CreateGuild"),
              (Fields{{"uid", "10001"}, {"name", "Stormcrow"}, {"word", "Welcome, adventurers!"}}));
    EXPECT_TRUE(all<CreateGuild>().empty());
    EXPECT_EQ(DC()->getGuildId(), 8);
    EXPECT_EQ(frame()->getLabGuildName()->getString(), "Stormcrow");
    // Had the new rows been added to the three old ones, there would be five children instead of
    // two.
    EXPECT_EQ(pageArea()->getChildrenCount(), 2u) << "the new list replaced the old rows";
}

}  // namespace
