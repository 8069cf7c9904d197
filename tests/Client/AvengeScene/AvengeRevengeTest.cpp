// Revenge from a record row: the requests, the battle against the
// opponent's stored team at the embedded server, and the loot answers that
// start none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AvengeTest.h"
#include "Battle/Role.h"
#include "Client/AvengeScene/AvengeItem.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/GameApp.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/controls/ControlButton.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {

// The rows of getPvPRecord.xml.
constexpr size_t kLostChallenge = 1;
constexpr size_t kLooted = 2;

// Expected texts come from the same resource table the client reads, so a reworded message does
// not break the tests.
std::string ui(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Listens in on the embedded server: a battle counts as started when its three requests arrive
// there, and as not started when the recorder stays empty.
class AvengeRevengeTest : public AvengeTest {
protected:
    void SetUp() override {
        AvengeTest::SetUp();
        auto local = std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork());
        ASSERT_TRUE(local);
        // Hooks the recorder to the server's side of the event bus, limited to the three requests
        // that start a battle, so that other traffic does not disturb the counts.
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& e) { local->getServerLogic()->installRemoteEventHandle(e); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId});
    }
    // The row is looked up afresh on each call, as rows may have been rebuilt since the last one.
    // A failed assertion ends this helper but not the test that called it.
    void tapRevenge(size_t row) {
        std::vector<AvengeItem*> rows = recordRows();
        ASSERT_LT(row, rows.size());
        ASSERT_TRUE(rows[row]->getAvengeButton()->isVisible());
        tap(rows[row]->getAvengeButton());
    }
    // The three battle requests the server received, checked as a battle
    // against the opponent read from avenge.xml.
    void expectStoredTeamBattle() {
        // Compares the whole list, so a missing, extra or misplaced request fails here, before the
        // events are indexed below.
        ASSERT_EQ(idsOf(m_requests->seen),
                  (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                               REQ_StartBattle::s_eventId}));
        auto select = std::dynamic_pointer_cast<REQ_SelectRole>(m_requests->seen[0].event);
        ASSERT_TRUE(select && select->role);
        EXPECT_EQ(select->role->m_name, "Aldric") << "the player's own role";
        EXPECT_FALSE(select->role->m_livePvP);
        auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(m_requests->seen[1].event);
        ASSERT_TRUE(create);
        // The same mode that the records carry for a challenge or loot and that the leave report
        // sends as battleMod.
        EXPECT_EQ(create->mode, 2);
        // The opponent is given as a role, so the fields that describe an npc stay at zero.
        EXPECT_EQ(create->npcRoleId, 0);
        EXPECT_EQ(create->npcLevel, 0);
        EXPECT_EQ(create->npcPower, 0);
        EXPECT_EQ(create->npcHp, 0);
        ASSERT_TRUE(create->opponentRole);
        EXPECT_EQ(create->opponentRole->m_name, "Corin");
        EXPECT_EQ(create->opponentRole->m_level, 18);
        EXPECT_EQ(create->opponentRole->m_party, 3);
        EXPECT_FALSE(create->opponentRole->m_livePvP);
        auto start = std::dynamic_pointer_cast<REQ_StartBattle>(m_requests->seen[2].event);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->reserved, 0);
        EXPECT_EQ(start->stageId, 0);
    }
    // Loading may need several frames and texture loads before its scene appears, so up to 20
    // frames are tried and the wait ends at the first one that shows it.
    bool loadingShown() {
        for (int frame = 0; frame < 20; ++frame) {
            if (dynamic_cast<LoadingScene*>(runningLayer())) return true;
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
        }
        return false;
    }

    std::unique_ptr<BusRecorder> m_requests;
};

TEST_F(AvengeRevengeTest, AvengingALostChallengeFightsTheOpponentsStoredTeamOnce) {
    answer("avenge", "avenge.xml");
    openRecords();
    tapRevenge(kLostChallenge);
    // The request is out and the overlay up as soon as the button is tapped; the answer is handled
    // in the frame that follows.
    EXPECT_EQ(lastBody("avenge"), "sender_uid=10001&avenge_uid=20003");
    EXPECT_TRUE(overlayOpen());
    frames(1);
    expectStoredTeamBattle();
    // A failed assertion inside the helper returns from the helper alone, so without this line the
    // test would carry on with a battle that never started.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(screen()) << "the screen stays until the battle begins";
    // Between the answer and the battle the rows are still there and can be tapped. Neither the
    // same row nor the other kind of revenge may send anything now.
    tapRevenge(kLostChallenge);
    tapRevenge(kLooted);
    frames(1);
    EXPECT_EQ(sentCount("avenge"), 1) << "no second revenge";
    EXPECT_EQ(sentCount("loot"), 0);
    EXPECT_EQ(m_requests->seen.size(), 3u) << "no second battle";
    EXPECT_TRUE(loadingShown());
}

TEST_F(AvengeRevengeTest, LootingBackSendsTheLootRequestAndFights) {
    answer("loot", "loot.xml");
    openRecords();
    tapRevenge(kLooted);
    EXPECT_EQ(lastBody("loot"), "uid=10001&lootuid=20004&canAvenge=0");
    // Both answers lead to the same opponent, Corin at level 18, so one helper checks the battle
    // for either kind of revenge.
    frames(1);
    expectStoredTeamBattle();
    EXPECT_EQ(sentCount("avenge"), 0);
    EXPECT_TRUE(loadingShown());
}

// No team means no battle and no message, and the screen is free again. loot-2.xml stands under
// avenge on purpose: its result brings a hint as the answer to a loot request but says nothing
// here.
TEST_F(AvengeRevengeTest, AnswersWithoutATeamStartNoBattle) {
    const struct {
        const char* method;
        const char* file;
    } cases[] = {
        {"avenge", "avenge-no-table.xml"}, {"avenge", "avenge-refused.xml"}, {"avenge", "loot-2.xml"},
        {"loot", "avenge-refused.xml"},    {"loot", "avenge-no-table.xml"},  {"loot", "root-only.xml"},
    };
    openRecords();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.file);
        answer(c.method, c.file);
        tapRevenge(std::string(c.method) == "avenge" ? kLostChallenge : kLooted);
        frames(2);
        EXPECT_TRUE(m_requests->seen.empty());
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(runningLayer(), screen());
        EXPECT_FALSE(overlayOpen());
    }
    // Six cases on one open screen give six requests, so a refused revenge does not lock the rows
    // the way a started one does.
    EXPECT_EQ(sentCount("avenge") + sentCount("loot"), 6) << "each tap asked once";
}

// The hint's number runs one ahead of the number in the file name up to loot-8. Two answers carry
// a time as well: loot-6 puts it before its hint, loot-9 between two hints, and without a time the
// hints are joined with nothing in its place.
TEST_F(AvengeRevengeTest, ALootThatCannotBeDoneSaysWhy) {
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"loot-2.xml", ui("LootHint3")},
        {"loot-3.xml", ui("LootHint4")},
        {"loot-4.xml", ui("LootHint5")},
        {"loot-5.xml", ui("LootHint6")},
        {"loot-6.xml", "12" + ui("LootHint7")},
        {"loot-6-no-time.xml", ui("LootHint7")},
        {"loot-7.xml", ui("LootHint8")},
        {"loot-8.xml", ui("LootHint9")},
        {"loot-9.xml", ui("LootHint10") + "12" + ui("LootHint11")},
        {"loot-9-no-time.xml", ui("LootHint10") + ui("LootHint11")},
    };
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        answer("loot", c.file);
        tapRevenge(kLooted);
        frames(1);
        // The whole list is compared, so exactly one box may be open; that is why each case closes
        // its box before the next.
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{c.text}));
        EXPECT_TRUE(m_requests->seen.empty());
        closeBoxes();
        frames(1);
    }
}

}  // namespace
