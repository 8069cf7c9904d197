/*
 * Exercises the waiting overlay that covers a screen during a request, through its static open and
 * close calls. Opening returns a ticket and replaces an overlay that is already open; closing with
 * a ticket acts only if that ticket is the open one's. A failed close or a time-out puts up a
 * message box whose OK raises the retry event given at the opening. The fixture records these
 * events in m_raised, so the tests can count them and tell by their kind which request they came
 * from.
 */
#include <gtest/gtest.h>

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// 30 s at 60 frames a second.
constexpr int kTimeOutFrames = 1800;

class TransferringTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Only this event type is recorded, which is what makes the unchecked cast in raisedKind
        // valid.
        recordLocal({EV_UpdateReBattleFin::s_eventId});
    }
    // A retry event, kept alive by the test so that what the bus raised
    // can be told by identity.
    std::shared_ptr<GameEvent> retry(int kind) {
        auto event = EV_UpdateReBattleFin::create();
        event->kind = kind;
        m_retries.push_back(event);
        return event;
    }
    std::vector<Transferring*> overlays() { return childrenOf<Transferring>(m_screen); }
    std::vector<MessageBox2*> boxes() { return childrenOf<MessageBox2>(m_screen); }
    void pressOk(MessageBox2* box) { tap(box->getOkButton()); }
    int raisedKind(size_t index) {
        // at() throws on an index that was never recorded instead of reading past the end.
        return static_cast<const EV_UpdateReBattleFin&>(*m_raised.at(index)).kind;
    }

    std::vector<std::shared_ptr<GameEvent>> m_retries;
};

TEST_F(TransferringTest, OverlappingRequestsCloseOnlyTheirOwnOverlay) {
    struct Case {
        const char* name;
        bool newerAnswersFirst;
        bool answersOk;
    };
    const Case cases[] = {
        {"older answer first, both done", false, true},
        {"newer answer first, both done", true, true},
        {"older answer first, both failed", false, false},
        {"newer answer first, both failed", true, false},
    };
    // The cases share one fixture, so each must leave no overlay, box or recorded event behind for
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int older = Transferring::onTransferring(m_screen, true, retry(1));
        int newer = Transferring::onTransferring(m_screen, true, retry(2));
        ASSERT_NE(older, newer);
        ASSERT_EQ(overlays().size(), 1u);
        // The second opening took the first one's place, so from here the older ticket belongs to
        // no open overlay.
        EXPECT_EQ(overlays()[0]->getTicket(), newer);

        if (c.newerAnswersFirst) {
            Transferring::onTransferringClosed(c.answersOk, newer);
            EXPECT_TRUE(overlays().empty());
            Transferring::onTransferringClosed(c.answersOk, older);
        } else {
            // Even a failed answer must stay silent here: its ticket is out of date, so it neither
            // closes the overlay nor shows a box.
            Transferring::onTransferringClosed(c.answersOk, older);
            EXPECT_EQ(overlays().size(), 1u) << "the older answer closed the newer request's overlay";
            EXPECT_TRUE(boxes().empty());
            Transferring::onTransferringClosed(c.answersOk, newer);
        }
        EXPECT_TRUE(overlays().empty());
        EXPECT_EQ(Transferring::getTransferring(), nullptr);
        // Of two failed answers only the one with the open overlay's ticket makes a box, whichever
        // comes first.
        ASSERT_EQ(boxes().size(), c.answersOk ? 0u : 1u) << "one failure box, for the newer request";
        if (!c.answersOk) {
            pressOk(boxes()[0]);
            ASSERT_EQ(m_raised.size(), 1u);
            EXPECT_EQ(raisedKind(0), 2) << "the box offers the newer request's retry";
        }
        m_raised.clear();
        m_screen->removeAllChildren();
    }
}

TEST_F(TransferringTest, TimeOutAtThirtySecondsOffersTheOpeningsRetry) {
    struct Case {
        const char* name;
        bool withRetry;
    };
    for (const Case& c : {Case{"with retry", true}, Case{"without retry", false}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Transferring::onTransferring(m_screen, true, c.withRetry ? retry(7) : nullptr);
        // 1799 frames stop one short of the limit, so the single frame below pins the time-out to
        // exactly frame 1800.
        frames(kTimeOutFrames - 1);
        ASSERT_EQ(overlays().size(), 1u);
        EXPECT_FALSE(log.contains("out of transferring"));

        frames(1);
        EXPECT_TRUE(overlays().empty());
        EXPECT_TRUE(log.contains("out of transferring"));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0]->getMessageLabel()->getString(), GameRes::resGetUIMessage("TransferringError1"));

        pressOk(boxes()[0]);
        EXPECT_TRUE(boxes().empty()) << "OK closes the box";
        // Without a retry the box still appears and its OK still closes it, but nothing is raised.
        ASSERT_EQ(m_raised.size(), c.withRetry ? 1u : 0u);
        if (c.withRetry) {
            EXPECT_EQ(raisedKind(0), 7);
        }
        m_raised.clear();
    }
}

TEST_F(TransferringTest, RetryIsRaisedOnceAndNotByALaterTimeOut) {
    Transferring::onTransferring(m_screen, true, retry(3));
    Transferring::onTransferringClosed(false, Transferring::getTransferring()->getTicket());
    ASSERT_EQ(boxes().size(), 1u);
    MessageBox2* box = boxes()[0];
    // Calls the handler itself, without a touch on the button; the retry has to be used up by this
    // call.
    box->onMessageOk();
    EXPECT_EQ(m_raised.size(), 1u);

    // This opening brings no retry of its own, so a count above 1 at the end could only come from
    // the event kept from the first opening.
    Transferring::onTransferring(m_screen, true, nullptr);
    frames(kTimeOutFrames);
    ASSERT_EQ(boxes().size(), 1u);
    pressOk(boxes()[0]);
    EXPECT_EQ(m_raised.size(), 1u) << "the earlier retry came back";
}

TEST_F(TransferringTest, ZOrderDependsOnWhereItIsAdded) {
    Layer* child = Layer::create();
    m_screen->addChild(child);

    Transferring::onTransferring(m_screen, true, nullptr);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0]->getZOrder(), Transferring::kZOrderOnNode);

    // With false the overlay does not go under the node passed in: it is found on the screen
    // again, and the child stays empty.
    Transferring::onTransferring(child, false, nullptr);
    ASSERT_EQ(overlays().size(), 1u) << "the second opening replaced the first";
    EXPECT_EQ(overlays()[0]->getZOrder(), Transferring::kOwnZOrder);
    EXPECT_TRUE(childrenOf<Transferring>(child).empty());
}

TEST_F(TransferringTest, OverlayBlocksTheScreenWhileBoxesAboveItWork) {
    int pressed = 0;
    ControlButton* button = addCountingButton(480, 320, pressed);
    tap(button);
    // Shows that the button reacts at all, so that an unchanged count under the overlay means the
    // touch was blocked.
    ASSERT_EQ(pressed, 1);

    Transferring::onTransferring(m_screen, true, nullptr);
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(Transferring::getTransferring()),
              Transferring::kTouchPriority);
    tap(button);
    EXPECT_EQ(pressed, 1) << "a touch reached the screen under the overlay";

    MessageBox2* box = MessageBox2::onSetMessage("above", m_screen, true, "", nullptr);
    ASSERT_TRUE(box);
    pressOk(box);
    EXPECT_TRUE(boxes().empty()) << "the box's OK is served before the overlay";
    EXPECT_EQ(overlays().size(), 1u);

    // Once the overlay is closed, the same tap counts again, so the block does not outlive it.
    Transferring::onTransferringClosed(true, Transferring::getTransferring()->getTicket());
    tap(button);
    EXPECT_EQ(pressed, 2);
}

TEST_F(TransferringTest, ClosesWithoutAnOpenOverlayDoNothing) {
    Transferring::onTransferringClosed(true);
    Transferring::onTransferringClosed(false);
    // A ticket that matches nothing must be harmless too, as an answer can arrive long after its
    // overlay has gone.
    Transferring::onTransferringClosed(false, 42);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TransferringTest, UntargetedCloseClosesWhateverIsOpen) {
    Transferring::onTransferring(m_screen, true, retry(5));
    // No ticket is given, so the match is skipped; the failure box still carries the retry of the
    // opening it closed.
    Transferring::onTransferringClosed(false);
    EXPECT_TRUE(overlays().empty());
    ASSERT_EQ(boxes().size(), 1u);
    pressOk(boxes()[0]);
    ASSERT_EQ(m_raised.size(), 1u);
    EXPECT_EQ(raisedKind(0), 5);
}

TEST_F(TransferringTest, OverlayWhoseScreenWentAwayClosesWithoutABox) {
    int ticket = Transferring::onTransferring(m_screen, true, retry(1));
    m_scene->removeChild(m_screen);
    // The scene has let go of the screen, so the fixture's pointer is cleared rather than left
    // pointing at a node that may be gone.
    m_screen = nullptr;
    // The overlay outlives its parent and still counts as the open one; the close must cope with
    // having no node to put a box on.
    ASSERT_NE(Transferring::getTransferring(), nullptr);
    EXPECT_EQ(Transferring::getTransferring()->getParent(), nullptr);
    Transferring::onTransferringClosed(false, ticket);
    EXPECT_EQ(Transferring::getTransferring(), nullptr);
    EXPECT_TRUE(childrenOf<MessageBox2>(m_scene).empty());
    EXPECT_TRUE(m_raised.empty());
}

}  // namespace

namespace {

TEST_F(TransferringTest, DrawnOverlayDimsTheScreenAndItsFailureBoxShowsOverIt) {
    // A plain red background behind everything gives known pixels: (20, 20) is a corner free of
    // the box, (480, 320) lies under its panel.
    m_screen->addChild(LayerColor::create(Color4B{255, 0, 0, 255}), -1);
    Director* director = Director::getInstance();
    director->setDrawsFrames(true);
    frames(1);
    EXPECT_EQ(director->getLastFrame()->pixel(20, 20).r, 255);

    int ticket = Transferring::onTransferring(m_screen, true, nullptr);
    frames(1);
    Color4B dimmed = director->getLastFrame()->pixel(20, 20);
    // Red has to land between 61 and 199: clearly darker than 255, yet not so dark that the screen
    // is hidden.
    EXPECT_LT(dimmed.r, 200) << "the overlay dims the screen";
    EXPECT_GT(dimmed.r, 60);

    Transferring::onTransferringClosed(false, ticket);
    // The last frame is a stored picture, so a new one must be drawn before the change can be read
    // from it.
    frames(1);
    Color4B corner = director->getLastFrame()->pixel(20, 20);
    Color4B middle = director->getLastFrame()->pixel(480, 320);
    EXPECT_EQ(corner.r, 255) << "the overlay is gone";
    EXPECT_FALSE(middle.r == 255 && middle.g == 0 && middle.b == 0) << "the box's panel covers the middle";
    // The director is shared between tests, so drawing is switched off again; no ASSERT above can
    // leave the test before this line.
    director->setDrawsFrames(false);
}

}  // namespace
