// The chat panel's rows: their places, what each kind shows, the read mark
// of private lines, taps, and the answers to invitations and guild
// requests.
#include <memory>

#include "Battle/Role.h"
#include "ChatTest.h"
#include "Client/CommonUI/ChatFriendMsg.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/Guild/GuildOp.h"
#include "platform/base/Clock.h"
#include "platform/controls/EditBox.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/Texture2D.h"

using namespace engine;

namespace {

// The ages the tests expect are counted from this moment. A record from line() is stamped 18:00:00
// unless told otherwise, so its row reads "30min ago".
constexpr std::time_t kNow = 1433961000;  // 2015-06-10 18:30:00 UTC

class ChatRowTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // Pinned before a panel is opened, because the age on a row is a text worked out against
        // the clock.
        Clock::set(kNow);
    }
    void TearDown() override {
        // The pinned clock is shared by the whole process, so it has to be released or later tests
        // would run in 2015.
        Clock::reset();
        ChatTest::TearDown();
    }

    // A chat record for a fill by hand. The text is built from the name, so a row can be matched
    // to its speaker, and the time is a UTC text as the server would send it.
    static ChatData line(const std::string& name, int channel = 1, const std::string& toName = "",
                         const std::string& time = "2015-06-10 18:00:00") {
        ChatData data;
        data.party = 2;
        data.lv = 11;
        data.channel = channel;
        data.name = name;
        data.toName = toName;
        data.chat = "text of " + name;
        data.time = time;
        return data;
    }
    // A friend record with its force and guild left as FriendData starts them; the row then shows
    // "0" and "No guild".
    static FriendData friendWho(const std::string& name, const std::string& lastLogin) {
        FriendData data;
        data.party = 4;
        data.lv = 18;
        data.name = name;
        data.lastLoginUTCTime = lastLogin;
        data.friendhood = 35;
        return data;
    }
    // The panel on the friends tab showing one invitation row.
    ChatSingle* invitationRow() {
        openPanel();
        tapMenu(2);
        // Lets answers to the tab change arrive before the row is put in by hand. A fill replaces
        // the rows before it, so a late answer could take this one away.
        frames(1);
        Invitation invitation;
        invitation.name = "Fenna";
        chat()->setScrollViewChat({}, {}, {invitation});
        return rows()[0].get();
    }
};

TEST_F(ChatRowTest, RowsStackDownFromTheLastRecordAtTheTop) {
    // Rows are 104 apart and the last record's centre is 55 below the top: five records need 5 *
    // 104 + 4 = 524, so the last sits at 469 and the first at 469 - 4 * 104 = 53. The height does
    // not go below 420, which is why a single row sits at 420 - 55 = 365 and not at the bottom.
    const struct {
        int n;
        std::vector<float> ys;
        int height;
    } cases[] = {{5, {53, 157, 261, 365, 469}, 524}, {4, {53, 157, 261, 365}, 420}, {1, {365}, 420}};
    openPanel();
    for (const auto& c : cases) {
        std::vector<ChatData> chats;
        for (int i = 0; i < c.n; ++i) chats.push_back(line("p" + std::to_string(i)));
        int height = 0;
        // The view hands the height back through its first argument, and the content size checked
        // below must agree with it or the list would scroll to the wrong extent.
        chat()->getChatView()->setChatView(height, chats, {}, {});
        EXPECT_EQ(height, c.height) << c.n;
        ASSERT_EQ(rows().size(), static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(rows()[i]->getPosition(), Point(285, c.ys[i] + 104 * (c.n - c.ys.size())))
                << c.n << " row " << i;
        }
        EXPECT_EQ(chat()->getChatView()->getContentSize().height, c.height);
    }
}

TEST_F(ChatRowTest, AFillTakesChatsThenFriendsThenInvitations) {
    openPanel();
    Invitation invitation;
    invitation.name = "Garm";
    chat()->setScrollViewChat({line("Brana")}, {friendWho("Corin", "2015-06-10 18:28:30")}, {invitation});
    // Later records sit higher, so the order from the top is the reverse of the fill: the
    // invitation, added last, comes first.
    EXPECT_EQ(namesFromTop(), (std::vector<std::string>{"Garm", "Corin", "Brana"}));
    EXPECT_EQ(chat()->getScrollViewChat()->getContentSize().height, 420);
}

TEST_F(ChatRowTest, EachKindOfRowShowsItsOwnParts) {
    openPanel();
    Invitation guild;
    guild.name = "Hald";
    guild.kind = Invitation::kGuild;
    guild.requestId = 77;
    chat()->setScrollViewChat({line("Brana")}, {friendWho("Corin", "2015-06-07 18:30:00")}, {guild});
    // rows() keeps the order of the fill, not the order on the screen: index 0 is the chat line, 1
    // the friend and 2 the guild request, although the request is drawn at the top.
    ChatSingle* lineRow = rows()[0].get();
    ChatSingle* friendRow = rows()[1].get();
    ChatSingle* guildRow = rows()[2].get();

    EXPECT_TRUE(lineRow->getSprBack(1)->isVisible());
    EXPECT_EQ(lineRow->getLabChat()->getString(), "text of Brana");
    EXPECT_EQ(lineRow->getLbbmTime()->getString(), "30min ago");
    EXPECT_FALSE(lineRow->getBtnYes()->isVisible());
    EXPECT_EQ(lineRow->getLbbmLv()->getString(), "11");

    // Exactly three days lie between the login and the pinned clock. The gap before the bracket is
    // a no-break space, so a plain space in the expected text would not match.
    EXPECT_EQ(friendRow->getLbbmTime()->getString(), "3d ago\u00a0(last login)");
    EXPECT_FALSE(friendRow->getLabChat()->isVisible());
    EXPECT_EQ(friendRow->getLbmFsp()->getString(), "35");
    EXPECT_EQ(friendRow->getLbmForce()->getString(), "0");
    EXPECT_EQ(friendRow->getLbmUnion()->getString(), "No guild");
    EXPECT_TRUE(friendRow->getSprFriendBack()->isVisible());
    EXPECT_TRUE(friendRow->getFriend());

    EXPECT_EQ(guildRow->getLabChat()->getString(), "asks to join your guild.");
    EXPECT_FALSE(guildRow->getLbbmTime()->isVisible());
    // A request waits for an answer, so it has the two buttons in place of a time and a name
    // button. The row also keeps the kind and the request id, which the answer sent to the server
    // needs.
    EXPECT_TRUE(guildRow->getBtnYes()->isVisible() && guildRow->getBtnNo()->isEnabled());
    EXPECT_FALSE(guildRow->getBtnGetName()->isVisible());
    EXPECT_EQ(guildRow->getLbmYes()->getString(), "Accept");
    EXPECT_EQ(guildRow->getKind(), Invitation::kGuild);
    EXPECT_EQ(guildRow->getRequestId(), 77);
}

TEST_F(ChatRowTest, APrivateLineOfThePlayerIsAddressedWithTheOwnFrame) {
    openPanel();
    // The player is Aldric, so the three lines are one he sent, one he received and one between
    // two other people. Frame 2 marks the sent line, frame 3 the received one, and the last gets
    // none of the three frames.
    chat()->setScrollViewChat(
        {line("Aldric", 2, "Corin"), line("Corin", 2, "Aldric"), line("Dava", 2, "Eske")}, {}, {});
    ChatSingle* own = rows()[0].get();
    EXPECT_EQ(own->getLabName()->getString(), "To:Corin");
    EXPECT_TRUE(own->getSprBack(2)->isVisible());
    EXPECT_FALSE(own->getSprBack(1)->isVisible());
    ChatSingle* received = rows()[1].get();
    EXPECT_EQ(received->getLabName()->getString(), "Corin");
    EXPECT_TRUE(received->getSprBack(3)->isVisible());
    ChatSingle* others = rows()[2].get();
    for (int back = 1; back <= 3; ++back) EXPECT_FALSE(others->getSprBack(back)->isVisible()) << back;
}

TEST_F(ChatRowTest, FriendLoginAgesByTheServersClock) {
    // An age is cut down to whole units: 3 h 20 min reads "3h" and 90 seconds "1min". A login in
    // the future, by a minute or by a year, also reads "1min ago", and a text that is no date
    // leaves the label empty.
    const struct {
        const char* lastLogin;
        const char* shown;
    } cases[] = {
        {"2015-06-10 18:28:30", "1min ago\u00a0(last login)"},
        {"2015-06-07 18:30:00", "3d ago\u00a0(last login)"},
        {"2015-06-10 15:10:00", "3h ago\u00a0(last login)"},
        {"2015-06-10 18:31:00", "1min ago\u00a0(last login)"},
        {"2016-06-10 18:30:00", "1min ago\u00a0(last login)"},
        {"2013-06-10 18:30:00", "2y ago\u00a0(last login)"},
        {"yesterday", ""},
    };
    openPanel();
    for (const auto& c : cases) {
        chat()->setScrollViewChat({}, {friendWho("Corin", c.lastLogin)}, {});
        EXPECT_EQ(rows()[0]->getLbbmTime()->getString(), c.shown) << c.lastLogin;
    }
    // The offset is taken off the device's time: 18:30 less three hours makes it 15:30 on the
    // server, so a login at 15:10 is 20 minutes old. The same text read "3h ago" in the table
    // above.
    logic()->setServerTimeOffset(3 * 3600);
    chat()->setScrollViewChat({}, {friendWho("Corin", "2015-06-10 15:10:00")}, {});
    EXPECT_EQ(rows()[0]->getLbbmTime()->getString(), "20min ago\u00a0(last login)") << "the server is behind";
}

TEST_F(ChatRowTest, AvatarsByClassAndTheLaidOutOneOtherwise) {
    openPanel();
    // Classes 1 and 5 have pictures of their own. Classes 0 and 9 have none and must keep the
    // laid-out picture instead of ending up with an empty sprite.
    const struct {
        int party;
        const char* frame;
    } cases[] = {{1, "monster/datianshitou.png"},
                 {5, "monster/youlingtou.png"},
                 {0, "ui/commonui/lt_touxiang.png"},
                 {9, "ui/commonui/lt_touxiang.png"}};
    for (const auto& c : cases) {
        ChatData data = line("Brana");
        data.party = c.party;
        chat()->setScrollViewChat({data}, {}, {});
        Texture2D* picture = rows()[0]->getSprPic()->getTexture();
        ASSERT_TRUE(picture) << c.party;
        const std::string& path = picture->getPath();
        // The end of the path is compared, so the test does not depend on the folder the resources
        // are loaded from.
        EXPECT_EQ(path.substr(path.size() - std::string(c.frame).size()), c.frame) << c.party;
    }
}

TEST_F(ChatRowTest, ALineWhoseTimeIsNoDateShowsNoAge) {
    // The answer has to be set before the panel opens, since these rows come from the panel's own
    // first request and not from a fill by hand.
    answer("getChat", "getChat-two.xml");
    openPanel();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0]->getLbbmTime()->getString(), "30min ago");
    EXPECT_EQ(rows()[1]->getLbbmTime()->getString(), "");
}

TEST_F(ChatRowTest, ANewerPrivateLineIsMarkedReadAndClearsBothChatDots) {
    // The line shown is from 18:20. With no stored time, or with 18:10, it is newer and its time
    // is stored; with 18:25 it was already read, so the stored time must not move back and both
    // dots stay.
    const struct {
        const char* stored;
        const char* after;
        bool cleared;
    } cases[] = {
        {"", "2015-06-10 18:20:00", true},
        {"2015-06-10 18:10:00", "2015-06-10 18:20:00", true},
        {"2015-06-10 18:25:00", "2015-06-10 18:25:00", false},
    };
    openPanel();
    for (const auto& c : cases) {
        logic()->setLastPrivateChatTime(c.stored);
        // Both dots are put up again in each pass because the pass before may have cleared them.
        // One belongs to the hub's chat button, the other to the panel's private channel.
        m_hub->createAttention(m_hub->getButton("btnChatView"), MainScene::kChatDot, MainScene::kChatStyle);
        chat()->createAttention(chat()->getChannelItem(2), Chat::kPrivateLineDot, Chat::kChannelStyle);
        chat()->setScrollViewChat({line("Corin", 2, "Aldric", "2015-06-10 18:20:00"), line("Brana")}, {}, {});
        EXPECT_EQ(logic()->getLastPrivateChatTime(), c.after) << c.stored;
        EXPECT_EQ(panelDots(Chat::kPrivateLineDot), c.cleared ? 0 : 1) << c.stored;
        EXPECT_EQ(dotsWithId(MainScene::kChatDot).empty(), c.cleared) << c.stored;
    }
}

TEST_F(ChatRowTest, TappingALineOnTheChatTabStartsAPrivateLineToItsSpeaker) {
    openPanel();
    // Aldric is the player himself: a tap on his own line addresses him just as it would anyone
    // else.
    for (const char* speaker : {"Corin", "Aldric"}) {
        // The pass before left the panel on channel 2, and the tap under test has to start from
        // channel 1.
        tapChannel(1);
        chat()->setScrollViewChat({line(speaker)}, {}, {});
        ChatSingle* row = rows()[0].get();
        // Counted after the channel tap and the fill, so the one request expected below is the one
        // the row's tap causes by changing the channel.
        int gets = sentCount("getChat");
        tapAt(onRow(row, 300, 50).x, onRow(row, 300, 50).y);
        EXPECT_EQ(chat()->getCurrentChannel(), 2) << speaker;
        EXPECT_EQ(chat()->getNameBox()->getText(), speaker);
        EXPECT_TRUE(chat()->getNameBox()->isEnabled());
        EXPECT_EQ(sentCount("getChat"), gets + 1);
        frames(1);
    }
}

TEST_F(ChatRowTest, TouchesOffTheTapAreaOrMovedAwayAreNoTap) {
    openPanel();
    chat()->setScrollViewChat({line("Corin")}, {}, {});
    ChatSingle* row = rows()[0].get();
    // The avatar, at x 60, lies outside the tap area. A finger that travels from y 50 to 101 has
    // moved 51 points, which is too far for a tap, while the 45 points of the last touch below
    // still count.
    const struct {
        const char* name;
        Point begin, end;
    } cases[] = {
        {"on the avatar", onRow(row, 60, 50), onRow(row, 60, 50)},
        {"moved 51 points", onRow(row, 300, 50), onRow(row, 300, 101)},
    };
    for (const auto& c : cases) {
        touch(c.begin, c.end);
        EXPECT_EQ(chat()->getCurrentChannel(), 1) << c.name;
        // A touch that comes to nothing must also release the row, or it would stay drawn as
        // pressed.
        EXPECT_FALSE(row->isPressed()) << c.name;
    }
    touch(onRow(row, 300, 50), onRow(row, 300, 95));
    EXPECT_EQ(chat()->getCurrentChannel(), 2) << "a 45-point move still taps";
}

TEST_F(ChatRowTest, ARowScrolledOutOfTheListTakesNoTap) {
    openPanel();
    std::vector<ChatData> chats;
    for (int i = 0; i < 8; ++i) chats.push_back(line("p" + std::to_string(i)));
    chat()->setScrollViewChat(chats, {}, {});
    // The first record is the lowest row. Eight rows make a content of 8 * 104 + 4 = 836, more
    // than the list shows, so this row starts out below its lower edge.
    ChatSingle* lowest = rows()[0].get();
    Point below = onRow(lowest, 300, 50);
    // Makes sure the point really lies under the list; otherwise the missing tap would prove
    // nothing about clipping.
    ASSERT_LT(below.y, chat()->getScrollViewChat()->convertToWorldSpace(Point()).y) << "out of view";
    touch(below, below);
    EXPECT_EQ(chat()->getCurrentChannel(), 1);
}

TEST_F(ChatRowTest, AGuildMemberTapOpensTheMemberPopupOnlyForTheMaster) {
    openPanel();
    GuildFrame* frame = GuildFrame::create();
    m_screen->addChild(frame, 5);
    ScrollView* list = ScrollView::create(Size(570, 400));
    list->setPosition(100, 100);
    frame->addChild(list);
    ChatView* members = ChatView::create();
    list->setContainer(members);
    // The chat panel is hidden so that the taps meet the member list and not the panel.
    chat()->setVisible(false);
    // The player's uid is 10001. The popup needs both conditions, so one case breaks the master's
    // uid and another the page.
    const struct {
        const char* name;
        const char* master;
        int page;
        bool opens;
    } cases[] = {
        {"master on the member page", "10001", GuildFrame::kMembers, true},
        {"not the master", "20002", GuildFrame::kMembers, false},
        {"another page", "10001", GuildFrame::kSettings, false},
    };
    for (const auto& c : cases) {
        logic()->setGuildMasterUid(c.master);
        frame->setCurrentPage(c.page);
        int height = 0;
        members->setChatView(height, {}, {friendWho("Corin", "2015-06-10 18:00:00")}, {});
        ChatSingle* row = members->getRows()[0].get();
        // The uid is set on the row after the fill, as the friend record made here carries none.
        // The popup must pass on this uid together with the row's name.
        row->setMemberUid("30003");
        Point at = onRow(row, 200, 50);
        touch(at, at);
        // The popup is a child of the row itself. The fresh fill in each pass therefore also keeps
        // a popup opened earlier out of the count.
        auto popups = childrenOf<GuildOp>(row);
        ASSERT_EQ(popups.size(), c.opens ? 1u : 0u) << c.name;
        if (!c.opens) continue;
        EXPECT_EQ(popups[0]->getUid(), "30003");
        EXPECT_EQ(popups[0]->getName(), "Corin");
        EXPECT_EQ(popups[0]->getPosition(), Point(500, 0));
    }
}

TEST_F(ChatRowTest, AcceptingAnInvitationRefillsTheListAndAsksForTheFlag) {
    // The first document replaces the list with Garm. The other three leave Fenna's row where it
    // is, and a full list on either side is explained in a box that names whose it is.
    const struct {
        const char* document;
        std::vector<std::string> names;
        std::vector<std::string> boxes;
    } cases[] = {
        {"acceptFriend.xml", {"Garm"}, {}},
        {"acceptFriend-none-left.xml", {"Fenna"}, {}},
        {"acceptFriend-list-full.xml", {"Fenna"}, {"Your friend list is full."}},
        {"acceptFriend-their-list-full.xml", {"Fenna"}, {"Fenna\u00a0has too many friends already."}},
    };
    for (const auto& c : cases) {
        answer("acceptFriend", c.document);
        ChatSingle* row = invitationRow();
        // Opening the panel may ask for the flag too, so the count is taken after the row is up
        // and just before the answer is given.
        int flags = sentCount("getFriendInvitation");
        tap(row->getBtnYes());
        // The overlay covers the screen from the tap until the answer arrives, which keeps a
        // second tap from sending the same answer twice.
        EXPECT_TRUE(overlayOpen()) << c.document;
        EXPECT_EQ(lastBody("acceptFriend"), "senderUID=10001&friendName=Fenna&accept=1");
        frames(1);
        EXPECT_FALSE(overlayOpen()) << c.document;
        EXPECT_EQ(namesFromTop(), c.names) << c.document;
        EXPECT_EQ(boxTexts(), c.boxes) << c.document;
        EXPECT_EQ(sentCount("getFriendInvitation"), flags + 1) << c.document;
        closeBoxes();
    }
    // The last pass kept Fenna's row, so there is still one to refuse; the same request then
    // carries accept=0.
    tap(rows()[0]->getBtnNo());
    EXPECT_EQ(lastBody("acceptFriend"), "senderUID=10001&friendName=Fenna&accept=0");
}

TEST_F(ChatRowTest, AnAcceptAnswerAfterThePanelClosedOnlyClosesItsOverlay) {
    answer("acceptFriend", "acceptFriend-list-full.xml");
    ChatSingle* row = invitationRow();
    // The answer is held back so that the panel can close while the request is still on its way.
    m_backend->hold(url("acceptFriend"));
    tap(row->getBtnYes());
    // The overlay blocks the close button; the panel closes under it.
    chat()->offChat(nullptr);
    // Enough frames for the panel to slide out and drop its rows; the check below confirms that
    // the row which sent the request is gone.
    frames(13);
    ASSERT_TRUE(rows().empty());
    m_backend->release(url("acceptFriend"));
    // Taken before the frame that delivers the answer. The document would bring up the "list is
    // full" box on an open panel, so no box and no new request show that the closed panel is left
    // alone.
    int flags = sentCount("getFriendInvitation");
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(sentCount("getFriendInvitation"), flags);
}

TEST_F(ChatRowTest, AGuildRequestAnswerRemovesTheRowOrSaysWhy) {
    // 0 takes the row away. The other codes keep it so that the player can try again: 2 has a text
    // of its own, -1 and 1 share a general one, and 3 says nothing.
    const struct {
        const char* answer;
        bool removed;
        std::vector<std::string> boxes;
    } cases[] = {
        {"0", true, {}},
        {"2", false, {"Your guild is full."}},
        {"-1", false, {"The request could not be answered."}},
        {"1", false, {"The request could not be answered."}},
        {"3", false, {}},
    };
    openPanel();
    for (const auto& c : cases) {
        Invitation request;
        request.name = "Hald";
        request.kind = Invitation::kGuild;
        request.requestId = 77;
        chat()->setScrollViewChat({}, {}, {request});
        // Holds the row through its own removal. Without this reference, reading its parent after
        // an answer of 0 could touch a freed object.
        engine::RefPtr<ChatSingle> row(rows()[0].get());
        m_backend->setAnswer(url("aproveGuildRequest", "guildService.asmx"),
                             std::string("<?xml version=\"1.0\"?><int>") + c.answer + "</int>");
        tap(row->getBtnNo());
        EXPECT_EQ(m_backend->sent().back().body, "uid=10001&requestId=77&accept=0");
        EXPECT_TRUE(overlayOpen());
        frames(1);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(row->getParent() == nullptr, c.removed) << c.answer;
        EXPECT_EQ(boxTexts(), c.boxes) << c.answer;
        closeBoxes();
    }
}

TEST_F(ChatRowTest, TheFriendPopupOpensOnlyFromTheFriendList) {
    openPanel();
    const struct {
        const char* name;
        int tab;
        int channel;
        bool opens;
    } cases[] = {
        {"friend list", 2, 1, true}, {"invitations channel", 2, 2, false}, {"chat tab", 1, 1, false}};
    for (const auto& c : cases) {
        // Tab and channel are set directly, without taps, so no request goes out whose answer
        // could replace the row.
        chat()->setCurrentMenu(c.tab);
        chat()->setCurrentChannel(c.channel);
        chat()->setScrollViewChat({}, {friendWho("Corin", "2015-06-10 18:00:00")}, {});
        // The handler is called directly to test its own check of tab and channel, whether or not
        // the button could be tapped there.
        rows()[0]->onGetName(nullptr);
        auto popups = childrenOf<ChatFriendMsg>(m_hub);
        ASSERT_EQ(popups.size(), c.opens ? 1u : 0u) << c.name;
        if (!c.opens) continue;
        EXPECT_EQ(popups[0]->getFriendName(), "Corin");
        EXPECT_GT(popups[0]->getZOrder(), chat()->getZOrder()) << "above the panel";
        EXPECT_EQ(popups[0]->getPosition(), Point(480, 320));
        // The popup hangs on the hub and outlives the next fill, so it is removed here or the
        // following cases would count it.
        popups[0]->removeFromParent();
    }
}

}  // namespace
