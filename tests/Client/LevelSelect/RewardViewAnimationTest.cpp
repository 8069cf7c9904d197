// The result view's animations by frame at 1/60 s: the stars and value
// pulses with OK held until they end, the experience bar across level-ups,
// the PvP score bar through the rank bands, the sparkles and the level-up
// notice.
#include <gtest/gtest.h>

#include <cmath>

#include "Battle/Role.h"
#include "Client/LevelSelect/RewardViewFixture.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// The frames an action of this length takes at 60 a second.
int framesOf(float seconds) {
    // The small subtraction keeps a product that float rounding leaves a hair above a whole number
    // from costing one more frame: 12.00001 gives 12, while 12.5 still gives 13.
    return static_cast<int>(std::ceil(seconds * 60 - 1e-3f));
}

// Both parts are rounded up before they are added: parts of 6.5 frames each count as 14, not 13.
// The tests compare these sums for equality, so one frame of difference fails them.
const int kStarFrames = framesOf(RewardView::kStarGrowSeconds) + framesOf(RewardView::kStarShrinkSeconds);
const int kPulseFrames = 2 * framesOf(RewardView::kValuePulseSeconds);
const int kRunFrames = framesOf(RewardView::kBarRunSeconds);

class RewardViewAnimationTest : public RewardViewFixture {
protected:
    // Each run of a bar: the caption while it ran and the percentage it
    // ended at, until nothing moves the bar any more. A run that follows
    // another starts on the frame after the one that ended it.
    struct Run {
        std::string caption;
        float to;
        // Percentages come from float divisions, so ends less than 0.01 apart count as equal,
        // while captions must match exactly.
        bool operator==(const Run& other) const {
            return caption == other.caption && std::fabs(to - other.to) < 0.01f;
        }
        // gtest finds this through argument lookup, so a failed comparison of run lists prints
        // lines such as "Lv.5 to 100".
        friend void PrintTo(const Run& run, std::ostream* out) { *out << run.caption << " to " << run.to; }
    };
    // Steps frame by frame until the bar has no action left, or the limit is reached; 3000 frames
    // are 50 s. The bar must already be running when this is called: with no action it returns a
    // single run holding the current caption and percentage.
    static std::vector<Run> runsOf(ProgressTimer* bar, LabelBMFont* caption, int limit = 3000) {
        std::vector<Run> runs;
        std::string shown = caption->getString();
        for (int frame = 0; frame < limit && bar->numberOfRunningActions() > 0; ++frame) {
            const float before = bar->getPercentage();
            frames(1);
            // A fall in the percentage marks a new run, so the value before this frame is where
            // the last one ended. Two runs with no fall between them, as when a full bar stays
            // full, come out as one.
            if (bar->getPercentage() < before - 0.01f) {
                runs.push_back({shown, before});
                shown = caption->getString();
            }
        }
        // The last run has no fall after it, so it is added here; the list therefore has at least
        // one entry.
        runs.push_back({shown, bar->getPercentage()});
        return runs;
    }
    // The campaign animation as far as its experience step.
    void untilExperience() {
        ASSERT_GE(framesUntil([] { return view()->getAniStep() == 5; }), 0);
    }
};

TEST_F(RewardViewAnimationTest, StarsPopOneByOneThenTheValuesPulseAndOkWaitsForTheLastStep) {
    logic().getSceneRecord().m_evaluate[10105] = 2;
    campaignWin({reward(1, 50), reward(2, 150)}, 10105, 1);
    RewardView* shown = view();
    std::vector<std::string> effects = takeEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), RewardView::kPopSound), 1);
    EXPECT_TRUE(shown->getStar(1)->isVisible());
    EXPECT_FALSE(shown->getStar(2)->isVisible());
    EXPECT_FALSE(shown->getOkButton()->isEnabled()) << "OK waits for the stars";
    auto particles = [&] {
        int count = 0;
        // The cast test adds 0 or 1 per direct child, so this counts the star effects still
        // attached to the view.
        for (Node* child : shown->getChildren()) count += dynamic_cast<ParticleSystem*>(child) != nullptr;
        return count;
    };
    EXPECT_EQ(particles(), 1);

    EXPECT_EQ(framesUntil([&] { return shown->getStar(2)->isVisible(); }), kStarFrames);
    EXPECT_EQ(particles(), 2);
    // With two stars earned the third has no time of its own, so the gold appears after one more
    // star's length.
    EXPECT_EQ(framesUntil([&] { return shown->getMoneyValue()->isVisible(); }), kStarFrames)
        << "the third step goes straight to the gold";
    EXPECT_FALSE(shown->getStar(3)->isVisible());
    EXPECT_EQ(shown->getAniStep(), 4);
    frames(framesOf(RewardView::kValuePulseSeconds));
    EXPECT_FLOAT_EQ(shown->getMoneyValue()->getScale(), RewardView::kValuePulseScale);
    // Half of the gold's pulse has passed at its largest scale; the experience appears when the
    // other half is over.
    EXPECT_EQ(framesUntil([&] { return shown->getExpValue()->isVisible(); }),
              kPulseFrames - framesOf(RewardView::kValuePulseSeconds));
    EXPECT_FLOAT_EQ(shown->getMoneyValue()->getScale(), 1);
    EXPECT_FALSE(shown->getOkButton()->isEnabled());
    EXPECT_EQ(framesUntil([&] { return shown->getOkButton()->isEnabled(); }), kPulseFrames);
    EXPECT_EQ(shown->getAniStep(), 6);
    effects = takeEffects();
    // Two stars make two pops. The first was taken before the frames ran, so what is left is the
    // second star's, and the value pulses add none.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), RewardView::kPopSound), 1);
    EXPECT_EQ(framesUntil([&] { return particles() == 0; }, 300) > 0, true)
        << "the stars' effects remove themselves";
    frames(60);
    EXPECT_EQ(shown->getAniStep(), 6) << "nothing after the last step";
}

TEST_F(RewardViewAnimationTest, AWinWithoutStarsGoesStraightToTheValuesAndLeavesOkAlone) {
    campaignWin({reward(2, 150)}, 0, 1);
    RewardView* shown = view();
    EXPECT_TRUE(shown->getMoneyValue()->isVisible());
    EXPECT_TRUE(shown->getOkButton()->isEnabled());
    EXPECT_EQ(shown->getAniStep(), 4);
    // Both values take their pulse even though the battle gave gold and no experience.
    EXPECT_EQ(framesUntil([&] { return shown->getAniStep() == 6; }), 2 * kPulseFrames);
}

TEST_F(RewardViewAnimationTest, ExperienceRunsFromTheLevelBeforeTheBattleAcrossTheLevelUp) {
    // Level 5 with 10 after gaining 298: level 4 (720 needed) at 432.
    const int need4 = GameRes::resFindLevelUpExp(4);
    const int need5 = GameRes::resFindLevelUpExp(5);
    campaignWin({reward(1, 298)}, 0, 1);
    RewardView* shown = view();
    EXPECT_EQ(shown->getAniLevel(), 4);
    // Of the 298 gained, 10 lie in level 5, so 288 came from level 4: 720 - 288 = 432, and 432 of
    // 720 is the 60 percent below.
    EXPECT_EQ(shown->getAniExp(), need4 - 288);
    EXPECT_FLOAT_EQ(shown->getExpBar()->getPercentage(), 60);
    untilExperience();
    std::vector<Run> runs = runsOf(shown->getExpBar(), shown->getLevelCaption());
    // The caption reads the role's level in both runs, although the first one fills the bar of
    // level 4.
    EXPECT_EQ(runs, (std::vector<Run>{{"Lv.5", 100}, {"Lv.5", 10.0f / need5 * 100}}));
    EXPECT_EQ(shown->getAniLevel(), 6) << "the run stops past the role's level";
}

TEST_F(RewardViewAnimationTest, ExperienceWithinTheLevelRunsOnce) {
    m_hero->m_exp = 400;
    const int need5 = GameRes::resFindLevelUpExp(5);
    campaignWin({reward(1, 100)}, 0, 1);
    untilExperience();
    // The hero holds the experience after the battle, so the start is worked out backwards: 400 -
    // 100 = 300, with no level crossed.
    EXPECT_FLOAT_EQ(view()->getExpBar()->getPercentage(), 300.0f / need5 * 100)
        << "the bar starts where it was";
    std::vector<Run> runs = runsOf(view()->getExpBar(), view()->getLevelCaption());
    EXPECT_EQ(runs, (std::vector<Run>{{"Lv.5", 400.0f / need5 * 100}}));
}

TEST_F(RewardViewAnimationTest, GainsTheTableCannotCoverEndWithTheBarOfTheRolesLevel) {
    struct Case {
        const char* name;
        int level, exp, gained;
        int startLevel;
        size_t runs;
        float last;
    };
    // The first gain outruns the levels below, so the start stops at level 1 and levels 1 to 5
    // make five runs. In the last case the level goes from 49 to 51 but one run is seen, since the
    // bar does not fall on the way.
    const Case cases[] = {
        {"more than every level below", 5, 10, 1000000000, 1, 5, 100},
        {"a level beyond the table", 60, 0, 500, 60, 1, 100},
        {"the last level, which needs nothing", 50, 0, 200, 49, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A further win goes to the view already up, so it is cleared to let this case start its
        // own animation from the hero values set below.
        RewardView::clearRewardView();
        m_hero->m_level = c.level;
        m_hero->m_exp = c.exp;
        campaignWin({reward(1, c.gained)}, 0, 1);
        RewardView* shown = view();
        EXPECT_EQ(shown->getAniLevel(), c.startLevel);
        untilExperience();
        std::vector<Run> runs = runsOf(shown->getExpBar(), shown->getLevelCaption());
        ASSERT_EQ(runs.size(), c.runs);
        EXPECT_NEAR(runs.back().to, c.last, 0.01f);
        EXPECT_EQ(shown->getExpBar()->numberOfRunningActions(), 0u);
        EXPECT_EQ(shown->getAniLevel(), c.level + 1);
    }
}

TEST_F(RewardViewAnimationTest, PvPMedalScoreAndGloryPopThenTheScoreRunsThroughTheBands) {
    DC()->setWon(true);
    for (int type : {2, 1})
        RewardView::onSetReward(reward(type, 0), nullptr, true, 1250, 420, -1, -1, 80, -1, -1, -1, -1);
    RewardView* shown = view();
    EXPECT_TRUE(shown->getMedal()->isVisible());
    EXPECT_EQ(shown->getAniStep(), 1);
    EXPECT_EQ(shown->getBandLow(), 1100);
    // The score before the battle is 1250 - 80 = 1170, which is 70 percent of the band from 1100
    // to 1200.
    EXPECT_FLOAT_EQ(shown->getScoreBar()->getPercentage(), 70);
    EXPECT_EQ(framesUntil([&] { return shown->getPvPScoreValue()->isVisible(); }),
              2 * framesOf(RewardView::kMedalPulseSeconds));
    std::vector<Run> runs = runsOf(shown->getScoreBar(), shown->getRankNumeral());
    EXPECT_EQ(runs, (std::vector<Run>{{"I", 100}, {"IV", 50}}));
    EXPECT_EQ(shown->getBandLow(), 1200);
    EXPECT_EQ(shown->getBandHigh(), 1300);
    EXPECT_EQ(shown->getRankTitle()->getString(), GameRes::resGetUIMessage("PvPScoreName5"));
    EXPECT_TRUE(shown->getPvPGloryValue()->isVisible());
    std::vector<std::string> effects = takeEffects();
    // One pop for the medal, one for the score and one for the glory.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), RewardView::kPopSound), 3);
}

TEST_F(RewardViewAnimationTest, RunsThatReachTheTopBandEnd) {
    struct Case {
        const char* name;
        int score, scoreAdd;
        std::vector<Run> runs;
    };
    // 3200 - 150 = 3050 is already past 3000, so the bar just fills. 2800 - 300 = 2500 fills band
    // III first, then ends a third of the way through a top band of 2700 to 3000.
    const Case cases[] = {
        {"3200, within the top band", 3200, 150, {{"I", 100}}},
        {"2800 from 2500", 2800, 300, {{"III", 100}, {"I", 100.0f / 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardView::clearRewardView();
        DC()->setWon(true);
        RewardView::onSetReward(reward(2, 0), nullptr, true, c.score, 420, -1, -1, c.scoreAdd, -1, -1, -1,
                                -1);
        RewardView* shown = view();
        // The bar starts after the medal, and runsOf would return at once if called before it
        // moves.
        ASSERT_GE(framesUntil([&] { return shown->getScoreBar()->numberOfRunningActions() > 0; }), 0);
        // The limit of 600 frames makes a run that does not end fail the checks below instead of
        // going on.
        EXPECT_EQ(runsOf(shown->getScoreBar(), shown->getRankNumeral(), 600), c.runs);
        EXPECT_EQ(shown->getBandHigh(), 3000);
        EXPECT_EQ(shown->getScoreBar()->numberOfRunningActions(), 0u) << "the run has ended";
    }
}

TEST_F(RewardViewAnimationTest, SparklesFallEveryFifthOfASecondWhileTheBattleIsWonAndFadeAway) {
    // Drawn in order: x, then y, then the scale in hundredths, so the first sparkle is at 130 and
    // 1300 % 640 = 20 with scale 0.37.
    ScriptedRandom draws({130, 1300, 37});
    campaignWin({reward(2, 10)}, 0, 1);
    Node* back = view()->getBackground();
    auto sparkles = [&] { return back->getChildrenCount(); };
    // Frame times add up as the view counts them, from its first frame.
    int every = 0;
    // Repeats the view's own float sum instead of using framesOf, because rounding in the sum can
    // move the moment it passes the interval by a frame.
    for (float elapsed = 0; !(elapsed > RewardView::kSparkleEvery); elapsed += 1.0f / 60) ++every;
    EXPECT_EQ(framesUntil([&] { return sparkles() == 1; }), every);
    Node* first = back->getChildren().front();
    EXPECT_EQ(first->getPosition(), Point(130, 1300 % 640)) << "x drawn first";
    EXPECT_LT(first->getOpacity(), 10) << "it fades in";
    EXPECT_NEAR(first->getScale(), 0.37f, 0.02f);
    frames(framesOf(RewardView::kSparkleFadeSeconds) - 1);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_FLOAT_EQ(first->getScale(), 0.37f + 0.5f);
    EXPECT_EQ(sparkles(), 4u);
    // Leaving its parent can free the sparkle, so this reference keeps it alive for the getParent
    // check.
    RefPtr<Node> kept(first);
    frames(framesOf(RewardView::kSparkleGrowSeconds) - framesOf(RewardView::kSparkleFadeSeconds) + 1);
    EXPECT_EQ(kept->getParent(), nullptr) << "gone once faded";
    EXPECT_EQ(sparkles(), 7u);

    DC()->setWon(false);
    // Long enough for the youngest sparkle to live out its time, so a count of zero also shows
    // that no new one was added.
    frames(framesOf(RewardView::kSparkleGrowSeconds) + 1);
    EXPECT_EQ(sparkles(), 0u) << "none while the battle is not won";
}

TEST_F(RewardViewAnimationTest, LevelsGainedShowTheEffectAndTheEnergyTextOnce) {
    logic().setLevelsGained(2);
    campaignWin({reward(1, 50)}, 0, 1);
    RewardView* shown = view();
    LabelBMFont* notice = nullptr;
    // The notice is found by its text among the view's direct children; two levels gained give
    // +20.
    for (Node* child : shown->getChildren())
        if (auto* label = dynamic_cast<LabelBMFont*>(child);
            label && label->getString().find("+20") != std::string::npos)
            notice = label;
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getString(), "Energy +20");
    EXPECT_EQ(notice->getPosition(), Point(480, 320 + RewardView::kLevelUpTextDy));
    EXPECT_EQ(logic().getLevelsGained(), 0);
    // Showing the notice set the count of levels gained back to 0, so the second win on the same
    // view must add no child.
    const size_t children = shown->getChildrenCount();
    campaignWin({reward(2, 10)}, 0, 1);
    EXPECT_EQ(shown->getChildrenCount(), children) << "shown once";
}

}  // namespace
