// The matchmaking popup's clocks: the lobby polls, the offline fallback's
// moment, the ring and the mm:ss digits.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/PvP.h"
#include "Client/GameApp.h"
#include "MatchmakingTest.h"
#include "Model/Events/Events.h"
#include "platform/audio/Audio.h"

using namespace engine;

namespace {

// Measures the popup's clocks by counting frames of 1/60 s, so the results do not depend on how
// fast the machine runs.
class MatchmakingTimingTest : public MatchmakingTest {
protected:
    // The frames stepped until the method had been sent this many times.
    int framesUntilSent(const std::string& method, size_t count, int limit) {
        // The limit ends the loop when the request never comes. The returned number then equals
        // the limit, for example 200 instead of 120, and the caller's comparison fails.
        int frame = 0;
        while (sentCount(method) < count && frame < limit) {
            frames(1);
            ++frame;
        }
        return frame;
    }
    // Place 0 is the tens of minutes and place 3 the units of seconds, so {0, 1, 0, 5} reads
    // 01:05.
    static bool showsDigits(PvP* popup, const int (&digits)[4]) {
        for (int place = 0; place < 4; ++place) {
            if (!popup->getDigit(place)->isFrameDisplayed(findFrame(PvP::getPngNumber(digits[place]))))
                return false;
        }
        return true;
    }
};

// At 60 frames a second, 120 frames are the 2.0 s before the first poll and 60 frames the second
// between later ones.
TEST_F(MatchmakingTimingTest, OpeningEntersTheLobbyAndPollsAfterTwoSecondsThenEverySecond) {
    PvP* popup = open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getParent(), m_screen);
    EXPECT_EQ(popup->getZOrder(), PvP::kZOrder);
    EXPECT_EQ(popup->getPosition(), Point(280, 170)) << "centred: (960 - 400) / 2, (640 - 300) / 2";
    const auto& effects = Audio::getInstance()->getPlayedEffects();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), PvP::kOpenSound);
    EXPECT_EQ(bodiesOf("enterPvP"), std::vector<std::string>{"uid=m3"});

    EXPECT_EQ(framesUntilSent("requestPvP2", 1, 200), 120) << "the first poll at 2.0 s";
    EXPECT_EQ(bodiesOf("requestPvP2").front(), "uid=m3");
    EXPECT_EQ(framesUntilSent("requestPvP2", 2, 200), 60) << "then a second later";
    EXPECT_EQ(framesUntilSent("requestPvP2", 3, 200), 60);
    // Checked in the very frame of a poll: the countdown restarts at exactly the interval, with no
    // remainder carried over.
    EXPECT_EQ(popup->getPollCountdown(), PvP::kPollInterval) << "set, not added";
}

// The base moment is 16 s. A lobby answer 5 moves it to 16 + 5 = 21 before the first request. A
// fallback answer 2 comes after the request at 16, so only the second request moves to 21. The
// other fallback answer re-arms at once, which gives the same second twice.
TEST_F(MatchmakingTimingTest, TheFallbackFiresAtSixteenSecondsAndFiveLaterForEachDelay) {
    const struct {
        const char* name;
        std::vector<std::string> lobby;
        std::vector<std::string> fallback;
        // The waited seconds of the first and second fallback requests.
        int first;
        int second;
    } cases[] = {
        {"nothing else happens", {"requestPvP2-waiting.xml"}, {"randomOffLinePvP-other.xml"}, 16, 16},
        {"a lobby answer 5",
         {"requestPvP2-local.xml", "requestPvP2-waiting.xml"},
         {"randomOffLinePvP-other.xml"},
         21,
         21},
        {"a fallback answer 2",
         {"requestPvP2-waiting.xml"},
         {"randomOffLinePvP-none.xml", "randomOffLinePvP-other.xml"},
         16,
         21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerInTurn("requestPvP2", c.lobby);
        answerInTurn("randomOffLinePvP", c.fallback);
        // Requests of earlier cases stay in the count, so each case waits for one and two more
        // than this.
        const size_t before = sentCount("randomOffLinePvP");
        PvP* popup = open();
        framesUntilSent("randomOffLinePvP", before + 1, 60 * 60);
        EXPECT_EQ(popup->getWaitedSeconds(), c.first);
        EXPECT_EQ(bodiesOf("randomOffLinePvP").back(), "sender_uid=m3");
        EXPECT_TRUE(popup->isFallbackSent());
        framesUntilSent("randomOffLinePvP", before + 2, 60 * 60);
        EXPECT_EQ(popup->getWaitedSeconds(), c.second) << "re-armed by the answer, at once or 5 s later";
        popup->onPvPClosed();
        frames(1);
    }
}

// The steps add up: 2 s gives a full ring, 3 s half of it while unwinding, 4 s an empty ring with
// the direction back to forward.
TEST_F(MatchmakingTimingTest, TheRingWindsInTwoSecondsAndUnwindsInTheNextTwo) {
    PvP* popup = open();
    ProgressTimer* ring = popup->getRing();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->getParent(), popup);
    EXPECT_EQ(ring->getPercentage(), 0);
    const struct {
        int frames;
        float percent;
        bool reverse;
    } steps[] = {{120, 100, false}, {60, 50, true}, {60, 0, false}};
    for (const auto& step : steps) {
        frames(step.frames);
        SCOPED_TRACE(popup->getWaitingClock());
        EXPECT_NEAR(ring->getPercentage(), step.percent, 0.01);
        EXPECT_EQ(ring->isReverseDirection(), step.reverse);
    }
}

// 65 * 60 frames are 65 s, shown as 01:05. Setting 100 * 60 s would be 100:00, which four digits
// cannot show, so the clock stops at 99:59.
TEST_F(MatchmakingTimingTest, TheClockShowsMinutesAndSecondsUpTo99_59) {
    PvP* popup = open();
    frames(65 * 60);
    EXPECT_EQ(popup->getWaitedSeconds(), 65);
    EXPECT_TRUE(showsDigits(popup, {0, 1, 0, 5})) << "01:05";
    popup->setPvPWaitingTime(100 * 60);
    EXPECT_TRUE(showsDigits(popup, {9, 9, 5, 9}));
}

}  // namespace

namespace {

// A device that hosts a room, or that was paired in its last second of
// waiting, already has its opponent: no fallback battle.
TEST_F(MatchmakingTimingTest, NoFallbackWhileHostingOrConnecting) {
    ASSERT_TRUE(relay.started());
    const struct {
        const char* name;
        const char* paired;
    } cases[] = {{"hosting", "requestPvP2-host.xml"}, {"paired at 15 s", "requestPvP2-join.xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first poll comes at 2 s and the next ones a second apart, so 13 waiting answers
        // cover 2 to 14 s and the pairing arrives at 15 s, one second before the fallback is due.
        std::vector<std::string> lobby(13, "requestPvP2-waiting.xml");
        lobby.push_back(c.paired);
        lobby.push_back("requestPvP2-waiting.xml");
        answerInTurn("requestPvP2", lobby);
        answerWith("randomOffLinePvP", "randomOffLinePvP.xml");
        PvP* popup = open();
        // Runs up to 17 s, past the fallback's moment at 16 s, and stops early if a fallback
        // request is sent.
        for (int frame = 0; frame < 17 * 60 && sentCount("randomOffLinePvP") == 0; ++frame) frames(1);
        EXPECT_EQ(sentCount("randomOffLinePvP"), 0u);
        // Without this the zero count would prove nothing: the clock must really have passed the
        // fallback's moment.
        EXPECT_GE(popup->getWaitedSeconds(), 16);
        EXPECT_FALSE(logic().isInProcess()) << "paired";
        // Both cases leave a relay transport and the in-process flag cleared. They are put back so
        // that the next case starts unpaired.
        popup->onPvPClosed();
        GameApp::App()->useLocalNetWork();
        logic().setInProcess(true);
        frames(1);
    }
}

}  // namespace
