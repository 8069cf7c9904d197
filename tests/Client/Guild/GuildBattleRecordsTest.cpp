// The guild-battle records read from the state the game server reports.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>

#include "Client/CommonUI/WidgetTest.h"
#include "Client/Guild/BattleGuildData.h"
#include "Client/Guild/CrystalStateNode.h"
#include "Client/Guild/GBMemberData.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/WebAnswer.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"

namespace {

// The launched application has read the data files.
class GuildBattleRecordsTest : public WidgetTest {
protected:
    // Parses a state and loads it into a fresh record. The parse is checked with EXPECT because a
    // gtest ASSERT can't be used in a function that returns a value, so after a failed parse the
    // failure is recorded and the load still runs.
    static std::shared_ptr<GuildBattleData> read(const std::string& xml) {
        TiXmlDocument doc;
        std::string error;
        EXPECT_TRUE(WebAnswer::parse(xml, doc, error)) << error;
        auto state = std::make_shared<GuildBattleData>();
        state->load(doc.RootElement());
        return state;
    }
    // Index and start are the same for every card made here, so two cards of one level are equally
    // strong and a test can build a tie by repeating the level.
    static std::string card(int slot, int level) {
        return "<Card slot=\"" + std::to_string(slot) + "\" cardIndex=\"2001\" start=\"1\" level=\"" +
               std::to_string(level) + "\"/>";
    }
};

// Each case pairs a small state with its own check. The rule for ids of scenes and guilds is the
// same: a missing one reads as 0 and is kept under 0, while an explicit -1 drops the entry. In the
// last case the owner's 900 is left out and the rest is added with its sign, 300 - 50 = 250.
TEST_F(GuildBattleRecordsTest, TheStateReadsAsTheServerWroteIt) {
    using Check = std::function<void(const GuildBattleData&)>;
    const struct {
        const char* name;
        std::string xml;
        Check check;
    } cases[] = {
        {"a root without double scenes reads 0, not -1", "<S/>",
         [](const GuildBattleData& s) {
             // A missing attribute overwrites the default of -1 with 0, so only a -1 written in
             // the answer can say that there is no double scene.
             EXPECT_EQ(s.m_currentDoubleScene, 0);
             EXPECT_EQ(s.m_nextDoubleScene, 0);
             EXPECT_EQ(s.m_doubleHour, 0);
         }},
        {"a guild without id goes under 0, one of -1 is dropped",
         "<S><GuildBattleScene sceneId=\"2\"><BattleGuild guildName=\"a\"/><BattleGuild guildId=\"-1\"/>"
         "</GuildBattleScene></S>",
         [](const GuildBattleData& s) {
             const auto& guilds = s.m_scenes.at(2)->m_guilds;
             ASSERT_EQ(guilds.size(), 1u);
             EXPECT_EQ(guilds.at(0)->m_guildName, "a");
         }},
        {"the later of two guilds with one id replaces the earlier",
         "<S><GuildBattleScene sceneId=\"2\"><BattleGuild guildId=\"4\" guildName=\"first\"/>"
         "<BattleGuild guildId=\"4\" guildName=\"second\"/></GuildBattleScene></S>",
         [](const GuildBattleData& s) {
             EXPECT_EQ(s.m_scenes.at(2)->m_guilds.at(4)->m_guildName, "second");
         }},
        {"a scene of -1 is dropped, one without id goes under 0",
         "<S><GuildBattleScene sceneId=\"-1\"/><GuildBattleScene ownerGuild=\"3\"/></S>",
         [](const GuildBattleData& s) {
             ASSERT_EQ(s.m_scenes.size(), 1u);
             EXPECT_EQ(s.m_scenes.at(0)->m_ownerGuild, 3);
         }},
        {"a member without user id is dropped",
         "<S><GuildBattleScene sceneId=\"1\"><BattleGuild guildId=\"4\"><BattleMember name=\"x\"/>"
         "<BattleMember uid=\"9\" name=\"y\"/></BattleGuild></GuildBattleScene></S>",
         [](const GuildBattleData& s) {
             const auto& members = s.m_scenes.at(1)->m_guilds.at(4)->m_members;
             ASSERT_EQ(members.size(), 1u);
             EXPECT_EQ(members.at("9")->m_name, "y");
         }},
        {"a scene of the data file takes its requirement and product, one without an entry 0",
         "<S><GuildBattleScene sceneId=\"4\"/><GuildBattleScene sceneId=\"10\"/></S>",
         [](const GuildBattleData& s) {
             // The requirement and the product are not in the XML; they are looked up by scene id
             // in the data file. Scene 10 has no entry there and is still kept, with both at 0.
             EXPECT_EQ(s.m_scenes.at(4)->m_bpReq, 1000);
             EXPECT_EQ(s.m_scenes.at(4)->m_product, 50);
             EXPECT_EQ(s.m_scenes.at(10)->m_bpReq, 0);
             EXPECT_EQ(s.m_scenes.at(10)->m_product, 0);
         }},
        {"the attackers' strength leaves the owner out",
         "<S><GuildBattleScene sceneId=\"3\" ownerGuild=\"5\"><BattleGuild guildId=\"5\" "
         "battlePointLeft=\"900\"/>"
         "<BattleGuild guildId=\"6\" battlePointLeft=\"300\"/><BattleGuild guildId=\"8\" "
         "battlePointLeft=\"-50\"/>"
         "</GuildBattleScene></S>",
         [](const GuildBattleData& s) { EXPECT_EQ(s.m_scenes.at(3)->getEnemyBP(), 250) << "no sign test"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failing ASSERT inside a check leaves only that lambda, so the cases after it still
        // run. The trace puts the case's name on its failures.
        c.check(*read(c.xml));
    }
}

// Cards 2 and 3 are both at level 30 and thus equally strong, and the one read first, slot 2, has
// to win. The member's strength is the sum over all cards, not that of the strongest: one at level
// 10 plus twice one at level 30. A member without cards gives a null card and a strength of 0.
TEST_F(GuildBattleRecordsTest, AMembersStrongestCardIsTheFirstOfEquals) {
    TiXmlDocument doc;
    std::string error;
    ASSERT_TRUE(WebAnswer::parse(
        "<BattleMember uid=\"1\">" + card(1, 10) + card(2, 30) + card(3, 30) + "</BattleMember>", doc,
        error));
    GBMemberData member;
    // load returns the user id, the key under which a guild files its members.
    EXPECT_EQ(member.load(doc.RootElement()), "1");
    ASSERT_EQ(member.m_cards.size(), 3u);
    EXPECT_EQ(member.getMVPCard()->m_slot, 2);
    EXPECT_EQ(member.getBP(), member.m_cards[0]->getBattlePoint() + 2 * member.m_cards[1]->getBattlePoint());
    EXPECT_FALSE(GBMemberData().getMVPCard());
    EXPECT_EQ(GBMemberData().getBP(), 0);
}

TEST_F(GuildBattleRecordsTest, AReloadReplacesTheChildrenAndANeverLoadedStateKeepsItsDefaults) {
    // Without a root element load returns 0, and a record no one has loaded holds -1 as its
    // current double scene.
    GuildBattleData fresh;
    EXPECT_EQ(fresh.m_currentDoubleScene, -1);
    EXPECT_EQ(fresh.load(nullptr), 0);
    // The first load leaves two scenes, the second of them with a guild and a member. The reload
    // names scene 2 only and without guilds, so both scene 1 and the guild of scene 2 have to go;
    // merging into the old records would leave them behind.
    auto state = read(
        "<S><GuildBattleScene sceneId=\"1\"/><GuildBattleScene sceneId=\"2\"><BattleGuild guildId=\"3\">"
        "<BattleMember uid=\"a\">" +
        card(1, 5) + "</BattleMember></BattleGuild></GuildBattleScene></S>");
    TiXmlDocument doc;
    std::string error;
    ASSERT_TRUE(WebAnswer::parse("<S><GuildBattleScene sceneId=\"2\"/></S>", doc, error));
    EXPECT_EQ(state->load(doc.RootElement()), 1);
    ASSERT_EQ(state->m_scenes.size(), 1u);
    EXPECT_TRUE(state->m_scenes.at(2)->m_guilds.empty());

    // The document is parsed into again, so its root has to be fetched anew. load returns the
    // scene's id, the key under which the map keeps its crystal nodes.
    ASSERT_TRUE(WebAnswer::parse("<CrystalBpState sceneId=\"6\" crystal=\"20\"/>", doc, error));
    CrystalStateNode crystals;
    EXPECT_EQ(crystals.load(doc.RootElement()), 6);
    EXPECT_EQ(crystals.m_crystal, 20);
}

}  // namespace
