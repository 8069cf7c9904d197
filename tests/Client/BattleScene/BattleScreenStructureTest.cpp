/*
 * Builds a battle, opens its screen and checks what a player would find there: sides, buttons,
 * music, voices, the back key and drawn pixels. The usual path is makeBattle, any change to the
 * battle's data, then openScreen, after which m_screen is inspected through its getters. Game
 * events reach the screen through deliver, and time moves forward through seconds and frames.
 * Anything the screen reads while opening, such as the tutorial step or the level, has to be set
 * before openScreen. Tests with a table of cases build a fresh battle for each row.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/CBejeweledBoardC.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/Support/StandInLog.h"
#include "Model/Events/Events.h"
#include "Support/BattleScreenFixture.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

namespace {

// Adds a count of visible skill buttons to the shared fixture, which supplies m_screen and the
// battle. Screen sides are numbered 0 for left and 1 for right, unlike the battle's teams, which
// are 1 and 2.
class BattleScreenStructureTest : public BattleScreenFixture {
protected:
    int visibleButtons(int side) const {
        int shown = 0;
        for (int i = 0; i < BattleScene::kSkillButtons; ++i) {
            SkillButton* button = m_screen->getSkillButton(side, i);
            // A place without a button counts as 0, and the bool adds 0 or 1.
            shown += button && button->isVisible();
        }
        return shown;
    }
};

// A picture written to disk, read back; pixels with y up.
Color4B pixelOf(const std::string& path, int x, int y) {
    // Cairo reports a failed read through the surface's status, not through a null pointer, so the
    // surface is checked before use and destroyed on both paths.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // Returned unchanged when the picture can't be read. Since sameColour ignores alpha, this
    // compares like black.
    Color4B colour{0, 0, 0, 0};
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        int height = cairo_image_surface_get_height(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // Cairo stores the top row first, so y is turned round. In a picture 640 rows high, y 530
        // is row 640 - 1 - 530 = 109. The stride is used instead of width * 4 because rows may be
        // padded.
        const unsigned char* row = cairo_image_surface_get_data(surface) + (height - 1 - y) * stride;
        // A pixel is one 32-bit word with alpha in the top byte, then red, green and blue. Reading
        // the whole word makes the shifts below right for either byte order.
        std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(row + x * 4);
        colour = Color4B{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                         static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
    }
    cairo_surface_destroy(surface);
    return colour;
}

// Allows a difference of 3 in each channel for blending and rounding, and leaves alpha out. The
// 8-bit channels widen to int before the subtraction, so a negative difference is not wrapped.
bool sameColour(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

TEST_F(BattleScreenStructureTest, TheLocalPlayerIsOnTheLeftOnEitherTeam) {
    // Both teams are tried because the screen must place the local player by who he is and not by
    // team number: on team 2 he still has to appear at screen side 0.
    for (int mySide : {1, 2}) {
        SCOPED_TRACE("the player on team " + std::to_string(mySide));
        makeBattle(mySide);
        openScreen();
        ASSERT_TRUE(m_screen);
        CreatureCard* left = m_screen->getHeroCard(0);
        ASSERT_TRUE(left && left->getCreature());
        EXPECT_EQ(left->getCreature()->m_objectId, kHeroId);
        EXPECT_FALSE(left->isVisible()) << "the hero cards stay hidden";
        EXPECT_EQ(m_screen->getHeroCard(1)->getCreature()->m_objectId, kEnemyId);
        EXPECT_EQ(m_screen->getNameLabel(0)->getString(), "Test Host");
        EXPECT_EQ(m_screen->getNameLabel(1)->getString(), "Goblin Chief");
        EXPECT_EQ(m_screen->getHpLabel(0)->getString(), "600/600");
        EXPECT_EQ(visibleButtons(0), 3) << "role 2 holds three skills";
        EXPECT_EQ(visibleButtons(1), 1);
        EXPECT_EQ(m_screen->getSkillButton(0, 0)->getSide(), mySide);
        for (int slot = 0; slot < BattleScene::kSlots; ++slot) {
            CreatureCard* card = m_screen->getCreatureCard(0, slot);
            EXPECT_EQ(card->getSide(), mySide);
            EXPECT_EQ(card->getSelectionType(), SECETION_EMPTY_SLOT);
            // 3 - mySide names the other team: 1 gives 2 and 2 gives 1.
            EXPECT_EQ(m_screen->getCreatureCard(1, slot)->getSide(), 3 - mySide);
        }
        const Size& window = Director::getInstance()->getWinSize();
        EXPECT_EQ(m_screen->getBoard()->getParent(), m_screen);
        EXPECT_EQ(m_screen->getBoard()->getPosition(), Point(window.width / 2, window.height / 2));
        EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty()) << "becoming active released the board";
        EXPECT_TRUE(m_screen->getBoard()->getBejeweled(5, 5));
    }
}

TEST_F(BattleScreenStructureTest, TouchesAreSwallowedOnceAHeroHasDied) {
    makeBattle();
    openScreen();
    // This tap shows that the point does hit a gem while the battle runs. Without it, the same tap
    // doing nothing later would prove little.
    tapAt(cellPoint(2, 2));
    EXPECT_TRUE(m_screen->getBoard()->getSelected()) << "a gem is picked before the end";
    // The check after the death expects no selected gem, so the pick made above must not last
    // until then.
    m_screen->getBoard()->removeEnabled();

    auto death = EV_RoleDie::create();
    death->roleId = kEnemyId;
    deliver(death);
    EXPECT_TRUE(m_screen->isBattleOver());
    tapAt(cellPoint(2, 2));
    tap(m_screen->getSkillButton(0, 0));
    EXPECT_FALSE(m_screen->getBoard()->getSelected()) << "the board does not react";
    EXPECT_FALSE(m_screen->getSkillDesc()) << "nor does the selection";
}

TEST_F(BattleScreenStructureTest, SkipButtonOfTheScriptedBattleComesInAfterTwoSeconds) {
    struct Case {
        int step;
        bool shown;
    };
    // Steps 19 and 20 lie on either side of the limit; step 5 stands for the middle of the
    // scripted battle.
    for (const Case& c : {Case{19, true}, Case{5, true}, Case{20, false}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        StandInLog::reset();
        Tutorial::setTutorialStep(c.step, true);
        makeBattle();
        openScreen();
        ControlButton* skip = m_screen->getSkipButton();
        EXPECT_EQ(skip->isVisible(), c.shown);
        EXPECT_EQ(m_screen->getSkipCaption()->isVisible(), c.shown);
        EXPECT_EQ(m_screen->getSkipCaption()->getString(), GameRes::resGetUIMessage("BattleSkip", true));
        if (!c.shown) {
            EXPECT_FALSE(skip->isEnabled());
            continue;
        }
        EXPECT_EQ(skip->getOpacity(), 0);
        // The two waits look at 1.9 s and at 3.1 s, so the button has to become usable between
        // them, with time left for its fade to reach full opacity.
        seconds(1.9f);
        EXPECT_FALSE(skip->isEnabled()) << "nothing until the button has come in";
        seconds(1.2f);
        EXPECT_TRUE(skip->isEnabled());
        EXPECT_EQ(skip->getOpacity(), 255);
        tap(skip);
        // Skipping jumps straight to step 20, whether the player was at step 5 or 19.
        EXPECT_EQ(Tutorial::getTutorialStep(), 20);
        EXPECT_FALSE(logic().getLocalRole()->m_battle) << "the player left the battle";
        // A frame is run before asking for the running scene, so that a scene change made by the
        // tap can take effect.
        frames(1);
        Scene* running = Director::getInstance()->getRunningScene();
        ASSERT_TRUE(running && running->getChildrenCount() > 0);
        EXPECT_TRUE(dynamic_cast<CreateRoleScene*>(running->getChildren()[0]));
    }
}

TEST_F(BattleScreenStructureTest, SettingsButtonFromTutorialStepFifty) {
    // The two steps on either side of the limit: 49 must hide and disable the button, 50 must show
    // it.
    for (int step : {49, 50}) {
        SCOPED_TRACE("step " + std::to_string(step));
        Tutorial::setTutorialStep(step, true);
        makeBattle();
        openScreen();
        ControlButton* config = m_screen->getConfigButton();
        EXPECT_EQ(config->isVisible(), step >= 50);
        EXPECT_EQ(config->isEnabled(), step >= 50);
        // The hidden button is tapped too, since at step 49 the tap must not open the settings.
        tap(config);
        bool opened = false;
        for (Node* child : m_screen->getChildren()) opened = opened || dynamic_cast<Config*>(child);
        EXPECT_EQ(opened, step >= 50);
    }
}

// Each row gives the step on entry, whether a restore is pending, and the step that must be
// started and saved, with 0 for no save at all.
TEST_F(BattleScreenStructureTest, EnteringStartsOrRestoresTheTutorialStep) {
    struct Case {
        int step;
        bool armed;
        int started;
    };
    // Without a restore, 20, 28 and 36 move on by one, while 33 starts nothing. With a restore, a
    // step falls back to an earlier starting point: 30 to 29 and 39 to 37, while 33 is started
    // again as it is. Step 45 is past the restored range and saves nothing even when armed.
    const Case cases[] = {
        {20, false, 21}, {28, false, 29}, {36, false, 37}, {30, true, 29},
        {39, true, 37},  {33, true, 33},  {33, false, 0},  {45, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + (c.armed ? ", restore armed" : ""));
        Tutorial::setTutorialStep(c.step, true);
        logic().setTutorialRestorePending(c.armed);
        // Taken after the step is set, so requests made by that setup are not counted among those
        // caused by opening the screen.
        size_t sent = web().sent().size();
        makeBattle();
        openScreen();
        // A started step is saved on the game server.
        std::vector<std::string> saved;
        for (size_t i = sent; i < web().sent().size(); ++i) {
            if (web().sent()[i].url == gameUrl("saveTutorial")) saved.push_back(web().sent()[i].body);
        }
        if (c.started == 0) {
            EXPECT_TRUE(saved.empty());
        } else {
            // Comparing the whole list also proves that the step was saved exactly once.
            EXPECT_EQ(saved, std::vector<std::string>{"uid=u1&iStep=" + std::to_string(c.started)});
            EXPECT_EQ(Tutorial::getTutorialStep(), c.started);
        }
        // Below step 41 a pending restore must have been used up by entering. For step 45 the
        // condition is false whatever the flag holds, so that row leaves it open.
        EXPECT_FALSE(logic().isTutorialRestorePending() && c.step < 41);
        // Cleared by hand because the step 45 row may leave the flag raised.
        logic().setTutorialRestorePending(false);
        // A tutorial page still open is ended here, so that the next row starts without it.
        if (Tutorial* live = Tutorial::getTutorial()) live->setTutorialStepPageEnd();
    }
}

TEST_F(BattleScreenStructureTest, BattleMusicByKindOfBattle) {
    struct Case {
        const char* name;
        bool inProcess;
        int level;
        int demo;
        int scene;
        const char* music;
    };
    // The first row is the plain case; the others depart from it by a duel, a level of 10, a demo
    // hero or scene 31, and each departure alone must switch to the second track.
    const Case cases[] = {
        {"a campaign level", true, 3, 0, 1, "fight"},         {"a duel", false, 3, 0, 1, "fight2"},
        {"a tenth level", true, 10, 0, 1, "fight2"},          {"the demo hero", true, 3, 1, 1, "fight2"},
        {"the event boss's level", true, 0, 0, 31, "fight2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a track that no row expects, so a match shows that opening the screen
        // changed the music.
        logic().changeBGM("normal");
        logic().setInProcess(c.inProcess);
        // The scene 31 row is also played at difficulty 10; the rest use 1.
        logic().m_difficulty = c.scene == 31 ? 10 : 1;
        logic().m_scene = c.scene;
        logic().m_level = c.level;
        makeBattle();
        // Has to come after makeBattle, which prepares the role, and before openScreen, where the
        // music is chosen.
        logic().getOwnRole()->m_demo = c.demo;
        openScreen();
        EXPECT_EQ(logic().getCurrentMusic(), c.music);
    }
    // Leaves the flag on whichever row ran last.
    logic().setInProcess(true);
}

TEST_F(BattleScreenStructureTest, TheBackKeyAsksWhetherToQuit) {
    makeBattle();
    openScreen();
    // Sent through the dispatcher, as a real key press would be, so the test also covers the
    // screen's listening for it.
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    ASSERT_TRUE(ExitBox::getExitBox());
    EXPECT_EQ(ExitBox::getExitBox()->getParent(), m_screen);
}

TEST_F(BattleScreenStructureTest, HeroVoicesAtTheStartAndTheEnd) {
    const std::string hero = "soundeff/roleeff/role1_";
    const std::string boss = "soundeff/roleeff/role5_";
    // A winner of 0 means that no end is delivered and the opening voices are checked. The voice
    // in now must sound at once; the one in later is held as the pending sound and follows within
    // two seconds, with an empty string for none.
    struct Case {
        const char* name;
        int winner;
        int opponentPower;
        std::string now;
        std::string later;
    };
    // The winner's voice comes first: when team 2 wins, the boss is heard before the hero. A
    // computer opponent, marked by a power above 0, stays silent, so the hero's voice is then the
    // only one even if he lost. Winner 99 matches nobody, and both sides get the losing voice, the
    // hero's first.
    const Case cases[] = {
        {"opening", 0, 0, hero + "kaichang.mp3", boss + "kaichang.mp3"},
        {"opening of a computer opponent", 0, 1, hero + "kaichang.mp3", ""},
        {"team 1 won", kHeroId, 0, hero + "shengli.mp3", boss + "shibai.mp3"},
        {"team 2 won", kEnemyId, 0, boss + "shengli.mp3", hero + "shibai.mp3"},
        {"team 2, a computer, won", kEnemyId, 1, hero + "shibai.mp3", ""},
        {"neither won", 99, 0, hero + "shibai.mp3", boss + "shibai.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeBattle();
        enemy()->m_summonLevel = c.opponentPower;
        openScreen();
        if (c.winner != 0) {
            // Lets the delayed opening voice play out, and takeEffects then empties the list.
            // Otherwise the opening voices would be mixed with those of the battle's end.
            seconds(2.5f);
            takeEffects();
            auto end = NTF_BattleEnd::create();
            end->winner = c.winner;
            deliver(end);
        }
        EXPECT_EQ(takeEffects(), std::vector<std::string>{c.now});
        EXPECT_EQ(m_screen->getPendingSound(), c.later);
        seconds(2.0f);
        std::vector<std::string> later = takeEffects();
        // The first effect is compared, so others may follow it; an empty list stands for no
        // second voice.
        EXPECT_EQ(later.empty() ? std::string() : later.front(), c.later);
        RewardView::reset();
    }
}

TEST_F(BattleScreenStructureTest, AScreenDestroyedBeforeEnteringHearsNoMore) {
    makeBattle();
    {
        // Loaded but not put into a scene, so the screen goes away at the end of the block without
        // having been entered.
        RefPtr<BattleScene> unused(BattleScene::Load());
        ASSERT_TRUE(unused);
    }
    // Gives a release deferred to the end of the frame, if there is one, the chance to happen
    // before the events are sent.
    frames(1);
    auto attack = EV_Attack::create();
    attack->attackerId = kEnemyId;
    attack->targetId = kHeroId;
    // If the destroyed screen were still registered for events, this delivery would call into
    // freed memory.
    deliver(attack);
    deliver(NTF_ChangeTurn::create());
    openScreen();
    EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty());
}

TEST_F(BattleScreenStructureTest, LeavingClearsTheBattleSoLateEventsFindNothing) {
    makeBattle();
    // The extra reference keeps the screen alive after its scene is replaced, so that its children
    // and board can still be examined.
    RefPtr<BattleScene> screen(openScreen());
    Director::getInstance()->replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(logic().getBattle());
    EXPECT_TRUE(screen->getChildren().empty());
    // The battle no longer exists at this point, so a handler still listening would run without
    // one. A queued notice in the board's cache would give it away.
    auto turn = NTF_ChangeTurn::create();
    turn->roleId = kHeroId;
    deliver(turn);
    deliver(EV_Attack::create());
    EXPECT_TRUE(screen->getBoard()->getNventCache().empty()) << "its handlers are gone";
}

TEST_F(BattleScreenStructureTest, ADrawnFrameShowsTheHeroesAndTheBoard) {
    makeBattle();
    openScreen();
    const std::string frame = launched.writable() + "battle.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(frame));
    const std::string art = FileUtils::getInstance()->getResourceRoot() + "iphonehd/";
    // Near a corner of the left hero's picture, 100 x 110 around (62, 568).
    EXPECT_TRUE(sameColour(pixelOf(frame, 14, 530), pixelOf(art + "monster/datianshi_t.png", 2, 17)));
    // A corner of the gem in cell (0, 0), whose 81-unit box sits at the board's top left.
    CBejeweledC* gem = m_screen->getBoard()->getBejeweled(0, 0);
    ASSERT_TRUE(gem && gem->getTable());
    const std::string stone = art + gem->getTable()->name + ".png";
    // The gem's box starts at (237, 482), so the screen point lies 3 units in from its lower left
    // corner in both directions, matching pixel (3, 3) of the stone.
    EXPECT_TRUE(sameColour(pixelOf(frame, 240, 485), pixelOf(stone, 3, 3)));
    // Guards against a frame of one flat colour, in which the comparison above could succeed by
    // chance.
    EXPECT_FALSE(sameColour(pixelOf(frame, 240, 485), pixelOf(frame, 480, 20)))
        << "the gem is not the background";
}

}  // namespace
