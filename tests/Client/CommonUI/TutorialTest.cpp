// The tutorial as a player meets it: the layout "Tutorial" over a screen
// that records the touches reaching it at priority 10, the sample pages of
// "tutorial.xml", touches injected, frames stepped and the game server
// scripted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/TutorialLoop.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ScreenScene.h"
#include "Client/Support/StandInLog.h"
#include "Client/WebClientTest.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Task.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Appears again as uid=u7 in the request bodies the tests expect.
constexpr const char* kUid = "u7";

// A screen under the tutorial: it takes every touch that reaches it.
class RecordingScreen : public Layer {
public:
    static RecordingScreen* create() { return engine::create<RecordingScreen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchPriority(10);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        // Claims the touch. Only beginnings are counted, so a whole drag adds one.
        return true;
    }
    int began = 0;

protected:
    RecordingScreen() = default;
};

// Puts a recording screen on show for a hero with a known user id. Tests open a step with start(),
// touch the screen with tapAt(), then read the tutorial's static step and page, the screen's touch
// count and the saves sent to the server.
class TutorialTest : public WebClientTest {
protected:
    TutorialTest() {
        logic().setUserId(kUid);
        m_hero = std::make_shared<Role>();
        logic().setOwnRole(m_hero);
        m_screen = RecordingScreen::create();
        show(m_screen);
        // Requests are recorded as sent but stay unanswered, so a test sees no effect of an answer
        // unless it releases them itself.
        web().holdAnswers(true);
    }

    static void show(Node* screen) {
        Director::getInstance()->replaceScene(screenScene(screen));
        // One frame is stepped so that the director has made the switch before a test touches or
        // inspects the screen.
        frames(1);
    }
    // The step's first page over the screen.
    Tutorial* start(int step, Node* parent = nullptr) {
        // The result can be null, when the step ends at once, or a tutorial that was already live,
        // when the new step is refused; tests that go on to use it check it first.
        Tutorial::onSetTutorial(parent ? parent : m_screen, step);
        return Tutorial::getTutorial();
    }
    static void tapAt(float x, float y) { TouchDispatcher::getInstance()->tap(Point(x, y)); }
    std::vector<std::string> saved() const {
        std::vector<std::string> bodies;
        for (const auto& sent : launched.web().sent()) {
            // Other requests go through the same client, so only the save address counts; bodies
            // stay in the order they were sent.
            if (sent.url == gameUrl("saveTutorial")) bodies.push_back(sent.body);
        }
        return bodies;
    }

    std::shared_ptr<Role> m_hero;
    RecordingScreen* m_screen = nullptr;
};

TEST_F(TutorialTest, ATapPageAdvancesOnATouchInItsAreaAndSwallowsOneJustOutside) {
    Tutorial* tutorial = start(23);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->getParent(), m_screen);
    EXPECT_EQ(tutorial->getZOrder(), Tutorial::kZOrder);
    ASSERT_TRUE(tutorial->isPointerShown());
    EXPECT_EQ(tutorial->getPointer()->getPosition(), Point(480, 120));
    // The area is centred on the pointer: 480 - 100 = 380 and 120 - 100 = 20, each side being 200.
    EXPECT_EQ(tutorial->touchArea(), Rect(380, 20, 200, 200)) << "a first page without touchwidth uses 200";

    // x = 590 is 10 past the right edge at 580: still swallowed, but no advance.
    tapAt(480 + 100 + 10, 120);
    EXPECT_EQ(Tutorial::getTutorialPage(), 1);
    EXPECT_EQ(m_screen->began, 0) << "swallowed by the pointer";

    tapAt(480, 120);
    EXPECT_EQ(Tutorial::getTutorialPage(), 2);
    EXPECT_EQ(m_screen->began, 1) << "the screen below takes the spot's touch too";
    EXPECT_FALSE(tutorial->isPointerShown()) << "the second page has no pointer";
    EXPECT_EQ(tutorial->getDialogMessage()->getString(), "Rewards go straight to your bag.");
}

TEST_F(TutorialTest, ADragPageArmsAtThePointerAndAdvancesWhenTheMoveEntersTheTarget) {
    Tutorial* tutorial = start(20);
    ASSERT_TRUE(tutorial && tutorial->isDragPage());
    EXPECT_TRUE(tutorial->getMoveto()->isVisible());
    // The pointer is at x = 518 and the target at 438, so the midpoint is (518 + 438) / 2 = 478.
    EXPECT_EQ(tutorial->getMoveto()->getPosition(), Point(478, 525)) << "between pointer and target";
    EXPECT_FLOAT_EQ(tutorial->getMoveto()->getRotation(), 90 - 180.0f) << "a leftward drag";
    EXPECT_EQ(tutorial->getArrowDesc()->getString(), "Drag");
    EXPECT_TRUE(tutorial->getArrowDesc()->isVisible());

    TouchDispatcher* touches = TouchDispatcher::getInstance();
    // The drag must begin at the pointer; this arms the page without advancing it.
    touches->touchBegan(0, Point(518, 525));
    EXPECT_TRUE(tutorial->isDragArmed());
    touches->touchMoved(0, Point(600, 525));
    EXPECT_EQ(Tutorial::getTutorialPage(), 1) << "outside the target";
    // The page turns during the move, 2 from the target's centre, without waiting for the release,
    // and the drag is disarmed with it.
    touches->touchMoved(0, Point(440, 525));
    EXPECT_EQ(Tutorial::getTutorialPage(), 2);
    EXPECT_FALSE(tutorial->isDragArmed());
    touches->touchEnded(0, Point(440, 525));
    // The touch is passed on as well, because the swap on the board has to happen for the player.
    EXPECT_EQ(m_screen->began, 1) << "the drag reaches the board below";
}

TEST_F(TutorialTest, ADialogPageFromStep20OnAdvancesOnAnyTouchThatReachesNothingElse) {
    // The tutorial leaves the screen after its only page; the counted reference keeps the object
    // alive so that its parent can still be read below.
    RefPtr<Tutorial> tutorial = start(25);
    ASSERT_TRUE(tutorial);
    EXPECT_FALSE(tutorial->isPointerShown());
    EXPECT_TRUE(tutorial->getPortrait()->isVisible());
    EXPECT_EQ(tutorial->getPortrait()->getPosition(), Point(Tutorial::kPortraitRightX, Tutorial::kPortraitY));
    EXPECT_TRUE(tutorial->getPortrait()->isFlipX()) << "opposite";
    tapAt(100, 600);
    frames(1);
    EXPECT_EQ(m_screen->began, 0);
    EXPECT_FALSE(Tutorial::getTutorial()) << "its one page was the last";
    EXPECT_FALSE(tutorial->getParent());
    // Ending a step closes the layer but keeps the step number, unlike the pointer to the live
    // tutorial.
    EXPECT_EQ(Tutorial::getTutorialStep(), 25);
}

TEST_F(TutorialTest, DuringTheScriptedBattleTouchesPassToTheScreen) {
    Tutorial* dialog = start(5);
    ASSERT_TRUE(dialog);
    tapAt(100, 600);
    EXPECT_EQ(m_screen->began, 1) << "the page's area is the whole layer";
    EXPECT_EQ(Tutorial::getTutorialPage(), 1) << "the layer takes no touch";

    // Opened over the live step 5, whose layer it replaces. The screen's count carries on from 1.
    Tutorial* pointer = start(2);
    ASSERT_TRUE(pointer && pointer->isPointerShown());
    EXPECT_FALSE(pointer->getShelter()->isVisible()) << "no shelter up to step 8";
    tapAt(437, 202);
    EXPECT_EQ(m_screen->began, 2) << "the swap on the board";
    EXPECT_EQ(Tutorial::getTutorialPage(), 1);
    // Unlike on the dialog page, a touch away from the pointer is held back here: the count stays
    // at 2.
    tapAt(100, 600);
    EXPECT_EQ(m_screen->began, 2) << "only the pointer's spot";
}

TEST_F(TutorialTest, TheShelterLightsThePointerFromStep20On) {
    Tutorial* tutorial = start(20);
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->getShelter()->isVisible());
    Sprite* stencil = tutorial->getShelterStencil();
    ASSERT_TRUE(stencil);
    EXPECT_EQ(stencil->getPosition(), Point(518, 525));
    // The lit spot is 200 wide whatever the size of the stencil's picture, so the scale is worked
    // out from the picture's own width.
    EXPECT_FLOAT_EQ(stencil->getScaleX(), 200 / stencil->getContentSize().width);
    EXPECT_EQ(logic().getArrowTipState(), -1) << "the screens' own arrows hide";
}

TEST_F(TutorialTest, AFullIllustrationTakesItsNextButton) {
    Tutorial* tutorial = start(8);
    ASSERT_TRUE(tutorial);
    ControlButton* next = tutorial->getNextButton();
    ASSERT_TRUE(next);
    EXPECT_TRUE(tutorial->isFullIllustrationShown());
    EXPECT_TRUE(next->isVisible() && next->isEnabled());
    EXPECT_EQ(TouchDispatcher::getInstance()->getPriority(next), Tutorial::kNextTouchPriority);
    // The button's position is relative to its parent, while injected touches use world
    // coordinates.
    Point at = next->getParent()->convertToWorldSpace(next->getPosition());
    tapAt(at.x, at.y);
    EXPECT_EQ(Tutorial::getTutorialPage(), 2);
    // The button stays in the same place for the second illustration, so the point worked out for
    // the first one still hits it.
    tapAt(at.x, at.y);
    EXPECT_FALSE(Tutorial::getTutorial()) << "the second illustration was the last";
    EXPECT_FALSE(next->isVisible());
}

TEST_F(TutorialTest, APageKeepsThePreviousPagesNumbersAndClearsItsTexts) {
    Tutorial* tutorial = start(24);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->touchArea().size, Size(150, 100));
    EXPECT_EQ(tutorial->getDialogMessage()->getString(), "Spend points on the colour of your class.");
    tapAt(180, 420);
    ASSERT_EQ(Tutorial::getTutorialPage(), 2);
    // The second page keeps the width and height in force before it, whereas a text it does not
    // set becomes empty instead of repeating the first page's.
    EXPECT_EQ(tutorial->touchArea().size, Size(150, 100)) << "touchwidth carried over";
    EXPECT_EQ(tutorial->getPage().arrowdesc, "");
    EXPECT_EQ(tutorial->getDialogMessage()->getString(), "One more point.");
}

TEST_F(TutorialTest, APictureThatDoesNotExistShowsAnEmptySprite) {
    // Changes the loaded data of page 2 before the step starts; page 1 keeps its real portrait, so
    // a picture left over from it would show.
    GameRes::resFindTutorialData(24, 2)->SetAttribute("portrait", "tutorial/nobody.png");
    Tutorial* tutorial = start(24);
    ASSERT_TRUE(tutorial);
    Sprite* portrait = tutorial->getPortrait();
    EXPECT_TRUE(portrait->getTexture());
    tapAt(180, 420);
    ASSERT_EQ(Tutorial::getTutorialPage(), 2);
    EXPECT_TRUE(portrait->isVisible());
    // The sprite is visible but has neither texture nor size, so the missing picture draws
    // nothing.
    EXPECT_FALSE(portrait->getTexture()) << "not the first page's guide";
    EXPECT_EQ(portrait->getContentSize(), Size(0, 0));
}

TEST_F(TutorialTest, Step52EndsAtOnceWhileQuest11IsHeldAndNotDone) {
    auto quest = std::make_shared<Task>();
    // The quest's imported data is what keeps it from being done, as the assertion below confirms
    // before the step is tried.
    quest->import(GameRes::resFindQuest(Tutorial::kQuestHeld));
    quest->m_id = Tutorial::kQuestHeld;
    ASSERT_FALSE(quest->isDone());
    m_hero->addTask(quest);
    // No layer is opened and the page stays at 0, yet the step number is already 52.
    EXPECT_FALSE(start(52));
    EXPECT_EQ(Tutorial::getTutorialStep(), 52);
    EXPECT_EQ(Tutorial::getTutorialPage(), 0);

    m_hero->m_tasks.clear();
    // This task has the same id but no imported data, so holding the quest is not enough to end
    // the step.
    auto done = std::make_shared<Task>();
    done->m_id = Tutorial::kQuestHeld;
    m_hero->addTask(done);
    EXPECT_TRUE(start(52));
}

TEST_F(TutorialTest, AStepIsSetAndSavedOnlyWhileTheInProcessTransportIsInUse) {
    // Starts from a higher step, to show that the step may go backwards. This call sends no save:
    // the list below holds only the one for 24.
    Tutorial::setTutorialStep(40, true);
    start(24);
    EXPECT_EQ(Tutorial::getTutorialStep(), 24) << "a lower step is set";
    EXPECT_EQ(saved(), std::vector<std::string>{"uid=u7&iStep=24"});

    Tutorial* live = Tutorial::getTutorial();
    ASSERT_TRUE(live);
    // With the other transport in use a start is refused as a whole: same layer, same step, no
    // further save.
    logic().setInProcess(false);
    EXPECT_EQ(start(30), live) << "the live one stays";
    EXPECT_EQ(Tutorial::getTutorialStep(), 24);
    EXPECT_EQ(saved().size(), 1u);
}

TEST_F(TutorialTest, AFailedSaveIsOnlyLogged) {
    // Lets requests finish; no answer is scripted here for the save.
    web().holdAnswers(false);
    // Stands for another request in progress: handling the failed save must neither close this
    // overlay nor put up a box.
    Transferring::onTransferring(m_screen, true, nullptr);
    start(23);
    frames(1);
    EXPECT_TRUE(overlayOpen()) << "another request's overlay stays";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TutorialTest, AStepStartedOverALiveOneEndsItFirst) {
    Tutorial* first = start(23);
    Tutorial* second = start(24);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(Tutorial::getTutorialPage(), 1);
    std::vector<Tutorial*> overlays;
    // Looks through the screen's children, since getTutorial() alone would not reveal a first
    // layer left behind.
    for (Node* child : m_screen->getChildren()) {
        if (auto* tutorial = dynamic_cast<Tutorial*>(child)) overlays.push_back(tutorial);
    }
    EXPECT_EQ(overlays, std::vector<Tutorial*>{second});
}

TEST_F(TutorialTest, AScreenReplacedUnderAPageLeavesNoDanglingTutorial) {
    ASSERT_TRUE(start(23));
    // m_screen still points at the replaced screen from here on, so the new one is passed to
    // start() as the parent.
    RecordingScreen* other = RecordingScreen::create();
    show(other);
    frames(1);
    EXPECT_FALSE(Tutorial::getTutorial());
    // With no tutorial live this has to do nothing; a page counted here would show in the next
    // step's number below.
    Tutorial::staticSetTutorialStepNextPage();
    Tutorial* next = start(24, other);
    ASSERT_TRUE(next);
    EXPECT_EQ(Tutorial::getTutorialPage(), 1) << "the new step starts at its first page";
}

TEST_F(TutorialTest, TheHubAndSkillScreensRestoreTheirStepsOnceAfterALogin) {
    const struct {
        const char* screen;
        int step;
        // The step the screen goes back to, or 0 if it restores nothing. A step in the middle of a
        // sequence falls back to an earlier one: on the skill screen 25 returns to 24 and 33 to
        // 32.
        int restored;
    } cases[] = {
        {"skill", 24, 24}, {"skill", 25, 24}, {"skill", 32, 32}, {"skill", 33, 32}, {"skill", 38, 38},
        {"skill", 41, 0},  {"hub", 41, 41},   {"hub", 66, 66},   {"hub", 46, 0},
    };
    for (const auto& c : cases) {
        std::string where = std::string(c.screen) + " at " + std::to_string(c.step);
        Tutorial::setTutorialStep(c.step, true);
        // Arms the restore as a login does; the screen loaded next is expected to use it up.
        logic().TutorialAdjust();
        ASSERT_TRUE(logic().isTutorialRestorePending()) << where;
        // The cases share one list of requests, so each compares with the count before its own
        // screen was loaded.
        size_t saves = saved().size();
        Layer* screen = std::string(c.screen) == "hub" ? static_cast<Layer*>(MainScene::Load())
                                                       : static_cast<Layer*>(SkillScene::Load());
        show(screen);
        if (c.restored == 0) {
            EXPECT_EQ(saved().size(), saves) << where;
            // A screen that does not handle the step leaves the restore armed, so that the right
            // screen can still take it.
            EXPECT_TRUE(logic().isTutorialRestorePending()) << where << ": still armed";
            // Disarmed by hand, as nothing used it up and the next case must start clean.
            logic().setTutorialRestorePending(false);
            continue;
        }
        EXPECT_EQ(Tutorial::getTutorialStep(), c.restored) << where;
        ASSERT_EQ(saved().size(), saves + 1) << where;
        EXPECT_EQ(saved().back(), "uid=u7&iStep=" + std::to_string(c.restored)) << where;
        EXPECT_FALSE(logic().isTutorialRestorePending()) << where << ": once";
        // A restored step may have no live page by now, so the parent is checked only if there is
        // one.
        if (Tutorial* tutorial = Tutorial::getTutorial()) EXPECT_EQ(tutorial->getParent(), screen) << where;
    }
}

// The pointer of the skill steps, from the player's class skills.
class TutorialPointerTest : public TutorialTest {
protected:
    // The hero of the class with the skills in slots 1, 2, ...
    void heroWith(int cls, const std::vector<int>& skills) {
        m_hero->m_type = cls;
        m_hero->m_skills.clear();
        // Slots count from 1 and the vector from 0. Skills of an earlier call are cleared first,
        // so a loop can set up one hero after another.
        for (size_t slot = 0; slot < skills.size(); ++slot)
            m_hero->equipSkillById(skills[slot], static_cast<int>(slot) + 1);
    }
};

TEST_F(TutorialPointerTest, TheFirstAndSecondSkillStepsDragOntoTheGemsOfTheSkillsColour) {
    BattleScene* battle = BattleScene::Load();
    show(battle);
    // Each target is the neighbouring gem, 80 to 83 away along one axis: class 2 drags from x =
    // 518 to 438. The arrow is at the pointer's place plus (5, -30), so (518, 525) gives (523,
    // 495).
    const struct {
        int cls;
        int colour;
        Point pointer;
        Point arrow;
        Point target;
        const char* gem;
    } cases[] = {
        {2, 0x1, {518, 525}, {523, 495}, {438, 525}, "red.png"},
        {3, 0x100, {356, 199}, {361, 169}, {276, 199}, "blue.png"},
        {4, 0x1000, {600, 280}, {605, 250}, {681, 280}, "green.png"},
        {1, 0x1000000, {437, 202}, {442, 172}, {437, 119}, "yellow.png"},
        {5, 0x10000000, {600, 525}, {605, 495}, {600, 443}, "purple.png"},
    };
    for (const auto& c : cases) {
        // Steps 29 and 37 teach the first and the second skill; both are of the class's colour, so
        // the same places are expected.
        for (int step : {29, 37}) {
            std::string where = "class " + std::to_string(c.cls) + " step " + std::to_string(step);
            // Skill ids are built from the class: class 2 gets 201 and 202, in slots 1 and 2.
            heroWith(c.cls, {c.cls * 100 + 1, c.cls * 100 + 2});
            StandInLog::reset();
            Tutorial* tutorial = start(step, battle);
            ASSERT_TRUE(tutorial) << where;
            EXPECT_EQ(tutorial->getPointer()->getPosition(), c.pointer) << where;
            EXPECT_EQ(tutorial->getArrow()->getPosition(), c.arrow) << where;
            EXPECT_EQ(Point(tutorial->getPage().movetox, tutorial->getPage().movetoy), c.target) << where;
            EXPECT_TRUE(tutorial->isDragPage()) << where;
            EXPECT_EQ(tutorial->getShelterStencil()->getPosition(), c.pointer) << where;
            // Hints are numbered from 0, so index 1 is the second.
            EXPECT_TRUE(battle->getTutorialHint(1)->isFrameDisplayed(findFrame(c.gem)))
                << where << ": the screen's second hint shows the colour's gem";
        }
    }
}

TEST_F(TutorialPointerTest, ASkillStepWithoutItsSkillUsesThePagesOwnPlace) {
    // Skill 201 follows the numbering of class 2, so this class 1 hero lacks the skill the step
    // looks for, and the pointer falls back to the page's own (480, 300).
    heroWith(1, {201});
    // Clears earlier calls, so that the empty list checked at the end speaks for this start alone.
    StandInLog::reset();
    Tutorial* tutorial = start(29);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->getPointer()->getPosition(), Point(480, 300));
    EXPECT_EQ(tutorial->getArrow()->getPosition(), Point(485, 270));
    // The drag target comes from the skill's colour; without the skill it is an ordinary pointer
    // page.
    EXPECT_FALSE(tutorial->isDragPage());
    EXPECT_TRUE(StandInLog::calls().empty()) << "no hint without a battle screen";
}

TEST_F(TutorialPointerTest, TheSkillListStepsPointAtTheSkillsRow) {
    // The height of each of the five rows in the list, the first slot at the top of the table; x
    // is 42 for all of them.
    const float rows[] = {426, 351, 274, 198, 122};
    for (int step : {30, 38}) {
        // For a class 3 hero, step 30 looks for the first skill, 301, and step 38 for the second,
        // 302.
        int wanted = step == 30 ? 301 : 302;
        for (int row = 1; row <= 6; ++row) {
            std::vector<int> skills{303, 304, 308, 309, 310};
            // Moves the wanted skill through all six slots: row 3 gives 303, 304, 301, 308, 309,
            // 310, and row 6 inserts at the end.
            skills.insert(skills.begin() + (row - 1), wanted);
            heroWith(3, skills);
            Tutorial* tutorial = start(step);
            std::string where = "step " + std::to_string(step) + " row " + std::to_string(row);
            ASSERT_TRUE(tutorial) << where;
            // A sixth skill has no row of its own, so the pointer takes the page's place, which
            // differs between the two steps.
            Point pointer = row <= 5 ? Point(42, rows[row - 1]) : Point(60, step == 30 ? 420 : 350);
            EXPECT_EQ(tutorial->getPointer()->getPosition(), pointer) << where;
            // Upside down: the arrow stands below the pointer, turned over.
            EXPECT_EQ(tutorial->getArrow()->getPosition(), Point(pointer.x - 5, pointer.y + 30)) << where;
            // Turning the arrow over also reverses its offset, from (5, -30) to (-5, 30): row 1
            // has the pointer at (42, 426) and the arrow at (37, 456).
            EXPECT_FLOAT_EQ(tutorial->getArrow()->getRotation(), 180) << where;
            EXPECT_EQ(tutorial->getShelterStencil()->getPosition(), pointer) << where;
        }
    }
}

// The step-28 move to the second campaign level.
class TutorialMapMoveTest : public TutorialTest {
protected:
    TutorialMapMoveTest() {
        // Undoes the hold set by the base fixture, as this flow moves on only when its answers
        // come in.
        web().holdAnswers(false);
        // Differs from the 5 in the scripted answer, so a later 5 must have come from the server.
        m_hero->m_enegy = 9;
        auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork());
        // Listens where the in-process server receives the client's requests, so the tests see
        // what was really sent to begin a battle. This relies on the app running on the local
        // transport.
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& c) { local->getServerLogic()->installRemoteEventHandle(c); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId});
    }
    void closeStep28() {
        Tutorial* tutorial = start(Tutorial::kMapMoveStep);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(tutorial);
        tutorial->setTutorialStepPageEnd();
    }
    std::unique_ptr<BusRecorder> m_requests;
};

TEST_F(TutorialMapMoveTest, ClosingStep28EntersTheSecondLevelAndStartsItsBattle) {
    web().addAnswer(gameUrl("userEnterMap"), "<int>5</int>");
    web().addAnswer(
        gameUrl("userMove"),
        "<UserMoveResult><StepEvent><EventType>1</EventType><EventID>101</EventID><Level>2</Level>"
        "<Power>3</Power><CurrentStep>4</CurrentStep></StepEvent></UserMoveResult>");
    closeStep28();
    // The first request goes out while the step is being closed, before a frame is stepped.
    ASSERT_EQ(web().sent().back().url, gameUrl("userEnterMap"));
    EXPECT_EQ(web().sent().back().body, "uid=u7&diff=1&mapid=10102");
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), m_screen) << "on the running screen";

    // One frame delivers the first answer, and handling it stores the energy and sends the second
    // request at once.
    frames(1);
    EXPECT_EQ(m_hero->m_enegy, 5);
    EXPECT_EQ(logic().m_level, 2);
    ASSERT_EQ(web().sent().back().url, gameUrl("userMove"));
    EXPECT_EQ(web().sent().back().body, "uid=u7");
    EXPECT_TRUE(overlayOpen()) << "the two requests share one overlay";

    // The second answer names a battle, which sets off the three requests in this order: role,
    // battle, start.
    frames(1);
    SceneRecord& record = logic().getSceneRecord();
    EXPECT_EQ(record.m_step, 4);
    ASSERT_EQ(idsOf(m_requests->seen),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    // The ids were asserted just above, so both the indexes and the unchecked casts are valid.
    auto create = std::static_pointer_cast<REQ_CreateBattle>(m_requests->seen[1].event);
    EXPECT_EQ(create->npcRoleId, 101);
    EXPECT_EQ(create->npcLevel, 2);
    EXPECT_EQ(create->npcPower, 3);
    // The scripted step event gives no value for this one, so it comes out as 0.
    EXPECT_EQ(create->npcHp, 0);
    // The same number as the mapid of the first request: the battle belongs to the level just
    // entered.
    EXPECT_EQ(std::static_pointer_cast<REQ_StartBattle>(m_requests->seen[2].event)->stageId, 10102);
    EXPECT_TRUE(logic().getPreloadScreen()) << "the battle began behind the loading screen";
    // The loading screen becomes the running scene only with the next frame.
    frames(1);
    Scene* running = Director::getInstance()->getRunningScene();
    EXPECT_TRUE(dynamic_cast<LoadingScene*>(running->getChildren().front()));
}

TEST_F(TutorialMapMoveTest, AnswersThatGiveNoWayOnStopTheFlowWithABox) {
    const struct {
        const char* name;
        const char* enterMap;
        // Null where the flow has to stop before the move, so no answer is scripted for it.
        const char* move;
        bool moved;
        bool box;
    } cases[] = {
        {"no energy", "<int>0</int>", nullptr, false, true},
        {"not a number", "<int>full</int>", nullptr, false, true},
        {"a move without its step event", "<int>5</int>", "<UserMoveResult/>", true, true},
        {"a step that is no battle", "<int>5</int>",
         "<UserMoveResult><StepEvent><EventType>2</EventType><EventID>7</EventID></StepEvent></"
         "UserMoveResult>",
         true, false},
    };
    for (const auto& c : cases) {
        // m_screen is set along with the screen on show, because closeStep28() opens the tutorial
        // on m_screen.
        show(m_screen = RecordingScreen::create());
        auto backend = std::make_shared<ScriptedHttpBackend>();
        // A fresh backend per case keeps old answers and requests out. The fixture's own list no
        // longer sees these requests, so the loop below reads this backend.
        HttpClient::getInstance()->setBackend(backend);
        backend->addAnswer(gameUrl("userEnterMap"), c.enterMap);
        if (c.move) backend->addAnswer(gameUrl("userMove"), c.move);
        closeStep28();
        // One frame for each possible answer. Where the flow stops after the first, the second
        // frame shows that nothing follows.
        frames(2);
        bool moved = false;
        for (const auto& sent : backend->sent()) moved = moved || sent.url == gameUrl("userMove");
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_FALSE(overlayOpen()) << c.name;
        std::vector<std::string> expected;
        // An answer that cannot be used is reported, whereas a step that is no battle is a normal
        // result and ends quietly.
        if (c.box) expected.push_back(GameRes::resGetUIMessage("TaskDoneError-1", true));
        EXPECT_EQ(boxTexts(), expected) << c.name;
        // The recorder is not cleared between cases, so this also holds for all the cases before.
        EXPECT_TRUE(m_requests->seen.empty()) << c.name;
    }
}

}  // namespace
