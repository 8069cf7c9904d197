// The pre-battle screen as the player meets it: the step request, the
// enemy of a fighting step, rearranging the own cards by dragging, going
// into the battle through the embedded server, leaving the map.
#include <gtest/gtest.h>

#include <functional>

#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/MainScene/MainScene.h"
#include "LevelScreensTest.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/draw/Canvas.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A missing sprite counts as not showing the picture, so a test fails on it instead of crashing.
bool showsFrame(Sprite* sprite, const char* picture) {
    return sprite && sprite->isFrameDisplayed(findFrame(picture));
}

// Wraps the card elements in an answer with result 1. The cards are left to the caller, so a case
// can leave out a slot, leave it empty or name a card the hero lacks.
std::string equipAnswer(const std::string& cards) {
    return "<EquipCardResult><result>1</result>" + cards + "</EquipCardResult>";
}

}  // namespace

// Works with three views of the team that must not be mixed up: ownSlots() is what the screen
// shows, deckSlots() is what the hero has saved, and the recorder holds what reached the embedded
// server. Dragging changes only the first; the second follows once the server has answered go.
class LevelSceneTest : public LevelScreensTest {
protected:
    // Difficulty 1, scene 2 and level 6 come back in the tests as the background picture of scene
    // 2 and as stage id 10206, which is 1 times 10000 plus 2 times 100 plus 6. Changing one of
    // them here means changing those expectations.
    LevelSceneTest() {
        logic().m_difficulty = 1;
        logic().m_scene = 2;
        logic().m_level = 6;
        auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork());
        EXPECT_TRUE(local);
        // Listens on the embedded server for the three requests that start a battle. Other
        // requests are not asked for, so requestIds() can be compared as a complete list.
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& c) { local->getServerLogic()->installRemoteEventHandle(c); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId});
    }

    // The pre-battle screen with a fighting step shown.
    LevelScene* showFight(const std::string& step = answer("userMove-fight.xml")) {
        // The answer has to be scripted before the screen appears, because the screen asks for its
        // step as soon as it is shown. Replacing the server also makes the request counts start
        // again for every showing.
        fresh().addAnswer(gameUrl("userMove"), step);
        LevelScene* screen = showPreBattle();
        frames(1);
        return screen;
    }
    // The collection slots of the heads in the own slots, -1 for empty.
    std::vector<int> ownSlots(LevelScene* screen) const {
        std::vector<int> slots;
        // Goes through all slots, so the result has a fixed length and a position in it is a slot
        // number.
        for (int slot = 0; slot < LevelScene::kSlots; ++slot) {
            SmallHead* head = screen->getOwnHead(slot);
            slots.push_back(head ? head->getCardIndex() : -1);
            // A head that is in the slot list but still hangs on the screen would be a drag not
            // finished properly, so the parent is checked along with the card.
            if (head) EXPECT_EQ(head->getParent(), screen->getOwnBack(slot)) << "slot " << slot;
        }
        return slots;
    }
    std::vector<int> deckSlots() {
        std::vector<int> slots;
        for (int slot = 0; slot < LevelScene::kSlots; ++slot) {
            // Uses find() because indexing the map would add empty entries to the hero's team. A
            // slot without an entry and one with a null card both read as -1.
            auto card = hero().m_deck.find(slot);
            slots.push_back(card != hero().m_deck.end() && card->second ? card->second->m_slot : -1);
        }
        return slots;
    }
    // The ids stand in the order in which the requests arrived, which lets a test check the
    // sequence too.
    std::vector<unsigned short> requestIds() const { return idsOf(m_requests->seen); }

    std::unique_ptr<BusRecorder> m_requests;
};

TEST_F(LevelSceneTest, ShownItAsksForTheNextStepAndShowsTheHeroWithItsTeam) {
    // Holds the answer back, so the request stays open and the waiting overlay can still be seen.
    fresh().holdAnswers(true);
    LevelScene* screen = showPreBattle();
    ASSERT_TRUE(screen);
    EXPECT_EQ(bodiesOf("userMove"), std::vector<std::string>{"uid=u7"});
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), screen);

    EXPECT_EQ(screen->getNameLabel(1)->getString(), "Ayla");
    EXPECT_TRUE(showsFrame(screen->getHeroPicture(1), "monster/datianshi_b.png"));
    // The expected figures are worked out from the hero itself, so they stay right when the role
    // data changes. What is tested is that the screen shows the hero's values.
    EXPECT_EQ(screen->getBattlePointLabel(1)->getString(), std::to_string(hero().getBattlePoint()));
    EXPECT_EQ(screen->getAttackLabel(1)->getString(), std::to_string(hero().getDamage(0, 1.0f)));
    EXPECT_EQ(screen->getHpLabel(1)->getString(), std::to_string(hero().getHp()));
    EXPECT_EQ(screen->getEnergyCostLabel()->getString(), "6");
    EXPECT_EQ(screen->getEnergyLabel()->getString(), std::to_string(kEnergy));
    EXPECT_EQ(screen->getGoCaption()->getString(), text("LevelScene2"));
    EXPECT_EQ(screen->getSceneBackground()->getTexture(), findTexture2D("scene/BJ2.jpg"));
    EXPECT_TRUE(screen->getLeaveButton()->isEnabled());
    EXPECT_TRUE(screen->getGoButton()->isEnabled());
    EXPECT_FALSE(screen->getNameLabel(2)->isVisible()) << "no enemy before a fighting step";

    // The hero's team fills the first two slots with cards 101 and 102. The drag tests start from
    // this line-up.
    EXPECT_EQ(ownSlots(screen), (std::vector<int>{101, 102, -1, -1}));
    SmallHead* head = screen->getOwnHead(0);
    Sprite* back = screen->getOwnBack(0);
    EXPECT_FLOAT_EQ(head->getScale(), LevelScene::kHeadScale);
    EXPECT_EQ(head->getZOrder(), LevelScene::kHeadZ);
    EXPECT_EQ(head->getAnchorPoint(), (Point{0.5f, 0.5f}));
    // The head sits one unit right of and above the middle of its slot, so a back of 80 by 100
    // would put it at 41, 51.
    EXPECT_EQ(head->getPosition(),
              (Point{back->getContentSize().width / 2 + 1, back->getContentSize().height / 2 + 1}));
}

TEST_F(LevelSceneTest, AFightingStepBringsTheEnemyInAfterPointEightSeconds) {
    // The answer arrives within the frame that shows the screen.
    fresh().addAnswer(gameUrl("userMove"), answer("userMove-fight.xml"));
    LevelScene* screen = showPreBattle();
    const StepEvent& step = logic().getSceneRecord().m_stepEvent;
    EXPECT_EQ(step.m_type, 1);
    EXPECT_EQ(step.m_id, 1105);
    EXPECT_EQ(step.m_level, 6);
    EXPECT_EQ(step.m_power, 12);
    EXPECT_EQ(logic().getSceneRecord().m_step, 2);
    EXPECT_EQ(screen->getWalkState(), LevelScene::kFight);
    EXPECT_EQ(screen->getGoCaption()->getString(), text("ButtonFight"));

    // Builds the same enemy by hand from role 1105 with the step's level 6 and power 12, to
    // compare its figures with the screen's. Both levels are set before recover() so that it works
    // on the finished role.
    auto enemy = std::make_shared<Role>();
    enemy->import(GameRes::resFindRoleData(1105));
    enemy->m_level = 6;
    enemy->m_summonLevel = 12;
    enemy->recover(-1);
    EXPECT_EQ(screen->getNameLabel(2)->getString(), "Wolf King");
    EXPECT_TRUE(screen->getNameLabel(2)->isVisible());
    EXPECT_TRUE(showsFrame(screen->getHeroPicture(2), "monster/langwang_b.png"));
    EXPECT_EQ(screen->getBattlePointLabel(2)->getString(), std::to_string(enemy->getBattlePoint()));
    EXPECT_EQ(screen->getAttackLabel(2)->getString(), std::to_string(enemy->getDamage(0, 1.0f)));
    EXPECT_EQ(screen->getHpLabel(2)->getString(), std::to_string(enemy->getHp()));
    // The enemy brings two cards. Their level is the step's power, 12, and not its level, 6, and
    // the heads are flipped to face the hero's side.
    for (int slot : {0, 1}) {
        SmallHead* head = screen->getEnemyHead(slot);
        ASSERT_TRUE(head) << slot;
        EXPECT_EQ(head->getParent(), screen->getEnemyBack(slot));
        EXPECT_EQ(head->getCreature()->m_level, 12) << "raised to the step's power";
        EXPECT_TRUE(head->isFlipped());
    }
    EXPECT_EQ(screen->getEnemyHead(0)->getCreature()->m_creatureId, 2001);
    EXPECT_EQ(screen->getEnemyHead(1)->getCreature()->m_creatureId, 2016);
    EXPECT_FALSE(screen->getEnemyHead(2));
    EXPECT_FALSE(screen->getEnemyHead(3));

    Node* picture = screen->getHeroPicture(2);
    Node* head = screen->getEnemyHead(0);
    EXPECT_EQ(picture->getOpacity(), 0);
    // At 60 frames a second the wait of 0.8 s is 48 frames and the fade of 0.4 s is 24. The
    // picture must still be clear after 47 frames here, show on the 48th, fall short of full after
    // 70 and be full on the 71st.
    frames(47);
    EXPECT_EQ(picture->getOpacity(), 0) << "0.8 s transparent";
    EXPECT_EQ(head->getOpacity(), 0);
    frames(1);
    EXPECT_GT(picture->getOpacity(), 0);
    frames(22);
    EXPECT_LT(picture->getOpacity(), 255);
    frames(1);
    EXPECT_EQ(picture->getOpacity(), 255) << "faded in over 0.4 s";
    EXPECT_EQ(head->getOpacity(), 255);
}

// The step number tells how far an answer got. The walking step and the unknown role are read and
// store 1 and 4, while the other two leave the 0 set before. Only the text that is not XML opens a
// message box.
TEST_F(LevelSceneTest, AStepThatIsNoFightKeepsTheScreenAndTheNextPressAsksAgain) {
    struct Case {
        const char* name;
        std::string body;
        int step;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"a walking step", answer("userMove-walk.xml"), 1, {}},
        {"a fight whose role the table lacks", answer("userMove-unknown-role.xml"), 4, {}},
        {"another root", answer("userMove-unnamed-root.xml"), 0, {}},
        {"not XML", answer("html.txt"), 0, {text("TransferringError1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives the screen, so without this the step of the case before could pass
        // for a result of this one.
        logic().getSceneRecord().m_step = 0;
        LevelScene* screen = showFight(c.body);
        EXPECT_EQ(logic().getSceneRecord().m_step, c.step);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(screen->getWalkState(), LevelScene::kFetchStep);
        EXPECT_EQ(screen->getGoCaption()->getString(), text("LevelScene2"));
        EXPECT_FALSE(screen->getNameLabel(2)->isVisible());
        EXPECT_FALSE(overlayOpen());
        // Clears the message box of the failing case away before the go button is tapped.
        for (auto* box : boxes()) box->removeFromParent();
        tap(screen->getGoButton());
        // One request came from showing the screen and the second from this press. The energy
        // request must be missing, since there is no fight to start.
        EXPECT_EQ(bodiesOf("userMove").size(), 2u) << "go asks for the next step";
        EXPECT_TRUE(bodiesOf("startBattleEnegy").empty());
        frames(1);
    }
}

// Covers each way a drag can end. Only a drop on another own slot changes the line-up; the other
// drops restore 101, 102 and leave the changed flag unset, which later decides whether go sends
// the team.
TEST_F(LevelSceneTest, DraggingSwapsMovesOrPutsBackTheOwnCards) {
    struct Case {
        const char* name;
        int from;
        // A function and not a point, because the target depends on the layout of a screen that is
        // made only when the case runs.
        std::function<Point(LevelScene*)> to;
        std::vector<int> slots;
        bool changed;
    };
    // The inner lambda copies the slot number, since it is called long after onBack has returned.
    auto onBack = [](int slot) {
        return [slot](LevelScene* screen) { return middleOf(screen->getOwnBack(slot)); };
    };
    const Case cases[] = {
        {"onto another card: swapped", 0, onBack(1), {102, 101, -1, -1}, true},
        {"onto an empty slot: moved", 0, onBack(2), {-1, 102, 101, -1}, true},
        {"onto its own slot: put back", 1, onBack(1), {101, 102, -1, -1}, false},
        {"outside the slots: put back",
         0,
         [](LevelScene*) { return Point(480, 400); },
         {101, 102, -1, -1},
         false},
        {"onto an enemy slot: put back",
         0,
         [](LevelScene* screen) { return middleOf(screen->getEnemyBack(0)); },
         {101, 102, -1, -1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case shows a new screen. It starts from 101, 102 again because dragging alone does
        // not touch the hero's saved team.
        LevelScene* screen = showFight();
        SmallHead* dragged = screen->getOwnHead(c.from);
        TouchDispatcher* touches = TouchDispatcher::getInstance();
        touches->touchBegan(0, middleOf(screen->getOwnBack(c.from)));
        EXPECT_EQ(screen->getDraggedSlot(), c.from);
        // While dragged the head hangs on the screen and not on its slot, so its position can be
        // compared directly with the touch point.
        EXPECT_EQ(dragged->getParent(), screen) << "the head follows the finger";
        EXPECT_FALSE(dragged->getLevelLabel(false)->isVisible());
        Point target = c.to(screen);
        touches->touchMoved(0, target);
        EXPECT_EQ(dragged->getPosition(), target);
        touches->touchEnded(0, target);
        // The drag is over whatever the target was, so -1 is expected also when the head was put
        // back.
        EXPECT_EQ(screen->getDraggedSlot(), -1);
        EXPECT_EQ(ownSlots(screen), c.slots);
        EXPECT_EQ(screen->isLineUpChanged(), c.changed);
        EXPECT_TRUE(dragged->getLevelLabel(false)->isVisible());
    }
}

// Two fingers go down on two filled slots. Only the first takes a head, and lifting the second
// over slot 2 must not drop it there. The first finger then releases over slot 3, which gives -1,
// 102, -1, 101.
TEST_F(LevelSceneTest, OnlyOneHeadIsDraggedAtATime) {
    LevelScene* screen = showFight();
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(0, middleOf(screen->getOwnBack(0)));
    touches->touchBegan(1, middleOf(screen->getOwnBack(1)));
    EXPECT_EQ(screen->getOwnHead(1)->getParent(), screen->getOwnBack(1)) << "the second finger takes nothing";
    touches->touchEnded(1, middleOf(screen->getOwnBack(2)));
    touches->touchEnded(0, middleOf(screen->getOwnBack(3)));
    EXPECT_EQ(ownSlots(screen), (std::vector<int>{-1, 102, -1, 101}));

    // Slot 0 was emptied by the move above, so a touch there finds no head and no drag begins.
    touches->touchBegan(2, middleOf(screen->getOwnBack(0)));
    EXPECT_EQ(screen->getDraggedSlot(), -1) << "an empty slot is not taken";
    touches->touchEnded(2, middleOf(screen->getOwnBack(0)));
}

// Follows the whole chain behind the go button: save the team, pay the energy, send the battle
// requests, change the scene. Each link waits for the answer to the one before, so the checks are
// spread over single frames.
TEST_F(LevelSceneTest, GoSavesAChangedTeamSpendsTheEnergyAndStartsTheBattle) {
    LevelScene* screen = showFight();
    drag(screen->getOwnHead(0), middleOf(screen->getOwnBack(2)));
    ASSERT_TRUE(screen->isLineUpChanged());
    // The answers are added to the server already in use. Replacing it here would forget the
    // requests made so far.
    server().addAnswer(gameUrl("equipCard", "CardService.asmx"), answer("equipCard.xml"));
    server().addAnswer(gameUrl("startBattleEnegy"), answer("startBattleEnegy.xml"));
    tap(screen->getGoButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelScene::kButtonSound});
    // The slots in the request count from 1 while the code counts from 0, and an empty slot is
    // sent as -1. Card 101, moved to slot 2, is therefore cardSlot3.
    EXPECT_EQ(bodiesOf("equipCard", "CardService.asmx"),
              std::vector<std::string>{"uid=u7&cardSlot1=-1&cardSlot2=102&cardSlot3=101&cardSlot4=-1"});
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), screen->getParent()) << "on the screen's parent";
    EXPECT_TRUE(bodiesOf("startBattleEnegy").empty()) << "the team first";

    frames(1);
    // The saved team changes only now, when the answer has come, and the energy request goes out
    // in the same frame. The battle server has still heard nothing.
    EXPECT_EQ(deckSlots(), (std::vector<int>{-1, 102, 101, -1}));
    EXPECT_EQ(bodiesOf("startBattleEnegy"), std::vector<std::string>{"uid=u7"});
    EXPECT_TRUE(requestIds().empty());

    frames(1);
    EXPECT_EQ(hero().m_enegy, 7);
    // The order matters: the role is chosen, the battle created with the enemy in it, and only
    // then started.
    ASSERT_EQ(requestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    // The enemy in the request is the one from the step answer: role 1105, level 6, power 12.
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(m_requests->seen[1].event);
    EXPECT_EQ(create->mode, 0);
    EXPECT_EQ(create->npcRoleId, 1105);
    EXPECT_EQ(create->npcLevel, 6);
    EXPECT_EQ(create->npcPower, 12);
    // Made from the difficulty, scene and level set in the constructor: 1, 02 and 06.
    EXPECT_EQ(std::dynamic_pointer_cast<REQ_StartBattle>(m_requests->seen[2].event)->stageId, 10206);

    frames(1);
    EXPECT_TRUE(running<LoadingScene>()) << "the battle is entered behind the loading screen";
    EXPECT_FALSE(screen->isRunning());
    bool opened = false;
    // Loading takes a number of frames that is not fixed, so the loop ends as soon as the battle
    // screen runs and gives up after 600 frames, 10 s of game time.
    for (int frame = 0; frame < 600 && !opened; ++frame) {
        // Waits for the pictures being loaded in the background, so the frame count does not
        // depend on how fast the machine reads them.
        TextureCache::getInstance()->waitForAsyncLoads();
        frames(1);
        opened = running<BattleScene>() != nullptr;
    }
    EXPECT_TRUE(opened) << "the battle screen replaces the pre-battle screen";
}

TEST_F(LevelSceneTest, AnUnchangedTeamGoesStraightToTheEnergy) {
    LevelScene* screen = showFight();
    // The head is dropped outside the slots and put back, so the team counts as unchanged. Go then
    // skips the saving and asks for the energy at once, with no frame in between.
    drag(screen->getOwnHead(0), Point(480, 400));
    tap(screen->getGoButton());
    EXPECT_TRUE(bodiesOf("equipCard", "CardService.asmx").empty());
    EXPECT_EQ(bodiesOf("startBattleEnegy"), std::vector<std::string>{"uid=u7"});
}

TEST_F(LevelSceneTest, ATeamTheServerRefusesStartsNothingAndIsSentAgain) {
    LevelScene* screen = showFight();
    drag(screen->getOwnHead(0), middleOf(screen->getOwnBack(1)));
    server().addAnswer(gameUrl("equipCard", "CardService.asmx"), answer("equipCard-refused.xml"));
    tap(screen->getGoButton());
    // An accepted team leads to the energy request after one frame, so two frames are enough to
    // show that a refusal stops the chain.
    frames(2);
    EXPECT_TRUE(bodiesOf("startBattleEnegy").empty());
    EXPECT_EQ(deckSlots(), (std::vector<int>{101, 102, -1, -1})) << "the team stays";
    EXPECT_FALSE(overlayOpen());
    tap(screen->getGoButton());
    // The line-up on the screen still differs from the saved one, so the second press sends it
    // again and does not go on to the energy.
    EXPECT_EQ(bodiesOf("equipCard", "CardService.asmx").size(), 2u);
}

// Each slot in the answer is taken by itself. A usable card or -1 replaces the saved entry; a slot
// that is left out, empty or names an unknown card keeps it. With 101, 102 saved, the answer 555,
// 103 gives 101, 103. What stays is the saved card, not the one dragged there: slot 0 keeps 101
// although the screen shows 102.
TEST_F(LevelSceneTest, ASavedTeamKeepsTheSlotsTheAnswerDoesNotName) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<int> deck;
    };
    const Case cases[] = {
        {"every slot named",
         equipAnswer("<card1>102</card1><card2>101</card2><card3>-1</card3><card4>103</card4>"),
         {102, 101, -1, 103}},
        {"a slot left out",
         equipAnswer("<card1>102</card1><card2>101</card2><card4>-1</card4>"),
         {102, 101, -1, -1}},
        {"a slot naming no owned card",
         equipAnswer("<card1>555</card1><card2>103</card2>"),
         {101, 103, -1, -1}},
        {"an empty slot text", equipAnswer("<card1></card1><card2>-1</card2>"), {101, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has saved its own team, so the deck is set back to 101, 102, the state
        // the expected values are worked out from.
        hero().m_deck.clear();
        hero().SetEquipCard(0, card(101));
        hero().SetEquipCard(1, card(102));
        LevelScene* screen = showFight();
        // Swapping the two heads marks the team as changed; without that go would send no team and
        // the scripted answer would never be used.
        drag(screen->getOwnHead(0), middleOf(screen->getOwnBack(1)));
        server().addAnswer(gameUrl("equipCard", "CardService.asmx"), c.body);
        tap(screen->getGoButton());
        frames(1);
        EXPECT_EQ(deckSlots(), c.deck);
        // Slots that could not be used do not hold up the battle: the energy is asked for once in
        // every case.
        EXPECT_EQ(bodiesOf("startBattleEnegy").size(), 1u);
    }
}

TEST_F(LevelSceneTest, TheTutorialLocksTheLeaveButtonUpToStep41) {
    const struct {
        int step;
        bool enabled;
    } cases[] = {{40, false}, {41, false}, {42, true}};
    // The steps lie on both sides of the limit: 41 is the last one with the button locked, 42 the
    // first with it free. The step is set before the screen is shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Tutorial::setTutorialStep(c.step, true);
        LevelScene* screen = showPreBattle();
        EXPECT_EQ(screen->getLeaveButton()->isEnabled(), c.enabled);
    }
}

TEST_F(LevelSceneTest, AnEnemyWithoutCardsAtStep49StartsStep50) {
    const struct {
        const char* name;
        const char* step;
        int next;
    } cases[] = {
        {"no enemy cards", "userMove-cardless.xml", 50},
        {"enemy cards", "userMove-fight.xml", 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the cardless enemy moves the tutorial on to 50.
        Tutorial::setTutorialStep(49, true);
        LevelScene* screen = showFight(answer(c.step));
        EXPECT_EQ(Tutorial::getTutorialStep(), c.next);
        // Compares two truth values: a tutorial that exists and hangs on this screen is expected
        // exactly when step 50 was started. With enemy cards there must be none on it.
        EXPECT_EQ(Tutorial::getTutorial() && Tutorial::getTutorial()->getParent() == screen, c.next == 50);
        // Removes the tutorial of this case, so the next one cannot find it and mistake it for its
        // own.
        Tutorial::reset();
    }
}

TEST_F(LevelSceneTest, OnTheEventMapGoIsDisabled) {
    // Set before the screen is shown, as the button is checked right after and no further step is
    // taken.
    logic().setEventMapId(LevelScene::kEventMapId);
    LevelScene* screen = showPreBattle();
    EXPECT_FALSE(screen->getGoButton()->isEnabled());
}

// The first answer is a refusal and must leave the same screen running, so the button can be tried
// again on it. Only the second answer leads to the hub.
TEST_F(LevelSceneTest, LeavingTheMapReturnsToTheHubOnlyOnTrue) {
    LevelScene* screen = showFight();
    fresh().addAnswer(gameUrl("userLeaveMap"), answer("userLeaveMap-refused.xml"));
    tap(screen->getLeaveButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{LevelScene::kButtonSound});
    EXPECT_EQ(bodiesOf("userLeaveMap"), std::vector<std::string>{"uid=u7"});
    frames(2);
    EXPECT_EQ(running<LevelScene>(), screen) << "another answer stays";

    fresh().addAnswer(gameUrl("userLeaveMap"), answer("userLeaveMap.xml"));
    tap(screen->getLeaveButton());
    frames(2);
    EXPECT_TRUE(running<MainScene>());
    // The hub already counts as the running screen, yet the old one keeps running beneath the
    // fade. A second is 60 frames, so it must still run after 59 and have stopped after one more.
    frames(59);
    EXPECT_TRUE(screen->isRunning()) << "a cross-fade of 1.0 s";
    frames(1);
    EXPECT_FALSE(screen->isRunning());
}

TEST_F(LevelSceneTest, ADrawnFrameShowsTheSlotsAndTheEnemy) {
    LevelScene* screen = showFight();
    // The wait of 48 frames and the fade of 24 make 72, so the enemy is fully visible when the
    // frame is drawn.
    frames(72);
    // Drawing is switched on for a single frame and off again at the end; the other frames need no
    // pictures.
    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    frame->writePng(launched.writable() + "levelScene.png");
    // Reads the pixel at a point given in the node's own coordinates. Each channel is divided by
    // 8, so small differences from blending or rounding do not count: 80 to 87 all become 10.
    auto colour = [&](Node* node, float x, float y) {
        Point at = node->convertToWorldSpace(Point(x, y));
        Color4B c = frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        return std::vector<int>{c.r / 8, c.g / 8, c.b / 8};
    };
    // A slot back (#503020) shows at its corner, and above its name where
    // no head covers it; a head covers that spot of a filled slot, on
    // either side.
    const std::vector<int> back{0x50 / 8, 0x30 / 8, 0x20 / 8};
    EXPECT_EQ(colour(screen->getOwnBack(0), 3, 3), back);
    EXPECT_EQ(colour(screen->getOwnBack(2), 20, 60), back);
    // The same spot in a filled and in an empty slot, so a difference can only come from the head.
    // The enemy slots are checked the same way, slot 1 with a card and slot 3 without.
    EXPECT_NE(colour(screen->getOwnBack(0), 20, 60), back);
    EXPECT_NE(colour(screen->getEnemyBack(1), 20, 60), back);
    EXPECT_EQ(colour(screen->getEnemyBack(3), 20, 60), back);
    Director::getInstance()->setDrawsFrames(false);
}
