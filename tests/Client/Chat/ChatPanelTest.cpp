// The chat panel: opening and closing, menus and channels, the poll, the
// line sent, the friend data, invitations and the dots.
#include <memory>

#include "Battle/Role.h"
#include "ChatTest.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/Guild/GuildFrame.h"
#include "platform/base/Clock.h"
#include "platform/controls/EditBox.h"
#include "platform/menus/MenuItem.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Covers the chat panel from its opening slide to the guild tab, using canned web answers and
// stepped frames in place of a server and real time. A tap changes the menu or channel and sends
// that channel's request; a frame later the answer fills the list, sets dots or opens a message
// box. Tests therefore count requests before and after a step, and tell what happens at once from
// what waits for the answer. Rows, dots, text boxes and the poll timer belong to the one panel, so
// cases run in a loop clean up after themselves.
class ChatPanelTest : public ChatTest {};

TEST_F(ChatPanelTest, OpenedFromTheHubItAsksOnceForChannelOneAndBlocksTheHub) {
    showHub();
    answerPolls();
    tapButton("btnChatView");
    // The slide takes 12 frames and the first request waits for its end: none after 11, one after
    // the twelfth.
    frames(11);
    EXPECT_EQ(sentCount("getChat"), 0);
    frames(1);
    EXPECT_EQ(chat()->getPosition(), Point(383, 320));
    EXPECT_EQ(chat()->getCurrentMenu(), Chat::kChatMenu);
    EXPECT_EQ(chat()->getCurrentChannel(), 1);
    EXPECT_EQ(sentCount("getChat"), 1);
    EXPECT_EQ(lastBody("getChat"), "uid=10001&channel=1");
    EXPECT_EQ(chat()->getTheme()->getString(), "Chat");

    // The button is placed under the panel's area, so its count tells whether a touch got through.
    // The closing test uses the same spot and expects 1.
    int presses = 0;
    addCountingButton(850, 300, presses);
    tapAt(850, 300);
    EXPECT_EQ(presses, 0) << "the open panel covers what is under it";
}

TEST_F(ChatPanelTest, ClosingSlidesOutEmptiesTheListAndSwitchesTheBoxesOff) {
    answer("getChat", "getChat.xml");
    openPanel();
    ASSERT_EQ(rows().size(), 5u);
    tap(chat()->getOffChatButton());
    // The text boxes go off on the tap itself, not at the end of the slide.
    EXPECT_FALSE(chat()->getLineBox()->isVisible());
    EXPECT_FALSE(chat()->getNameBox()->isVisible());
    frames(11);
    EXPECT_TRUE(chat()->isVisible());
    frames(1);
    EXPECT_EQ(chat()->getPosition(), Chat::kClosedPosition);
    EXPECT_FALSE(chat()->isVisible());
    // Both the panel's own row list and the nodes in the view must be empty, or closed panels
    // would keep old rows in one of them.
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(chat()->getChatView()->getChildren().empty());
    int presses = 0;
    addCountingButton(850, 300, presses);
    tapAt(850, 300);
    EXPECT_EQ(presses, 1) << "the closed panel lets the hub be";
}

TEST_F(ChatPanelTest, EachMenuAndChannelShowsItsPartsAndSendsItsOneRequest) {
    const struct {
        const char* name;
        int tab;
        int channel;  // 0: the menu's own first channel
        bool nameBoxOn, lineBoxOn, sendOn, inviteOn, friendNum;
        const char* request;
        const char* body;
    } cases[] = {
        {"chat, public", 1, 0, false, true, true, false, false, "getChat", "uid=10001&channel=1"},
        {"chat, private", 1, 2, true, true, true, false, false, "getChat", "uid=10001&channel=2"},
        {"chat, guild", 1, 3, false, true, true, false, false, "getChat", "uid=10001&channel=3"},
        {"friends, list", 2, 0, false, false, false, false, true, "updateFriend",
         "senderUID=10001&channel=1"},
        {"friends, invitations", 2, 2, true, false, false, true, false, "updateFriend",
         "senderUID=10001&channel=2"},
        {"guild", 3, 0, false, false, false, false, false, nullptr, nullptr},
    };
    openPanel();
    for (const auto& c : cases) {
        tapMenu(c.tab);
        frames(1);
        if (c.channel) tapChannel(c.channel);
        frames(1);
        // Requests from the taps above lie before this mark, so only those of the repeated call
        // are compared.
        size_t before = m_backend->sent().size();
        // The one request is the channel's last; apply again to count it.
        chat()->onChannelEx();
        // The answer to getChat arrives in this frame and triggers the flag request, which is why
        // chat channels expect two methods and the friends channels one.
        frames(1);
        std::vector<std::string> sent;
        for (size_t i = before; i < m_backend->sent().size(); ++i) sent.push_back(sentMethods()[i]);
        std::vector<std::string> expected;
        if (c.request) expected = {std::string("velmora.asmx/") + c.request};
        if (c.request && std::string(c.request) == "getChat")
            expected.push_back("velmora.asmx/getFriendInvitation");
        EXPECT_EQ(sent, expected) << c.name;
        if (c.request) {
            EXPECT_EQ(lastBody(c.request), c.body) << c.name;
        }
        EditBox* nameBox = chat()->getNameBox();
        // Visible and enabled are joined, so a box that is shown but locked counts as off.
        EXPECT_EQ(nameBox->isVisible() && nameBox->isEnabled(), c.nameBoxOn) << c.name;
        EXPECT_EQ(chat()->getLineBox()->isVisible(), c.lineBoxOn) << c.name;
        EXPECT_EQ(chat()->getChatButton()->isVisible(), c.sendOn) << c.name;
        EXPECT_EQ(chat()->getFspButton()->isVisible() && chat()->getFspButton()->isEnabled(), c.inviteOn)
            << c.name;
        EXPECT_EQ(chat()->getFriendNumLabel()->isVisible(), c.friendNum) << c.name;
        EXPECT_EQ(chat()->getGuildFrame() != nullptr, c.tab == 3) << c.name;
        // A case with channel 0 stays on the menu's first channel, so channel 1 must be the
        // selected one.
        int selected = c.channel ? c.channel : 1;
        // The guild tab has no channels of its own and blanks their captions, so there is no
        // selection to check.
        if (c.tab != 3) {
            EXPECT_TRUE(chat()->getChannelItem(selected)->isSelected()) << c.name;
            EXPECT_EQ(chat()->getChannelCaption(selected)->getOpacity(), 255) << c.name;
        }
        EXPECT_TRUE(chat()->getMenuItem(c.tab)->isSelected()) << c.name;
    }
}

TEST_F(ChatPanelTest, TheTextBoxesLieOnTheirMarks) {
    openPanel();
    EditBox* line = chat()->getLineBox();
    Sprite* lineMark = chat()->getSprChat();
    // The boxes are compared in world space, so a mark's origin has to be converted before it can
    // be matched with a box position.
    EXPECT_EQ(line->getPosition(), lineMark->convertToWorldSpace(Point())) << "the line box on its mark";
    EXPECT_EQ(line->getContentSize(), Size(510, 40));
    tapChannel(2);
    EditBox* name = chat()->getNameBox();
    EXPECT_EQ(name->getPosition(), chat()->getSprName()->convertToWorldSpace(Point(0, 0)))
        << "the name box on its mark";
    EXPECT_EQ(name->getPosition(), chat()->convertToWorldSpace(Chat::kNameBoxPlace));
    tapMenu(2);
    frames(1);
    tapChannel(2);
    frames(1);
    // One name box serves two places: the private chat line and the invitation channel, each with
    // its own mark.
    EXPECT_EQ(name->getPosition(), chat()->convertToWorldSpace(Chat::kInviteBoxPlace));
    EXPECT_EQ(name->getContentSize(), Size(205, 40));
    Point mark = chat()->getSprName2()->convertToWorldSpace(Point());
    EXPECT_EQ(name->getPosition(), mark) << "on the invitation mark";
    // Both boxes must fit the 960 by 640 screen: the line box, 510 wide, may start at x 450 at
    // most, the name box, 205 wide, at 755, and both, 40 high, at y 600.
    for (EditBox* box : {line, name}) {
        EXPECT_GE(box->getPositionX(), 0);
        EXPECT_LE(box->getPositionX() + box->getContentSize().width, 960);
        EXPECT_LE(box->getPositionY() + box->getContentSize().height, 640);
    }
}

TEST_F(ChatPanelTest, SwitchingTheMenuReturnsToChannelOneWithOneRefresh) {
    openPanel();
    tapChannel(2);
    frames(1);
    // Counted after channel 2 has sent its own refresh, so the return to the chat tab must add
    // exactly one. A second would mean that the menu change and the channel reset each sent
    // theirs.
    int refreshes = sentCount("getChat");
    tapMenu(2);
    frames(1);
    tapMenu(1);
    frames(1);
    EXPECT_EQ(chat()->getCurrentChannel(), 1);
    EXPECT_EQ(sentCount("getChat"), refreshes + 1);
    EXPECT_EQ(lastBody("getChat"), "uid=10001&channel=1");
    EXPECT_EQ(chat()->getTheme()->getString(), "Chat");
    EXPECT_FALSE(chat()->getChannelItem(2)->isSelected());
}

TEST_F(ChatPanelTest, TheNameBoxIsEditableOnlyOnThePrivateChannelAndEmptiedOnTheOthers) {
    openPanel();
    tapChannel(2);
    EditBox* nameBox = chat()->getNameBox();
    // typeText tells whether the box took the text; the same call returns false below once the box
    // is locked.
    EXPECT_TRUE(nameBox->typeText("Corin"));
    EXPECT_EQ(nameBox->getPlaceHolder(), "Player name");
    EXPECT_TRUE(chat()->getSprName()->isVisible());
    for (int channel : {1, 3}) {
        // Each round goes back to the private channel first, because only there can a name be
        // typed for the switch to clear.
        tapChannel(2);
        nameBox->typeText("Corin");
        tapChannel(channel);
        EXPECT_EQ(nameBox->getText(), "") << channel;
        EXPECT_FALSE(nameBox->typeText("x")) << channel;
        EXPECT_FALSE(chat()->getSprName()->isVisible()) << channel;
    }
}

TEST_F(ChatPanelTest, APollAfterTwentySecondsOnTheChatTabKeepsTheScroll) {
    answer("getChat", "getChat.xml");
    openPanel();
    ScrollView* list = chat()->getScrollViewChat();
    EXPECT_EQ(list->getContentOffset(), Point(0, list->minContainerOffset().y)) << "a fill shows the top";
    // An offset away from the top, so a refill that jumps back to the top would be noticed.
    list->setContentOffset(Point(0, -50));
    int gets = sentCount("getChat");
    int flags = sentCount("getFriendInvitation");
    // The timer runs from the tap on the chat button, 13 frames ago.
    frames(20 * 60 - 13 - 2);
    EXPECT_EQ(sentCount("getChat"), gets);
    frames(4);
    EXPECT_EQ(sentCount("getChat"), gets + 1);
    // The flag is asked for only once the poll's answer has arrived, so it takes one more frame.
    frames(1);
    EXPECT_EQ(sentCount("getFriendInvitation"), flags + 1) << "each poll answer asks for the flag";
    EXPECT_EQ(list->getContentOffset(), Point(0, -50));

    // Unlike a poll, a channel switch does not keep the reader's place.
    tapChannel(3);
    frames(1);
    EXPECT_EQ(list->getContentOffset(), Point(0, list->minContainerOffset().y))
        << "a channel switch shows the top";
}

TEST_F(ChatPanelTest, NoPollOffTheChatTabOrWhileClosed) {
    openPanel();
    tapMenu(2);
    frames(1);
    int gets = sentCount("getChat");
    // One second longer than the poll interval, so a timer still running would have sent a
    // request.
    frames(21 * 60);
    EXPECT_EQ(sentCount("getChat"), gets);
    EXPECT_EQ(chat()->getPollTimer(), 0);
    // Going back to the chat tab sends its refresh before the panel closes, which accounts for the
    // single extra request.
    tapMenu(1);
    tap(chat()->getOffChatButton());
    frames(21 * 60);
    EXPECT_EQ(sentCount("getChat"), gets + 1) << "only the tab's own refresh";
}

TEST_F(ChatPanelTest, ASentLineCarriesItsFieldsAndTheAnswerFillsTheList) {
    const struct {
        int guild;
        const char* toGuild;
    } cases[] = {{-1, "-1"}, {7, "7"}};
    answer("setChat", "setChat.xml");
    openPanel();
    for (const auto& c : cases) {
        // The guild id goes out as it stands, so -1 is sent too instead of the field being left
        // out.
        logic()->setGuildId(c.guild);
        tapChannel(2);
        chat()->getNameBox()->typeText("Corin");
        chat()->getLineBox()->typeText("hi & =");
        tap(chat()->getChatButton());
        // The line is emptied before the answer comes, while the name stays for the next private
        // line.
        EXPECT_EQ(chat()->getLineBox()->getText(), "") << "taken at once";
        EXPECT_EQ(chat()->getNameBox()->getText(), "Corin");
        EXPECT_FALSE(overlayOpen());
        frames(1);
        std::string body = lastBody("setChat");
        EXPECT_EQ(field(body, "uid"), "10001");
        EXPECT_EQ(field(body, "channel"), "2");
        // The & and = of the typed line are escaped, or they would split the form body into other
        // fields.
        EXPECT_EQ(field(body, "chat"), "hi+%26+%3D");
        EXPECT_EQ(field(body, "toname"), "Corin");
        EXPECT_EQ(field(body, "toGuild"), c.toGuild);
        // The row comes from the answer to setChat itself.
        ASSERT_EQ(rows().size(), 1u);
        EXPECT_EQ(rows()[0]->getLabChat()->getString(), "hi & =");
    }
}

TEST_F(ChatPanelTest, AFailedSendGivesTheLineBackAndNamesTheError) {
    const struct {
        const char* name;
        const char* document;  // null: a transport failure
        std::vector<std::string> boxes;
    } cases[] = {
        {"too fast", "setChat-too-fast.xml", {"You are sending too fast. Wait a moment."}},
        {"no such player", "setChat-no-player.xml", {"That player could not be found."}},
        {"transport", nullptr, {}},
    };
    openPanel();
    for (const auto& c : cases) {
        if (c.document) {
            answer("setChat", c.document);
        } else {
            fail("setChat");
        }
        chat()->getLineBox()->typeText("hello");
        tap(chat()->getChatButton());
        frames(1);
        // The line was emptied on sending, so finding it here means that the failure put it back.
        EXPECT_EQ(chat()->getLineBox()->getText(), "hello") << c.name;
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        // Boxes and text are cleared so that the next case sees only its own.
        closeBoxes();
        chat()->getLineBox()->setText("");
    }
    answer("setChat", "setChat-too-fast.xml");
    chat()->getLineBox()->typeText("first");
    tap(chat()->getChatButton());
    // Typed after sending but before the answer, which arrives in the next frame. The failure may
    // give the first line back only to an empty box.
    chat()->getLineBox()->typeText("second");
    frames(1);
    EXPECT_EQ(chat()->getLineBox()->getText(), "second") << "a new line is not overwritten";
}

TEST_F(ChatPanelTest, FriendDataFillTheListWithTheCountAndKeepTheRowsWithoutEither) {
    Clock::set(1433961000);  // 2015-06-10 18:30:00 UTC
    answer("updateFriend", "updateFriend.xml");
    openPanel();
    tapMenu(2);
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(overlayOpen());
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(chat()->getFriendNumLabel()->getString(), "Friends:2/50");
    EXPECT_EQ(chat()->getFspNumLabel()->getString(), "0");

    // Neither an answer without list and count nor a malformed one may empty the list that is
    // already shown.
    for (const char* kept : {"updateFriend-neither.xml", "updateFriend-malformed.xml"}) {
        answer("updateFriend", kept);
        chat()->onChannelEx();
        frames(1);
        EXPECT_EQ(rows().size(), 2u) << kept;
    }
    answer("updateFriend", "updateFriend-invitations.xml");
    tapChannel(2);
    frames(1);
    ASSERT_EQ(rows().size(), 2u);
    // rows() runs from the bottom up and namesFromTop the other way, so this first row is Fenna's.
    EXPECT_EQ(rows()[0]->getKind(), Invitation::kFriend);
    EXPECT_EQ(namesFromTop(), (std::vector<std::string>{"Garm", "Fenna"}));
    Clock::reset();
}

TEST_F(ChatPanelTest, TheInvitationChannelDotFollowsTheTabDot) {
    const struct {
        const char* name;
        bool tabDot;
        int channelDots;
    } cases[] = {{"no invitation", false, 0}, {"an invitation waits", true, 1}};
    openPanel();
    for (const auto& c : cases) {
        // Dots are set by hand to give updateFriend a stale state: an invitation dot on the
        // channel must go when the tab has none, and stay single when the tab has one.
        chat()->createAttention(chat()->getChannelItem(2), Chat::kPrivateLineDot, Chat::kChannelStyle);
        chat()->createAttention(chat()->getChannelItem(2), Chat::kInvitationChannelDot, Chat::kChannelStyle);
        if (c.tabDot)
            chat()->createAttention(chat()->getMenuItem(2), Chat::kInvitationTabDot, Chat::kTabStyle);
        chat()->createAttention(chat()->getChannelItem(1), 7, Chat::kChannelStyle);
        chat()->updateFriend();
        frames(1);
        // The first count covers the whole panel and the second only channel 2's item; together
        // they show that the dot sits there and nowhere else.
        EXPECT_EQ(panelDots(Chat::kInvitationChannelDot), c.channelDots) << c.name;
        EXPECT_EQ(dotsOn(chat()->getChannelItem(2), Chat::kInvitationChannelDot).size(),
                  static_cast<size_t>(c.channelDots))
            << c.name;
        // The tab dot would otherwise outlive its case, as updateFriend only reads it.
        chat()->clearAttention(Chat::kInvitationTabDot);
    }
}

TEST_F(ChatPanelTest, TheInvitationFlagMarksTheFriendsTabOrClearsTheDotsAndTheHubs) {
    openPanel();
    // The flag works the opposite way to what one might expect: 0 sets the dot on the friends tab,
    // 1 clears it.
    answer("getFriendInvitation", "flag-0.xml");
    chat()->updateFriendInvitationData();
    frames(1);
    std::vector<Sprite*> dots = dotsOn(chat()->getMenuItem(2), Chat::kInvitationTabDot);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->getPosition(), Point(20, 70));
    EXPECT_FLOAT_EQ(dots[0]->getScale(), 0.7f);

    // The hub's dot and the channel's dot are placed by hand so that the later 1 has something to
    // clear in all three places.
    m_hub->createAttention(m_hub->getButton("btnChatView"), MainScene::kInvitationDot, MainScene::kChatStyle);
    chat()->createAttention(chat()->getChannelItem(2), Chat::kInvitationChannelDot, Chat::kChannelStyle);
    // A flag that can't be read must not count as 0 or 1, so the dots stay as they are.
    answer("getFriendInvitation", "flag-garbled.xml");
    chat()->updateFriendInvitationData();
    frames(1);
    EXPECT_EQ(panelDots(Chat::kInvitationTabDot), 1) << "a garbled flag changes nothing";
    answer("getFriendInvitation", "flag-1.xml");
    chat()->updateFriendInvitationData();
    frames(1);
    EXPECT_EQ(panelDots(Chat::kInvitationTabDot), 0);
    EXPECT_EQ(panelDots(Chat::kInvitationChannelDot), 0);
    EXPECT_TRUE(dotsWithId(MainScene::kInvitationDot).empty());
}

TEST_F(ChatPanelTest, AnInvitationSendsTheNameAndShowsTheAnswersMessage) {
    const struct {
        const char* answer;
        std::vector<std::string> boxes;
    } cases[] = {
        {"0", {"Your invitation was sent."}},
        {"4", {"You have already invited that player."}},
        {"5", {}},
        {"many", {}},
    };
    openPanel();
    tapMenu(2);
    frames(1);
    // The invite button is enabled only on this channel of the friends menu.
    tapChannel(2);
    frames(1);
    for (const auto& c : cases) {
        m_backend->setAnswer(url("inviteFriend"),
                             std::string("<?xml version=\"1.0\"?><int>") + c.answer + "</int>");
        chat()->getNameBox()->typeText("Fenna & Co");
        tap(chat()->getFspButton());
        EXPECT_EQ(chat()->getNameBox()->getText(), "");
        EXPECT_TRUE(overlayOpen()) << c.answer;
        frames(1);
        EXPECT_FALSE(overlayOpen()) << c.answer;
        // The & in the name is escaped, so the name stays one field.
        EXPECT_EQ(lastBody("inviteFriend"), "senderUID=10001&inviteName=Fenna+%26+Co");
        EXPECT_EQ(boxTexts(), c.boxes) << c.answer;
        closeBoxes();
    }
}

TEST_F(ChatPanelTest, LinesArriveAsTextAndANestedListThatIsNoDocumentChangesNothing) {
    answer("getChat", "getChat.xml");
    openPanel();
    ASSERT_EQ(rows().size(), 5u);
    // The markup in a line is shown as typed characters, not interpreted.
    EXPECT_EQ(rows()[1]->getLabChat()->getString(), "a & b <i>x</i>");
    answer("getChat", "getChat-malformed.xml");
    // The flag request follows an answer that could be read, so one more of them shows that only
    // the nested list was rejected.
    int flags = sentCount("getFriendInvitation");
    chat()->updateChat();
    frames(1);
    EXPECT_EQ(rows().size(), 5u);
    EXPECT_EQ(rows()[1]->getLabChat()->getString(), "a & b <i>x</i>");
    frames(1);
    EXPECT_EQ(sentCount("getFriendInvitation"), flags + 1) << "the answer itself was read";
}

TEST_F(ChatPanelTest, AnAnswerThatIsNoDocumentClosesItsOverlayAsFailed) {
    // An unfinished tag can't be parsed. The overlay must still close, or it would go on blocking
    // the screen.
    m_backend->setAnswer(url("updateFriend"), "<html");
    openPanel();
    tapMenu(2);
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(boxTexts().size(), 1u) << "TransferringError1";
}

TEST_F(ChatPanelTest, TheGuildTabOpensTheGuildFrameInThePanelAndOtherTabsCloseIt) {
    answer("getChat", "getChat.xml");
    // The window asks for the guild list under the busy overlay.
    answer("getGuildList", "getGuildList.xml", "guildService.asmx");
    openPanel();
    tapMenu(3);
    frames(1);
    // Held: closing the tab frees the window.
    RefPtr<GuildFrame> frame(chat()->getGuildFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getParent(), chat());
    // The frame's position is relative to the panel, so it is converted before being compared with
    // the spot where the open panel stands.
    EXPECT_EQ(chat()->convertToWorldSpace(frame->getPosition()), Point(383, 320)) << "the panel's middle";
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(chat()->getChannelCaption(1)->getString(), "");
    // A second tap on the tab already open must keep the frame, not build another.
    tapMenu(3);
    EXPECT_EQ(chat()->getGuildFrame(), frame.get()) << "one frame";
    tapMenu(1);
    EXPECT_FALSE(chat()->getGuildFrame());
    // Reading the parent after the tab has closed works only because the test still holds a
    // reference.
    EXPECT_FALSE(frame->getParent());
}

}  // namespace
