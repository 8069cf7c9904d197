// The friend popup: what it shows, the gift, the deletion and the duel.
#include <memory>

#include "Battle/Role.h"
#include "ChatTest.h"
#include "Client/CommonUI/ChatFriendMsg.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Drives the friend popup from the opened panel to the requests it sends and the effects of their
// answers. The fixture fills the friend list, taps Brana's row and hands back the popup that
// appears on the hub. Requests leave on the tap and their answers take effect on a later frame, so
// the tests check the body first, step a frame and then check the popup, the list and the role's
// diamonds. Diamond events are recorded only in tests that ask for it, and the handler is removed
// before the base fixture is torn down.
class ChatFriendMsgTest : public ChatTest {
protected:
    // The panel's friend list with Brana and Corin, and Brana's popup.
    ChatFriendMsg* openPopup(int freeGifts) {
        // Set before the popup opens, because the count decides which of the two gift labels it
        // shows.
        logic()->setFreeGift(freeGifts);
        // The starting balance that the gift tests measure against: 186 after an answer with
        // counts, still 500 after one without.
        m_role->m_diamond = 500;
        answer("updateFriend", "updateFriend.xml");
        openPanel();
        tapMenu(2);
        frames(1);
        ChatSingle* brana = nullptr;
        for (const auto& row : rows())
            if (row->getPlayerName() == "Brana") brana = row.get();
        // A helper that returns a value can't use ASSERT, so it records the failure and returns
        // null; callers must assert the result before using it.
        EXPECT_TRUE(brana);
        if (!brana) return nullptr;
        tap(brana->getBtnGetName());
        auto popups = childrenOf<ChatFriendMsg>(m_hub);
        EXPECT_EQ(popups.size(), 1u);
        return popups.empty() ? nullptr : popups[0];
    }
    std::vector<MessageBox3*> questions() const { return childrenOf<MessageBox3>(m_hub); }
    // The diamond totals raised on the local bus, in order.
    void recordDiamonds() {
        logic()->installLocalEventHandle(EventCallback(this, &ChatFriendMsgTest::onDiamonds));
    }
    void onDiamonds(EV_UpdateDiamend* event) { m_diamonds.push_back(event->diamond); }
    void TearDown() override {
        // The handler points at this fixture, so it has to go while the fixture and the logic
        // still exist. This runs for tests that never called recordDiamonds as well.
        if (logic()) logic()->uninstallLocalEventHandle(EventCallback(this, &ChatFriendMsgTest::onDiamonds));
        ChatTest::TearDown();
    }
    std::vector<int> m_diamonds;
    bool popupOpen() const { return !childrenOf<ChatFriendMsg>(m_hub).empty(); }
};

TEST_F(ChatFriendMsgTest, ThePopupShowsTheFriendAndBlocksThePanel) {
    ChatFriendMsg* popup = openPopup(1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getLabName()->getString(), "Brana");
    EXPECT_EQ(popup->getLbmLv()->getString(), "18");
    EXPECT_EQ(popup->getLbmFsp()->getString(), "35");
    EXPECT_EQ(popup->getLbmForce()->getString(), "0");
    EXPECT_EQ(popup->getLbmUnion()->getString(), "No guild");
    EXPECT_EQ(popup->getLbmTheme()->getString(), "Friend");
    EXPECT_TRUE(popup->getLbmGift()->isVisible());
    EXPECT_FALSE(popup->getLbmGift1()->isVisible());
    EXPECT_FALSE(popup->getBtnInform()->isEnabled());
    int channel = chat()->getCurrentChannel();
    tap(chat()->getFspButton());
    tap(chat()->getOffChatButton());
    // The panel needs 12 frames to slide out, so after 13 a close tap that had got through would
    // show.
    frames(13);
    EXPECT_TRUE(chat()->isVisible()) << "the popup is modal";
    EXPECT_EQ(chat()->getCurrentChannel(), channel);
    tap(popup->getBtnClose());
    EXPECT_FALSE(popupOpen());
}

TEST_F(ChatFriendMsgTest, AFreeGiftGoesAtOnceAndTheNextPopupShowsThePaidOne) {
    recordDiamonds();
    answer("onGift", "onGift.xml");
    ChatFriendMsg* popup = openPopup(1);
    ASSERT_TRUE(popup);
    tap(popup->getBtnGift());
    EXPECT_TRUE(questions().empty());
    EXPECT_TRUE(overlayOpen());
    std::string body = lastBody("onGift");
    EXPECT_EQ(field(body, "uid"), "10001");
    EXPECT_EQ(field(body, "frdName"), "Brana");
    // Form encoding turns plain spaces into + and the no-break spaces around the name into %C2%A0,
    // their UTF-8 bytes.
    EXPECT_EQ(field(body, "theme"), "A+gift+from%C2%A0Aldric%C2%A0for+you");
    EXPECT_EQ(field(body, "msg"), "Enjoy+it%2C+my+friend%21");
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(logic()->getFreeGift(), 0);
    // The balance is taken over from the answer, not worked out from a price, and is announced
    // once on the local bus.
    EXPECT_EQ(m_role->m_diamond, 186);
    EXPECT_EQ(m_diamonds, std::vector<int>{186});
    EXPECT_EQ(namesFromTop(), std::vector<std::string>{"Brana"});
    EXPECT_TRUE(popup->isBusy());

    // The handlers are called directly, past the buttons, so the busy check has to be in the
    // handlers themselves.
    int sent = static_cast<int>(m_backend->sent().size());
    popup->onGift(nullptr);
    popup->onDelete(nullptr);
    popup->onCompete(nullptr);
    EXPECT_EQ(static_cast<int>(m_backend->sent().size()), sent) << "busy: nothing";
    EXPECT_TRUE(questions().empty());
    // At 60 frames a second 0.8 s is 48 frames: 45 after the answer is still short of it, 49 is
    // past it.
    frames(45);
    EXPECT_TRUE(popupOpen());
    frames(4);
    EXPECT_FALSE(popupOpen()) << "closed after 0.8 s";

    tap(rows()[0]->getBtnGetName());
    auto next = childrenOf<ChatFriendMsg>(m_hub);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_FALSE(next[0]->getLbmGift()->isVisible());
    EXPECT_TRUE(next[0]->getLbmGift1()->isVisible() && next[0]->getSprGift1()->isVisible());
}

TEST_F(ChatFriendMsgTest, APaidGiftAsksFirstAndAnAnswerWithoutCountsKeepsThem) {
    recordDiamonds();
    answer("onGift", "onGift-no-counts.xml");
    ChatFriendMsg* popup = openPopup(0);
    ASSERT_TRUE(popup);
    tap(popup->getBtnGift());
    // With no free gift left the tap only opens the question; the request waits for its OK button.
    EXPECT_EQ(sentCount("onGift"), 0);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0]->getMessageLabel()->getString(), "Send a gift for 10 diamonds to\u00a0Brana?");
    tap(questions()[0]->getOkButton());
    EXPECT_EQ(sentCount("onGift"), 1);
    frames(1);
    EXPECT_EQ(m_role->m_diamond, 500);
    EXPECT_EQ(logic()->getFreeGift(), 0);
    EXPECT_TRUE(m_diamonds.empty());
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(ChatFriendMsgTest, NotEnoughDiamondsLeadsToTheShopOverTheHub) {
    answer("onGift", "onGift-no-diamonds.xml");
    // One free gift skips the question, so the box that follows comes from the answer.
    ChatFriendMsg* popup = openPopup(1);
    ASSERT_TRUE(popup);
    tap(popup->getBtnGift());
    frames(1);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0]->getMessageLabel()->getString(), "Not enough diamonds.");
    tap(questions()[0]->getOkButton());
    frames(1);
    EXPECT_FALSE(popupOpen());
    EXPECT_TRUE(dynamic_cast<ShopScene*>(runningLayer()));
    // The shop lies on top of the hub's scene, so popping it must bring back the same hub object,
    // not a new one.
    Director::getInstance()->popScene();
    frames(2);
    EXPECT_EQ(runningLayer(), m_hub);
}

TEST_F(ChatFriendMsgTest, ADeletionAsksThenRefillsTheFriendsOrKeepsThemForAnEmptyList) {
    const struct {
        const char* document;
        std::vector<std::string> names;
        const char* count;
    } cases[] = {{"deleteFriend.xml", {"Corin"}, "Friends:1/50"},
                 {"deleteFriend-empty.xml", {"Corin", "Brana"}, "Friends:2/50"}};
    for (const auto& c : cases) {
        answer("deleteFriend", c.document);
        ChatFriendMsg* popup = openPopup(1);
        ASSERT_TRUE(popup);
        tap(popup->getBtnDelete());
        ASSERT_EQ(questions().size(), 1u);
        EXPECT_EQ(questions()[0]->getMessageLabel()->getString(),
                  "Remove\u00a0Brana\u00a0from your friends?");
        tap(questions()[0]->getOkButton());
        EXPECT_EQ(lastBody("deleteFriend"), "senderUID=10001&deleteName=Brana");
        frames(1);
        EXPECT_FALSE(popupOpen()) << c.document;
        EXPECT_EQ(namesFromTop(), c.names) << c.document;
        EXPECT_EQ(chat()->getFriendNumLabel()->getString(), c.count) << c.document;
    }
}

TEST_F(ChatFriendMsgTest, AFailedRequestLeavesThePopupOpen) {
    ChatFriendMsg* popup = openPopup(1);
    ASSERT_TRUE(popup);
    fail("onCompete");
    tap(popup->getBtnCompete());
    frames(1);
    EXPECT_TRUE(popupOpen());
    // The failure is reported in one box while the popup stays, so the player can try again.
    EXPECT_EQ(boxTexts().size(), 1u);
}

TEST_F(ChatFriendMsgTest, ADuelAnswerWithoutATableOrARefusalStartsNothing) {
    for (const char* document : {"onCompete-no-table.xml", "onCompete-refused.xml"}) {
        answer("onCompete", document);
        ChatFriendMsg* popup = openPopup(1);
        ASSERT_TRUE(popup);
        tap(popup->getBtnCompete());
        EXPECT_EQ(lastBody("onCompete"), "sender_uid=10001&frdName=Brana");
        frames(1);
        // An answer that was read closes the popup even when no duel follows, unlike the failed
        // request above.
        EXPECT_FALSE(popupOpen()) << document;
        EXPECT_FALSE(logic()->isCompete()) << document;
    }
}

}  // namespace
