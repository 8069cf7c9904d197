// The scene map and the quick-enter tile by the campaign progress, and the
// scene buttons that open the level selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/GameAnimationManager.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/Support/StandInLog.h"
#include "HubTest.h"
#include "Model/GameRes.h"
#include "platform/controls/ControlButton.h"
#include "platform/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

// The tests set the progress first and then show the hub, and so read what the hub made of that
// progress.
class HubMapTest : public HubTest {
protected:
    // Levels are numbered difficulty * 10000 + scene * 100 + level, so 10310 is normal difficulty,
    // scene 3, level 10. The records of the two other difficulties are set to 0, so progress from
    // an earlier loop pass cannot leak into the next.
    void setProgress(int difficulty, int finished) {
        logic()->m_difficulty = difficulty;
        SceneRecord& record = logic()->getSceneRecord();
        record.m_normalFinished = difficulty == 1 ? finished : 0;
        record.m_hardFinished = difficulty == 2 ? finished : 0;
        record.m_elitFinished = difficulty == 3 ? finished : 0;
    }
    // Collects the scenes in ascending order by their enabled buttons, and checks on the way that
    // path, marker and caption agree with each button. The checks are non-fatal, so one mismatch
    // still leaves a full list to compare.
    std::vector<int> openScenes() const {
        std::vector<int> open;
        for (int scene = 1; scene <= MainScene::kScenes; ++scene) {
            bool enabled = m_hub->getSceneButton(scene)->isEnabled();
            bool shown = m_hub->getPath(scene)->isVisible();
            EXPECT_EQ(shown, enabled) << "scene " << scene << ": its path goes with its button";
            EXPECT_EQ(m_hub->getSceneMarker(scene)->isVisible(), enabled) << "scene " << scene;
            EXPECT_EQ(m_hub->getSceneCaption(scene)->isVisible(), enabled) << "scene " << scene;
            if (enabled) open.push_back(scene);
        }
        return open;
    }
};

TEST_F(HubMapTest, TheClearedScenesAndTheNextOpenAndTheTileShowsTheNextLevel) {
    // Level 10 ends a scene: 10310 leads on to 10401 and opens scene 4, while 10305 just leads to
    // 10306. After 10810 there is no ninth scene, so the target stays on 10810. The tile leaves
    // the difficulty out, so 10101 and 20101 both read 1-1.
    const struct {
        int difficulty, finished;
        std::vector<int> open;
        int target;
        const char* tile;
    } cases[] = {
        {1, 0, {1}, 10101, "1-1"},           {2, 0, {1}, 20101, "1-1"},
        {3, 0, {1}, 30101, "1-1"},           {1, 10310, {1, 2, 3, 4}, 10401, "4-1"},
        {1, 10305, {1, 2, 3}, 10306, "3-6"}, {1, 10810, {1, 2, 3, 4, 5, 6, 7, 8}, 10810, "8-10"},
        {2, 20210, {1, 2, 3}, 20301, "3-1"}, {3, 30109, {1}, 30110, "1-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        setProgress(c.difficulty, c.finished);
        showHub();
        EXPECT_EQ(openScenes(), c.open);
        EXPECT_EQ(m_hub->quickEnterTarget(), c.target);
        EXPECT_EQ(m_hub->getLevelName()->getString(), c.tile);
        // The scene number is cut out of the target: 10401 % 10000 is 401, and 401 / 100 is 4,
        // which gives picture 4.
        std::string picture = "scene/sceneXiaoTu_" + std::to_string((c.target % 10000) / 100) + ".png";
        EXPECT_EQ(m_hub->getSprQuickEnter()->getTexture(), findTexture2D(picture));
    }
}

TEST_F(HubMapTest, ADifficultyAboveThreeGoesBackToNormal) {
    setProgress(1, 10305);
    // Set after setProgress, which would clear all three records if it were given 4. The normal
    // record keeps 10305, and the tile 3-6 shows that the hub went on with that record.
    logic()->m_difficulty = 4;
    showHub();
    EXPECT_EQ(logic()->m_difficulty, 1);
    EXPECT_EQ(m_hub->getLevelName()->getString(), "3-6");
}

TEST_F(HubMapTest, TheDifficultyButtonAndTheMarkersShowTheDifficulty) {
    const char* icons[] = {"Icon/putong.png", "Icon/emeng.png", "Icon/diyu.png"};
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        setProgress(difficulty, 0);
        showHub();
        ControlButton* button = m_hub->getButton("btnDiffView");
        // The four states share one picture, so the button looks the same while pressed or
        // disabled.
        for (ControlState state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled,
                                   ControlState::Selected})
            EXPECT_EQ(button->getBackgroundSpriteForState(state)->getSpriteFrame(),
                      findFrame(icons[difficulty - 1]));
        // Looked up after showHub, because the map sheet is loaded while the hub is shown. The
        // fatal check below keeps a null frame out of the comparisons.
        SpriteFrame* marker = SpriteFrameCache::getInstance()->spriteFrameByName(
            "dt_gkd_" + std::to_string(difficulty) + ".png");
        ASSERT_TRUE(marker) << "from the map sheet";
        EXPECT_TRUE(m_hub->getSceneMarker(1)->isFrameDisplayed(marker));
        // With progress 0 scene 8 is closed and its marker hidden, yet it has to carry the right
        // picture already.
        EXPECT_TRUE(m_hub->getSceneMarker(8)->isFrameDisplayed(marker)) << "hidden markers too";
    }
}

TEST_F(HubMapTest, TheSceneButtonsGlowNoMore) {
    showHub();
    ControlButton* first = m_hub->getSceneButton(1);
    // The light is put on by hand and checked first; without that the last check would pass even
    // if updateSceneInfo removed nothing.
    GameAnimationManager::LightEffectOnBack(12001, first, 1, -1);
    ASSERT_TRUE(first->getChildByTag(GameAnimationManager::kLightTag));
    m_hub->updateSceneInfo();
    EXPECT_FALSE(first->getChildByTag(GameAnimationManager::kLightTag));
}

TEST_F(HubMapTest, ASceneButtonOpensTheLevelSelectionOfItsSceneWhenTheHeroIsStrongEnough) {
    // Progress 10810 opens all eight scenes, so the hero's level is what decides about the tap.
    setProgress(1, 10810);
    showHub();
    // Drains the sounds played so far, so that the front of the next list belongs to the tap.
    takeEffects();
    // Scene 5's first level needs level 21; the hero has 20.
    tap(m_hub->getSceneButton(5));
    EXPECT_EQ(takeEffects().front(), "soundeff/soundeff_0001.mp3");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{GameRes::resGetUIMessage("LevelMinRank") + "21"});
    // A screen change would show after this frame; the hub still running and m_scene still 1 mean
    // that the refused tap changed nothing.
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
    EXPECT_EQ(logic()->m_scene, 1);
    // Clears the refusal box away, so that the second tap starts from a hub with nothing over it.
    closeBoxes();

    tap(m_hub->getSceneButton(4));
    // The scene number is stored by the tap itself; the new screen follows in the next frame.
    EXPECT_EQ(logic()->m_scene, 4);
    frames(1);
    auto* selection = dynamic_cast<LevelSelectScene*>(runningLayer());
    ASSERT_TRUE(selection) << "replaced without a transition";
    EXPECT_EQ(selection->getDifficulty(), 1);
    EXPECT_EQ(selection->getScene(), 4);
    EXPECT_EQ(LevelSelectScene::getPreselectedLevel(), 0) << "the screen chooses the level";
}

TEST_F(HubMapTest, ASceneWhoseFirstLevelHasNoMinimumOpensForAnyHero) {
    // A level table that knows only the first scene's first level.
    std::filesystem::create_directories(GameRes::cachePath(""));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before loadRes reads the table.
    std::ofstream(GameRes::cachePath("levelMinRank.xml"))
        << "<levelMinRanks><levelMinRank id=\"10101\" minRank=\"1\"/></levelMinRanks>";
    GameRes::loadRes(true);
    // The lowest hero level makes sure that the missing record for 10601 lets him through, and not
    // his strength. The quick enter treats a level without a record the other way and stays on the
    // hub.
    m_role->m_level = 1;
    setProgress(1, 10810);
    showHub();
    tap(m_hub->getSceneButton(6));
    EXPECT_TRUE(boxTexts().empty());
    frames(1);
    auto* selection = dynamic_cast<LevelSelectScene*>(runningLayer());
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->getScene(), 6);
}

TEST_F(HubMapTest, AClosedSceneTakesNoTap) {
    showHub();
    // No progress is set here, so scene 1 is the one open scene and button 2 is disabled.
    tap(m_hub->getSceneButton(2));
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
    // The log shows that the selection was not even loaded, which the running layer alone would
    // not tell.
    EXPECT_FALSE(StandInLog::contains("LevelSelectScene::Load"));
}

}  // namespace
