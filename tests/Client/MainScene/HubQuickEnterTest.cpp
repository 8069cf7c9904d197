// The quick enter: its checks, the map entry it sends and what its answer
// does.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/LevelSelect/LevelScene.h"
#include "HubTest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"

using namespace engine;

namespace {

class HubQuickEnterTest : public HubTest {
protected:
    // With 10110 the first normal scene is finished, so the quick enter aims at 10201 unless a
    // test changes the record. The base set-up has to run first, since it prepares the logic and
    // the hero used here.
    void SetUp() override {
        HubTest::SetUp();
        logic()->getSceneRecord().m_normalFinished = 10110;
    }
    // The hub shown with its polls answered, so no overlay stands over it.
    void showQuietHub() {
        showHub();
        // One more frame after the show, so that what the poll answers started is over before the
        // quick enter is tapped.
        answerPolls();
        // Empties the sound list, so that the next sound taken is the tap's.
        takeEffects();
    }
    void quickEnter() { tapButton("btnQuickEnter"); }
    std::string message(const char* key) const { return GameRes::resGetUIMessage(key, true); }
};

TEST_F(HubQuickEnterTest, EachCheckStopsTheQuickEnterWithItsBox) {
    // Each case spoils one condition and leaves the others fulfilled, so the box can be put down
    // to that one check. The texts are fetched with the same second argument as in message().
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> boxes;
    } cases[] = {
        {"bag full",
         [this] {
             // Twenty different entries are enough to count as a full bag.
             for (int index = 1; index <= 20; ++index) m_role->m_items->addItem(index, 1);
         },
         {GameRes::resGetUIMessage("EnterMapError2", true)}},
        {"card bag full",
         [this] {
             // With an extension of 2, the 52 cards added below count as a full card bag.
             logic()->setBagExtend(2);
             for (int slot = 1; slot <= 52; ++slot) {
                 auto card = std::make_shared<CardData>();
                 // Each card gets its own slot, because the clean-up at the end of the loop
                 // removes cards by slot.
                 card->m_slot = slot;
                 logic()->GetCardManager()->AddLocalCard(card);
             }
         },
         {GameRes::resGetUIMessage("EnterMapError3", true)}},
        // 10201 needs level 6.
        {"hero too low",
         [this] { m_role->m_level = 5; },
         {GameRes::resGetUIMessage("LevelMinRank", true) + "6"}},
        // 10306 has no record in the level table.
        {"no record", [this] { logic()->getSceneRecord().m_normalFinished = 10305; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hero for each pass drops the items and the level the case before gave him. He has
        // to be set in the logic before arrange runs, since arrange changes m_role.
        m_role = std::make_shared<Role>();
        m_role->m_level = 20;
        m_role->m_items = std::make_shared<ItemManager>();
        logic()->setOwnRole(m_role);
        c.arrange();
        // The hub is shown after arrange, so it is built on the spoiled state.
        showQuietHub();
        quickEnter();
        EXPECT_EQ(takeEffects().front(), "soundeff/soundeff_0001.mp3");
        EXPECT_EQ(boxTexts(), c.boxes);
        // The backend keeps its requests for the whole test, so a count of 0 also covers the
        // passes before this one.
        EXPECT_EQ(sentCount("userEnterMap"), 0);
        EXPECT_EQ(m_hub->getQuickEnterMapId(), 0);
        EXPECT_FALSE(overlayOpen());
        closeBoxes();
        // Bag extension, progress and cards belong to the logic and outlast the hero, so they are
        // put back by hand for the next case.
        logic()->setBagExtend(0);
        logic()->getSceneRecord().m_normalFinished = 10110;
        // The list is fetched anew in each round because every removal changes it. The loop ends
        // when the last card has left.
        while (!logic()->GetCardManager()->getCards().empty())
            logic()->GetCardManager()->MoveLocalCard(logic()->GetCardManager()->getCards().front()->m_slot);
    }
}

TEST_F(HubQuickEnterTest, TheMapEntryAsksForTheNextLevelUnderTheOverlay) {
    m_role->m_items->addItem(1, 3);
    showQuietHub();
    quickEnter();
    // No frame has been stepped since the tap: the request is out but unanswered, which is why the
    // overlay must still be open.
    EXPECT_EQ(lastBody("userEnterMap"), "uid=10001&diff=1&mapid=10201");
    EXPECT_EQ(m_hub->getQuickEnterMapId(), 10201);
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), m_hub);
}

TEST_F(HubQuickEnterTest, StepsAboveZeroGoToThePreBattleScreenThroughAOneSecondFade) {
    answer("userEnterMap", "userEnterMap.xml");
    showQuietHub();
    // Holds a reference to the hub, so that it can still be asked whether it runs after the fade
    // has replaced its scene.
    RefPtr<MainScene> hub = m_hub;
    quickEnter();
    // This frame delivers the answer. The step count comes from it, while scene 2 and level 1 come
    // from the requested 10201, whose id is then cleared.
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(logic()->getSceneRecord().m_totalStep, 5);
    EXPECT_EQ(logic()->m_scene, 2);
    EXPECT_EQ(logic()->m_level, 1);
    EXPECT_EQ(logic()->m_difficulty, 1);
    EXPECT_EQ(m_hub->getQuickEnterMapId(), 0);
    frames(1);
    EXPECT_TRUE(dynamic_cast<LevelScene*>(runningLayer())) << "fading in";
    // Frames are a sixtieth of a second, so the one-second fade is about halfway here and the old
    // hub still runs beside the new screen. The 31 frames below take it past its end.
    frames(29);
    EXPECT_TRUE(hub->isRunning()) << "still fading";
    frames(31);
    EXPECT_FALSE(hub->isRunning());
    EXPECT_TRUE(dynamic_cast<LevelScene*>(runningLayer()));
}

TEST_F(HubQuickEnterTest, AnswersThatAreNoStepCountStayOnTheHub) {
    // A count that is zero, negative or unreadable is refused with a box and clears the map id. An
    // answer without the count, or one that is no answer of the service, leaves the id at 10201.
    const struct {
        const char* file;
        std::vector<std::string> boxes;
        int mapIdAfter;
    } cases[] = {
        {"userEnterMap-zero.xml", {GameRes::resGetUIMessage("EnterMapError", true)}, 0},
        {"userEnterMap-negative.xml", {GameRes::resGetUIMessage("EnterMapError", true)}, 0},
        {"userEnterMap-garbled.xml", {GameRes::resGetUIMessage("EnterMapError", true)}, 0},
        {"root-only.xml", {}, 10201},
        {"html.txt", {GameRes::resGetUIMessage("TransferringError1", true)}, 10201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        answer("userEnterMap", c.file);
        showQuietHub();
        quickEnter();
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(m_hub->getQuickEnterMapId(), c.mapIdAfter);
        // A refused count must not reach the record either, so a negative one does not show up
        // here.
        EXPECT_EQ(logic()->getSceneRecord().m_totalStep, 0);
        // A screen change started by the answer would be visible after this second frame.
        frames(1);
        EXPECT_EQ(runningLayer(), m_hub);
        closeBoxes();
    }
}

TEST_F(HubQuickEnterTest, AFailedMapEntryOffersItsOverlaysFailureBox) {
    // A failed request and an unreadable answer end in the same box, and in both the overlay has
    // gone by then.
    fail("userEnterMap");
    showQuietHub();
    quickEnter();
    frames(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{GameRes::resGetUIMessage("TransferringError1", true)});
    EXPECT_FALSE(overlayOpen());
}

TEST_F(HubQuickEnterTest, AQuestPollFailingMeanwhileLeavesTheQuickEntersOverlay) {
    fail("getUserQuest");
    // Holding keeps the scripted answer back until release, so the map entry stays open while the
    // quest poll fails.
    m_backend->hold(url("userEnterMap"));
    answer("userEnterMap", "userEnterMap.xml");
    showQuietHub();
    quickEnter();
    // The polls of the show are over by now; this sends another quest poll while the overlay
    // belongs to the map entry.
    m_hub->updateQuestData();
    frames(1);
    EXPECT_TRUE(overlayOpen()) << "the quest poll closes no overlay of another request";
    EXPECT_TRUE(boxTexts().empty());
    // The late answer still counts: it takes the overlay off and stores its 5 steps.
    m_backend->release(url("userEnterMap"));
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(logic()->getSceneRecord().m_totalStep, 5);
}

}  // namespace
