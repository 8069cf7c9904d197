// The guild-battle map drawn as the player sees it: the double marker
// under the five-fold scene and the crystal bubble over scene 6; and the
// state bar's two colours split at 30/70 %.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/GBStateBar.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "GuildBattleTest.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using GuildBattleDrawnTest = GuildBattleTest;

// Cuts the fractions off a world-space point and reads that one pixel. The tests sample points a
// few units inside a node, so losing a fraction doesn't move the sample onto a neighbour.
Color4B pixelAt(Canvas* canvas, const Point& at) {
    return canvas->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
}

TEST_F(GuildBattleDrawnTest, TheMapShowsTheMarkerAndTheBubble) {
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "guild-battle.png";
    ASSERT_TRUE(director->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // With the variable set to a path, the picture outlives the test there. A copy from an earlier
    // run is overwritten instead of making copy_file fail.
    if (const char* keep = std::getenv("VELMORA_KEEP_SNAPSHOTS"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    // Order matters: drawing has to be on before the frame runs, and the frame has to run before
    // getLastFrame has a canvas to sample. The flag sits on the shared Director, so it is switched
    // off again at the end.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* canvas = director->getLastFrame();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(pixelAt(canvas, shown->getMarker()->convertToWorldSpace(Point(6, 6))),
              (Color4B{0xe0, 0xa0, 0x20, 255}))
        << "the marker under scene 4";
    EXPECT_EQ(pixelAt(canvas, shown->getBubble(6)->convertToWorldSpace(Point(4, 4))),
              (Color4B{0xf0, 0xf0, 0xf0, 255}))
        << "the bubble over scene 6";
    // The counter-check to scene 6: the same offset inside a bubble that is not shown must not
    // have the bubble's colour, so the match above can't come from the map behind it.
    EXPECT_FALSE(pixelAt(canvas, shown->getBubble(4)->convertToWorldSpace(Point(4, 4))) ==
                 (Color4B{0xf0, 0xf0, 0xf0, 255}))
        << "no crystals in scene 4";
    director->setDrawsFrames(false);
}

TEST_F(GuildBattleDrawnTest, TheBarSplitsItsColoursAtTheDefendersShare) {
    showHub();
    GBStateBar* bar = GBStateBar::Load();
    ASSERT_TRUE(bar);
    bar->setPosition(480, 320);
    m_screen->addChild(bar, 50);
    // The owner has 300 and the only attacker 700, so the defender's share is 300 x 100 / 1000 =
    // 30 %. The attacker's id differs from m_ownerGuild, which keeps its strength on the other
    // side.
    auto scene = std::make_shared<GuildBattleSceneData>();
    scene->m_ownerGuild = 1;
    scene->m_battlePointLeft = 300;
    auto attacker = std::make_shared<BattleGuildData>();
    attacker->m_guildId = 2;
    attacker->m_battlePointLeft = 700;
    scene->m_guilds[2] = attacker;
    bar->updateSceneState(scene, 0, 0);
    EXPECT_FLOAT_EQ(bar->getDefenderBar()->getPercentage(), 30);
    Director* director = Director::getInstance();
    director->setDrawsFrames(true);
    frames(1);
    Canvas* canvas = director->getLastFrame();
    ASSERT_TRUE(canvas);
    Node* bars = bar->getDefenderBar()->getParent();
    // The bars are 290 x 20 from the holder's corner: the defender's colour
    // up to 87 (30 %), the attackers' from there on.
    auto at = [&](float x) { return pixelAt(canvas, bars->convertToWorldSpace(Point(x, 4))); };
    // 290 x 0.3 = 87, so 10 and 80 lie left of the split and 95 and 280 right of it. The pair 80
    // and 95 encloses it closely enough to notice a split that is off by more than a few units.
    EXPECT_TRUE(at(10) == at(80)) << "one colour left of the split";
    EXPECT_TRUE(at(95) == at(280)) << "another right of it";
    EXPECT_FALSE(at(80) == at(95)) << "the split at 30 %";
    // The three checks above would also pass with the two colours swapped. Comparing the green
    // channel tells which side belongs to the defender.
    EXPECT_GT(at(10).g, at(95).g) << "the cyan defender against the red attackers";
    director->setDrawsFrames(false);
}

}  // namespace
