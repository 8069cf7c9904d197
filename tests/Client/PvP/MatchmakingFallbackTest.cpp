// The offline fallback's answer: a battle against the random player's
// stored team in-process, or nothing.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/PvP.h"
#include "MatchmakingTest.h"
#include "Model/Events/Events.h"

using namespace engine;

namespace {

// Lets the popup wait until it asks for an offline opponent, then checks which local requests the
// answer leads to. A usable team gives three in a fixed order: select the role, create the battle,
// start it. Other answers give none and leave the popup open with a fallback allowance that
// depends on the answer.
class MatchmakingFallbackTest : public MatchmakingTest {
protected:
    // The popup at its fallback moment, the answer arrived.
    PvP* fallBack(const std::string& file) {
        answerWith("randomOffLinePvP", file);
        PvP* popup = open();
        recordLocalRequests();
        const size_t before = sentCount("randomOffLinePvP");
        // Stops at the frame that sends the request, or after 1020 frames (17 s) if none is sent.
        // The count is compared with the one before because earlier rows have sent the same
        // request.
        for (int frame = 0; frame < 17 * 60 && sentCount("randomOffLinePvP") == before; ++frame) frames(1);
        // The answer is handled one frame after the request.
        frames(1);
        return popup;
    }
};

TEST_F(MatchmakingFallbackTest, AStoredTeamIsFoughtInProcessInModeThree) {
    // Holds a reference so the popup can still be read after the battle has been started.
    RefPtr<PvP> popup(fallBack("randomOffLinePvP.xml"));
    // Stops the test on a mismatch, since the entries 0 to 2 are read by index below.
    ASSERT_EQ(localRequests(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                           REQ_StartBattle::s_eventId}));
    auto select = std::dynamic_pointer_cast<REQ_SelectRole>(localSeen()[0].event);
    ASSERT_TRUE(select && select->role);
    EXPECT_EQ(select->role->m_name, "Mira") << "the player's own role";
    EXPECT_TRUE(select->role->m_livePvP);
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(localSeen()[1].event);
    ASSERT_TRUE(create && create->opponentRole);
    EXPECT_EQ(create->mode, 3);
    // The opponent is given as a role, so the fields describing an NPC stay 0.
    EXPECT_EQ(create->npcRoleId, 0);
    EXPECT_EQ(create->npcLevel, 0);
    EXPECT_EQ(create->npcPower, 0);
    EXPECT_EQ(create->npcHp, 0);
    EXPECT_EQ(create->opponentRole->m_name, "Cassia");
    EXPECT_TRUE(create->opponentRole->m_livePvP);
    auto start = std::dynamic_pointer_cast<REQ_StartBattle>(localSeen()[2].event);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->stageId, 0);
    EXPECT_TRUE(popup->isFallbackSent()) << "no second fallback";
    frames(5);
    EXPECT_EQ(sentCount("randomOffLinePvP"), 1u);
}

TEST_F(MatchmakingFallbackTest, OtherFallbackAnswersStartNothingAndReArm) {
    const struct {
        const char* name;
        const char* file;
        double allowance;
    } cases[] = {
        {"no opponent yet", "randomOffLinePvP-none.xml", PvP::kExtraAllowance},
        {"another result", "randomOffLinePvP-other.xml", 0},
        {"no team", "randomOffLinePvP-no-table.xml", 0},
        {"a team that fills no role", "randomOffLinePvP-empty-table.xml", 0},
        {"not XML", "html.txt", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PvP* popup = fallBack(c.file);
        EXPECT_TRUE(localRequests().empty());
        EXPECT_EQ(popup->getFallbackAllowance(), c.allowance);
        EXPECT_EQ(PvP::getPvP(), popup);
        // Closes the popup so that the next row opens a new one with no allowance carried over.
        popup->onPvPClosed();
        frames(1);
    }
}

}  // namespace
