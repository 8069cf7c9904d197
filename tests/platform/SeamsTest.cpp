#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

using namespace engine;

class SeamsTest : public EngineTest {};

TEST_F(SeamsTest, ScriptedDrawsComeInOrderThenTheLastRepeats) {
    {
        ScriptedRandom draws{5, 9};
        EXPECT_EQ(Random::next(), 5);
        EXPECT_EQ(Random::next(), 9);
        EXPECT_EQ(Random::next(), 9);
        // The repeated 9 counts as a draw too, so three are taken from a script of two.
        EXPECT_EQ(draws.taken(), 3);
    }
    Random::seed(11);
    long first = Random::next();
    Random::seed(11);
    EXPECT_EQ(Random::next(), first) << "back to the seeded generator";
}

TEST_F(SeamsTest, ClockCanBeFixedAndReleased) {
    Clock::set(1700000000);
    EXPECT_EQ(Clock::now(), 1700000000);
    Clock::reset();
    // Holds because real time is already past the fixed value.
    EXPECT_GT(Clock::now(), 1700000000);
}

TEST_F(SeamsTest, LogCapturesNestAndFormat) {
    LogCapture outer;
    {
        LogCapture inner;
        log("response code: %d", 200);
        // The innermost capture takes the line alone; outer sees just what is logged after inner
        // is gone.
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"response code: 200"}));
    }
    log("%s completed", "data/skill.xml");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"data/skill.xml completed"}));
    EXPECT_TRUE(outer.contains("skill.xml"));
}
