// Connecting to a host and leaving the matchmaking: the host-missing
// re-arm, the 15 s limit and its error path, the cancel and the leave
// answers, and answers that arrive for a popup no longer open.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PvP.h"
#include "Client/GameApp.h"
#include "MatchmakingTest.h"
#include "NetWork/P2PClient.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// Follows the popup from connecting to a host until it leaves, by timeout, by cancel or by a late
// answer. Both the error path and the cancel button send the same leave request, and its answer
// decides whether the popup closes. Closing also restores the in-process mode and transport and
// clears the hero's live flag. The tests hold back or choose the answers to show the state before
// and after them.
constexpr const char* kLeaveBody = "uid=m3&isWinner=-1&battleMod=1&key=0&sn=0&isCompete=0";

class MatchmakingLeaveTest : public MatchmakingTest {
protected:
    // The popup connecting, as after a lobby answer naming this device the
    // joining side, on the in-process transport (so no join completes).
    PvP* connecting() {
        PvP* popup = open();
        popup->doConnectHost(PvP::kJoiningSide);
        return popup;
    }
    // Looks at direct children of the screen, so a box attached to the popup itself would not be
    // listed.
    std::vector<std::string> boxesOnScreen() const {
        std::vector<std::string> texts;
        for (Node* child : m_screen->getChildren()) {
            if (auto* box = dynamic_cast<MessageBox2*>(child))
                texts.push_back(box->getMessageLabel()->getString());
        }
        return texts;
    }
};

TEST_F(MatchmakingLeaveTest, AMissingHostReArmsTheLobbyAndKeepsTheConnectClock) {
    PvP* popup = connecting();
    // 60 frames make one second, which both the connect clock and the fallback allowance must
    // show.
    frames(60);
    const double clock = popup->getConnectClock();
    EXPECT_NEAR(clock, 1.0, 1e-6);
    EXPECT_NEAR(popup->getFallbackAllowance(), 1.0, 1e-6) << "connecting postpones the fallback";
    logic().hostNotExist();
    // Taken after opening, so the popup's own first enterPvP is not counted as the re-arm.
    const size_t entered = sentCount("enterPvP");
    frames(1);
    // The flag is cleared once handled; left set, it would re-arm the lobby on the next frame
    // again.
    EXPECT_FALSE(logic().isHostMissing());
    EXPECT_EQ(sentCount("enterPvP"), entered + 1);
    EXPECT_EQ(popup->getPollCountdown(), PvP::kFirstPoll);
    EXPECT_EQ(popup->getConnectState(), PvP::kConnecting);
    EXPECT_GT(popup->getConnectClock(), clock) << "not reset";
}

TEST_F(MatchmakingLeaveTest, ConnectingLongerThanFifteenSecondsTakesTheErrorPath) {
    PvP* popup = connecting();
    int frame = 0;
    // The bound of 2000 frames ends the loop if the limit never takes effect.
    while (sentCount("leavePvP") == 0 && frame < 2000) {
        frames(1);
        ++frame;
    }
    // 899 frames add up to about 14.983 s and 900 to 15.0000012 s, just over the limit.
    EXPECT_EQ(frame, 900) << "the first frame above 15.0 s (frames of 0.016666668 s)";
    EXPECT_EQ(bodiesOf("leavePvP"), std::vector<std::string>{kLeaveBody});
    EXPECT_EQ(boxesOnScreen(), std::vector<std::string>{text("PvPError1")}) << "on the popup's parent";
    EXPECT_EQ(popup->getConnectState(), PvP::kWaiting);
    EXPECT_EQ(popup->getConnectClock(), 0);
    // A tolerance is allowed because the countdown may already have run for a frame.
    EXPECT_NEAR(popup->getPollCountdown(), PvP::kStoppedPoll, 0.1);
    EXPECT_TRUE(popup->getCancelButton()->isEnabled()) << "the way out";
}

TEST_F(MatchmakingLeaveTest, TheLeaveAnswerClosesThePopupOnlyFor0And1) {
    const struct {
        const char* name;
        const char* file;
        bool closes;
    } cases[] = {
        {"0", "leavePvP.xml", true},
        {"1", "leavePvP-left.xml", true},
        {"-1", "leavePvP-minus-one.xml", false},
        {"2", "leavePvP-refused.xml", false},
        {"not XML", "html.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerWith("leavePvP", c.file);
        // Sets the hero's flag and the mode to the opposite of what closing leaves behind, so the
        // checks below show a real change.
        hero().m_livePvP = true;
        logic().setInProcess(false);
        PvP* popup = open();
        // Keeps the popup alive after it leaves the screen, as its parent and waited seconds are
        // read then.
        RefPtr<PvP> held(popup);
        // Holding the old transport also keeps its address from being reused, so the comparison
        // below can't take a new one for it.
        auto transport = GameApp::App()->getNetWork();
        tap(popup->getCancelButton());
        EXPECT_EQ(bodiesOf("leavePvP").back(), kLeaveBody);
        EXPECT_EQ(popup->getParent(), m_screen) << "until the answer";
        frames(1);
        EXPECT_EQ(popup->getParent() == nullptr, c.closes);
        EXPECT_EQ(PvP::getPvP() == nullptr, c.closes);
        EXPECT_EQ(logic().isInProcess(), c.closes);
        EXPECT_EQ(hero().m_livePvP, !c.closes);
        if (c.closes) {
            EXPECT_EQ(popup->getWaitedSeconds(), 0);
            // The new transport may still be pending or may already have been switched in; either
            // will do.
            EXPECT_TRUE(GameApp::App()->getPendingNetWork() || GameApp::App()->getNetWork() != transport)
                << "a new in-process transport";
        }
        // Rows whose answer keeps the popup open close it here, so that the next row starts
        // without one.
        if (popup->getParent()) popup->onPvPClosed();
        frames(1);
    }
}

TEST_F(MatchmakingLeaveTest, AfterTheErrorPathTheCancelButtonLeaves) {
    answerWith("leavePvP", "leavePvP-minus-one.xml");
    PvP* popup = open();
    // Disabled first, so that the later tap can work only if the error path enables the button
    // again.
    popup->getCancelButton()->setEnabled(false);
    popup->pvpLeaveWithError();
    frames(1);
    ASSERT_EQ(PvP::getPvP(), popup) << "a leave answer of -1 keeps it";
    answerWith("leavePvP", "leavePvP.xml");
    // Dismisses the error box before the cancel button is tapped.
    for (MessageBox2* box : boxes()) tap(box->getOkButton());
    tap(popup->getCancelButton());
    frames(1);
    // One request from the error path and one from the cancel button.
    EXPECT_EQ(sentCount("leavePvP"), 2u);
    EXPECT_FALSE(PvP::getPvP());
}

TEST_F(MatchmakingLeaveTest, AnswersForAPopupNoLongerOpenChangeNothing) {
    ASSERT_TRUE(relay.started());
    lobbyAnswers("requestPvP2-join.xml");
    answerWith("leavePvP", "leavePvP.xml");
    PvP* popup = open();
    RefPtr<PvP> held(popup);
    server().holdAnswers(true);
    // Two seconds are enough for one lobby request, whose answer is being held back.
    frames(120);
    ASSERT_EQ(sentCount("requestPvP2"), 1u);
    // The lobby request is the last one sent so far. Its index is noted now because opening the
    // newer popup may send more.
    const size_t lobby = server().sent().size() - 1;
    popup->onPvPClosed();
    PvP* newer = open();
    // Releases the answer meant for the closed popup while the newer one is open; it names this
    // device the joining side, so acting on it would switch the transport.
    server().release(lobby);
    frames(1);
    EXPECT_FALSE(std::dynamic_pointer_cast<P2PClient>(GameApp::App()->getNetWork())) << "no switch";
    EXPECT_EQ(popup->getConnectState(), PvP::kWaiting);
    EXPECT_TRUE(linesInOrder({"PvP: requestPvP2 answered a popup that is no longer open"}));

    // The closed popup's late leave answer leaves the newer one open.
    popup->leavePvP();
    server().releaseAll();
    frames(1);
    EXPECT_EQ(PvP::getPvP(), newer);
}

}  // namespace
