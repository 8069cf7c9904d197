// The server list: merging answers by id, the choice of the last server,
// and the selection of an entry.
#include <vector>

#include "Client/ClientSettings.h"
#include "Client/ServerInfo.h"
#include "WebClientTest.h"

namespace {

struct Listed {
    int id;
    const char* name;
};

// Derives every other field except the name from the id: server 7 gets the domain s7.test, the
// relay relay7.test and the rating 7. A test can thus work out what to expect from the id alone.
// Names go in unescaped, so they must not contain XML markup characters.
std::string serverList(const std::vector<Listed>& servers) {
    std::string xml = "<NewDataSet>";
    for (const Listed& s : servers) {
        std::string id = std::to_string(s.id);
        xml += "<GroupServer><m_serverID>" + id + "</m_serverID><m_serverName>" + s.name +
               "</m_serverName><m_domain>s" + id + ".test</m_domain><m_pvpServerIP>relay" + id +
               ".test</m_pvpServerIP><m_rating>" + id + "</m_rating></GroupServer>";
    }
    return xml + "</NewDataSet>";
}

class ServerListTest : public WebClientTest {
public:
    // The server list's next answers, in order (the last one repeats).
    void willAnswer(const std::vector<Listed>& servers) {
        web().addAnswer(entryUrl("getServerData"), serverList(servers));
    }
    // Sends the request and steps the frame in which its answer is handled. Without that frame the
    // list would still be the old one.
    void ask() {
        logic().getServerData();
        frames(1);
    }
    void answerList(const std::vector<Listed>& servers) {
        willAnswer(servers);
        ask();
    }
    std::vector<int> ids() {
        std::vector<int> listed;
        for (const auto& info : logic().getServerList()) listed.push_back(info->m_serverID);
        return listed;
    }
    // Counts data checks whatever domain they went to. Selecting a server sends one, so a
    // difference in this count shows whether a selection took place.
    size_t checksSent() {
        size_t checks = 0;
        for (const auto& sent : web().sent()) checks += sent.url.find("/getDataCheck") != std::string::npos;
        return checks;
    }
};

TEST_F(ServerListTest, TheLastServerIsChosenWhenListedElseTheHighestId) {
    const struct {
        int lastServer;
        int chosen;
    } cases[] = {{3, 3}, {5, 7}, {0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastServer);
        ClientSettings::setInteger("lastServer", c.lastServer);
        answerList({{1, "a"}, {2, "b"}, {3, "c"}, {7, "d"}});
        EXPECT_EQ(logic().getSelectedServerId(), c.chosen);
        EXPECT_EQ(ClientLogic::s_myDomain, "s" + std::to_string(c.chosen) + ".test");
        EXPECT_EQ(ClientLogic::s_myPVPServer, "relay" + std::to_string(c.chosen) + ".test");
        EXPECT_EQ(ClientLogic::s_HeXieCode, c.chosen);
        // The address is built from the chosen server's domain, so the domain must be set before
        // the data check is sent.
        EXPECT_EQ(web().sent().back().url,
                  "http://s" + std::to_string(c.chosen) + ".test/velmora.asmx/getDataCheck");
        ASSERT_TRUE(logic().getCurrentServerInfo());
        EXPECT_EQ(logic().getCurrentServerInfo()->m_serverID, c.chosen);
    }
}

TEST_F(ServerListTest, ARepeatedAnswerReplacesListedIdsInPlaceAndAppendsNewOnes) {
    // The three answers are queued up front and used one per ask(), in this order.
    willAnswer({{1, "a"}, {2, "b"}, {3, "c"}});
    willAnswer({{2, "b2"}, {4, "d"}, {3, "c2"}});
    willAnswer({{1, "a"}, {2, "b"}, {3, "c"}});
    ask();
    ask();
    // Server 1 is absent from the second answer but stays listed. 2 and 3 keep their places with
    // new names, and 4 goes to the end although the answer had it between them.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(logic().getServerList()[1]->m_serverName, "b2");
    EXPECT_EQ(logic().getServerList()[2]->m_serverName, "c2");
    EXPECT_EQ(logic().getSelectedServerId(), 4) << "the highest id of the answer";
    ask();
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4})) << "the same answer again lists nothing twice";
    // Server 4 is still listed from the second answer, but the choice looks at the ids of the
    // latest answer alone, where 3 is the highest.
    EXPECT_EQ(logic().getSelectedServerId(), 3);
}

TEST_F(ServerListTest, AnUnlistedIdSelectsEntryZeroAndWithoutItNothing) {
    answerList({{0, "zero"}, {1, "one"}});
    // Taken after the list has arrived, because choosing a server from the answer has already sent
    // a check.
    size_t checks = checksSent();
    // 9 is not listed, so the entry with id 0 steps in and is selected in full, with its domain
    // and one data check.
    logic().selectServerInfo(9);
    EXPECT_EQ(logic().getSelectedServerId(), 0);
    EXPECT_EQ(ClientLogic::s_myDomain, "s0.test");
    EXPECT_EQ(checksSent(), checks + 1);
}

TEST_F(ServerListTest, AnUnlistedIdWithoutEntryZeroChangesNothing) {
    answerList({{1, "one"}, {2, "two"}});
    size_t checks = checksSent();
    // Same call, but there is no entry 0 to fall back on. Server 2, chosen from the answer, stays
    // selected and nothing is sent.
    logic().selectServerInfo(9);
    EXPECT_EQ(logic().getSelectedServerId(), 2);
    EXPECT_EQ(ClientLogic::s_myDomain, "s2.test");
    EXPECT_EQ(checksSent(), checks) << "no data check";
}

TEST_F(ServerListTest, AnAnswerWithoutServersChangesNothing) {
    willAnswer({{1, "one"}});
    // The entry is named Server, not GroupServer, so it is not read as a listed server and id 8
    // never appears.
    web().addAnswer(entryUrl("getServerData"),
                    "<NewDataSet><Server><m_serverID>8</m_serverID></Server></NewDataSet>");
    ask();
    ask();
    EXPECT_EQ(ids(), (std::vector<int>{1}));
    EXPECT_EQ(logic().getSelectedServerId(), 1);
    // The one check belongs to the first answer. An answer without servers leaves the selection
    // alone and so sends none.
    EXPECT_EQ(checksSent(), 1u);
}

}  // namespace
