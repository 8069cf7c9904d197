// The tutorial's two visits to the skill screen: the locks and step changes
// on showing it, learning up to level 5 (then 10) of the hero's colour,
// opening and equipping a skill, the restore after a login, and the third
// campaign level entered at the end of the second visit, whose battle the
// embedded battle server begins behind the loading screen.
#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "SkillSceneTest.h"

using namespace engine;

namespace {

// Starts the hero at red level 0 with the base fixture's 10 free points, so a visit can learn its
// levels by taps. The equip answer is canned for each test because the visits send that request
// along the way.
class SkillTutorialTest : public SkillSceneTest {
protected:
    void SetUp() override {
        SkillSceneTest::SetUp();
        m_role->m_mag_r = 0;
        answer("euipSkill", "euipSkill.xml");
    }
    // Has to run before open(), since showing the screen is what reads the step and the campaign
    // position. Setting the step this way sends no save: the first visit starts at 23, yet its
    // saved list begins with 24.
    void at(int step, int scene, int level) {
        Tutorial::setTutorialStep(step, true);
        DC()->m_scene = scene;
        DC()->m_level = level;
    }
    static int step() { return Tutorial::getTutorialStep(); }
    // Taps away the tutorial's pages that point at nothing: their gate
    // takes the tap and turns the page at the next frame.
    void readPages() {
        // The limit of five turns ends the loop even if a page never goes away. A page with a
        // pointer stops it, as that one waits for a tap on a certain node.
        for (int i = 0; i < 5 && Tutorial::getTutorial() && !Tutorial::getTutorial()->isPointerShown(); ++i) {
            tapAt(480, 600);
            frames(1);
        }
    }
    void add(int times) {
        for (int i = 0; i < times; ++i) tapButton("btnAdd");
    }
    std::vector<std::string> savedSteps() const { return bodies("saveTutorial"); }
    // Listens on the embedded server's side of the bus, so what is recorded is what reaches the
    // battle server. Just the three requests that set up a battle are kept, in their order of
    // arrival.
    void recordBattleRequests() {
        auto local = std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork());
        ASSERT_TRUE(local);
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& c) { local->getServerLogic()->installRemoteEventHandle(c); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId});
    }
    // The second visit up to the third level's entry: red 5 learnt, 202
    // dropped on slot 2 at step 35.
    void secondVisitToTheEquip() {
        // This is the state the first visit leaves: five of the ten points spent on red and skill
        // 201 in slot 1. Showing the screen at step 31 in 1-2 then moves the tutorial to 32.
        m_role->m_mag_r = 5;
        m_role->m_skillPoint = 5;
        equipNow(201, 1);
        at(31, 1, 2);
        answer("learnMagic", "learnMagic-red-10.xml");
        open();
        // Five more points take red from 5 to 10, the level the second visit asks for.
        add(5);
        readPages();
        tapButton("btnLearn");
        // The learn answer arrives with this frame; the new tier is tapped after it.
        frames(1);
        tapTier(2);
        // The popup is closed without its OK, so skill 202 is still free to be equipped by the
        // drag.
        tap(m_skills->getDesc()->getCloseButton());
        // A failed check leaves just this helper, before the drop that would send the equip and
        // map requests.
        ASSERT_EQ(step(), 35);
        dragTierToSlot(2, 2);
    }

    // Null until recordBattleRequests() is called.
    std::unique_ptr<BusRecorder> m_requests;
};

// The lock and the step change are separate decisions. Step 31 goes on to 32 in both 1-2 and 1-3,
// but locks the tabs and the close button in 1-2 alone. Step 30 is moved in 1-2 and left alone in
// 1-3. Step 23 becomes 24 even at 3-5, and step 20 locks without moving.
TEST_F(SkillTutorialTest, ShowingTheScreenLocksAndMovesTheTutorial) {
    const struct {
        int step;
        int scene;
        int level;
        bool locked;
        int stepAfter;
    } cases[] = {
        {23, 3, 5, true, 24},  {20, 1, 1, true, 20},  {31, 1, 2, true, 32},  {30, 1, 2, true, 32},
        {31, 1, 3, false, 32}, {30, 1, 3, false, 30}, {32, 1, 2, false, 32}, {91, 1, 1, false, 91},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " at " + std::to_string(c.scene) + "-" +
                     std::to_string(c.level));
        at(c.step, c.scene, c.level);
        open();
        EXPECT_EQ(m_skills->isLockedForTutorial(), c.locked);
        EXPECT_EQ(m_skills->getButton("skillBtnOnClose")->isEnabled(), !c.locked);
        for (int colour = 1; colour <= 5; ++colour)
            EXPECT_EQ(m_skills->getTab(colour)->isEnabled(), !c.locked);
        EXPECT_EQ(step(), c.stepAfter);
    }
}

TEST_F(SkillTutorialTest, ALoginRestoresTheVisitsStepOnce) {
    // Steps 25 and 33 fall back to 24 and 32, where each visit's learning begins; the other steps
    // listed stay as they are.
    const struct {
        int step;
        int restored;
    } cases[] = {{24, 24}, {25, 24}, {26, 26}, {32, 32}, {33, 32}, {35, 35}, {40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        at(c.step, 1, 3);
        // Opening the screen uses the flag up, so each case has to raise it again.
        DC()->setTutorialRestorePending(true);
        open();
        EXPECT_EQ(step(), c.restored);
        // The step is saved even when the restore leaves it unchanged, as with 24 or 40.
        EXPECT_EQ(savedSteps().back(), "uid=10001&iStep=" + std::to_string(c.restored)) << "started again";
        EXPECT_FALSE(DC()->isTutorialRestorePending());
    }
    at(41, 1, 3);
    DC()->setTutorialRestorePending(true);
    // The earlier cases have already saved steps, so the count before and after is compared
    // instead of expecting an empty list.
    size_t saved = savedSteps().size();
    open();
    EXPECT_EQ(savedSteps().size(), saved);
    EXPECT_TRUE(DC()->isTutorialRestorePending()) << "past step 40 the screen restores nothing";
}

TEST_F(SkillTutorialTest, TheFirstVisitLearnsFiveLevelsAndEquipsTheFirstSkill) {
    at(23, 1, 1);
    answer("learnMagic", "learnMagic-red-5.xml");
    open();
    ASSERT_EQ(step(), 24);
    ASSERT_TRUE(Tutorial::getTutorial());
    EXPECT_EQ(Tutorial::getTutorial()->getParent(), m_skills);
    EXPECT_TRUE(Tutorial::getTutorial()->isPointerShown()) << "at the +1 button";
    // Red starts at 0, so four taps stop one short of the threshold and the fifth crosses it. The
    // step follows the points added on the screen, before anything is learnt on the server.
    add(4);
    EXPECT_EQ(step(), 24);
    add(1);
    EXPECT_EQ(step(), 25) << "red 5 reached";

    readPages();
    tapButton("btnLearn");
    EXPECT_TRUE(overlayOpen());
    // The overlay covers the wait for the learn answer. This frame delivers it, which closes the
    // overlay, raises the role's own level and moves the step.
    frames(1);
    EXPECT_EQ(step(), 26);
    EXPECT_EQ(m_role->m_mag_r, 5);
    EXPECT_FALSE(overlayOpen());

    tapTier(1);
    EXPECT_EQ(step(), 27);
    // The OK fills the slot, sends the request and moves the step at once, without waiting for the
    // answer.
    tapDescOk();
    EXPECT_EQ(step(), 28);
    EXPECT_EQ(slotIds()[0], 201);
    EXPECT_EQ(bodies("euipSkill"), std::vector<std::string>{"uid=10001&skillId=201&slot=1"});
    // Each change of step is saved once, including the move from 23 to 24 made by showing the
    // screen.
    EXPECT_EQ(savedSteps(),
              (std::vector<std::string>{"uid=10001&iStep=24", "uid=10001&iStep=25", "uid=10001&iStep=26",
                                        "uid=10001&iStep=27", "uid=10001&iStep=28"}));
    frames(1);
    EXPECT_EQ(step(), 28) << "the equip answer moves no step";
    EXPECT_TRUE(m_web->sent().back().url != url("userEnterMap")) << "the first visit enters no level itself";
}

TEST_F(SkillTutorialTest, OnlyTheHerosOwnColourMovesTheLearningStep) {
    at(24, 1, 3);
    m_role->m_mag_w = 4;
    open();
    tapTab(1);
    add(1);
    // Tabs count from 1 and magic values from 0, so tab 1 is value 0. It reaches 5 like red in the
    // first visit, yet the step stays because the hero's type is 2.
    EXPECT_EQ(m_skills->getMagicValue(0), 5);
    EXPECT_EQ(step(), 24);
}

TEST_F(SkillTutorialTest, TheSecondVisitEquipsTheSecondSkillAndEntersTheThirdLevel) {
    recordBattleRequests();
    // Both answers have to be ready before the drag, because the drop on slot 2 already asks for
    // the map.
    answer("userEnterMap", "userEnterMap-4.xml");
    answer("userMove", "userMove.xml");
    secondVisitToTheEquip();

    EXPECT_EQ(step(), 36);
    EXPECT_EQ(slotIds(), (std::vector<int>{201, 202, 0, 0, 0, 0}));
    EXPECT_EQ(bodies("userEnterMap"), std::vector<std::string>{"uid=10001&diff=1&mapid=10103"});
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), m_skills);

    // Each frame delivers one answer. This one brings the map's, which sets the level to 3 and
    // sends the move request; the next brings the move's, which starts the battle.
    frames(1);
    EXPECT_EQ(DC()->getSceneRecord().m_totalStep, 4) << "the entered map's value";
    EXPECT_EQ(DC()->m_level, 3);
    EXPECT_EQ(bodies("userMove"), std::vector<std::string>{"uid=10001"});
    EXPECT_TRUE(overlayOpen()) << "one overlay for both requests";

    frames(1);
    EXPECT_EQ(DC()->getSceneRecord().m_step, 1);
    // Stops here on a mismatch, since the lines below index the list and cast its entries by the
    // types checked here.
    ASSERT_EQ(idsOf(m_requests->seen),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    auto create = std::static_pointer_cast<REQ_CreateBattle>(m_requests->seen[1].event);
    EXPECT_EQ(create->npcRoleId, 1101);
    EXPECT_EQ(create->mode, 0);
    EXPECT_EQ(create->npcLevel, 3);
    EXPECT_EQ(create->npcPower, 2);
    EXPECT_EQ(create->npcHp, 0);
    EXPECT_FALSE(create->opponentRole);
    // The stage is the map asked for above, 10103.
    EXPECT_EQ(std::static_pointer_cast<REQ_StartBattle>(m_requests->seen[2].event)->stageId, 10103);
    frames(1);
    EXPECT_TRUE(dynamic_cast<LoadingScene*>(runningLayer())) << "the battle loads";
}

TEST_F(SkillTutorialTest, TheThirdLevelStopsWhereTheServerGivesNoWayOn) {
    // A null move means that the map's answer ends the entry, so no move request may follow. An
    // empty list of boxes means that the entry ends without a message.
    const struct {
        const char* name;
        const char* enterMap;
        const char* move;
        bool moved;
        std::vector<std::string> boxes;
    } cases[] = {
        {"entry of 0",
         "userEnterMap-zero.xml",
         nullptr,
         false,
         {"The server ran into a problem. Please try again later."}},
        {"entry not XML", "html.txt", nullptr, false, {"The connection failed. Try again?"}},
        {"no step event",
         "userEnterMap-4.xml",
         "userMove-other-root.xml",
         true,
         {"The server ran into a problem. Please try again later."}},
        {"a step that is no fight", "userEnterMap-4.xml", "userMove-no-fight.xml", true, {}},
    };
    recordBattleRequests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh web client forgets the previous case's requests and canned answers, so the equip
        // answer given in SetUp has to be added again.
        freshWeb();
        answer("euipSkill", "euipSkill.xml");
        answer("userEnterMap", c.enterMap);
        if (c.move) answer("userMove", c.move);
        m_requests->seen.clear();
        // The role lives through all cases, so the slots filled by the previous one are emptied
        // before 201 and 202 are equipped again.
        m_role->uneuipAllSkill();
        secondVisitToTheEquip();
        // Two frames are enough for the map's answer and, where one is sent, the move's.
        frames(2);
        EXPECT_EQ(bodies("userMove").size(), c.moved ? 1u : 0u);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(overlayOpen());
        EXPECT_TRUE(m_requests->seen.empty()) << "no battle";
        EXPECT_EQ(runningLayer(), m_skills);
    }
}

}  // namespace
