// The data-file check: the files whose digests differ are downloaded, and
// the tables are reloaded once, after the last of them is current.
#include <algorithm>
#include <set>

#include "Client/ServerInfo.h"
#include "Model/GameRes.h"
#include "WebClientTest.h"

namespace {

const std::vector<std::string> kDiffering = {"item.xml", "role.xml", "skill.xml"};

class DataCheckTest : public WebClientTest {
public:
    // The hook counts every reload of the tables. Answers are held back until a test releases them
    // by the index of their request, which lets it choose the order in which downloads finish.
    DataCheckTest() {
        GameRes::setLoadedHook([this] { ++reloads; });
        web().holdAnswers(true);
    }

    // The server's list: the client's own digest for every file but these.
    static std::string checkList(const std::set<std::string>& differing) {
        // The digests are read from the client's map at the moment of the call. A list built
        // before a download therefore keeps the old digest of that file, which the last test
        // relies on.
        std::string xml = "<ArrayOfDataCheck>";
        for (const auto& [file, digest] : GameRes::m_fieMd5Map) {
            xml += "<dataCheck fileName=\"" + file + "\" value=\"" +
                   (differing.count(file) ? std::string(32, '0') : digest) + "\"/>";
        }
        return xml + "</ArrayOfDataCheck>";
    }
    static std::string dataUrl(const std::string& host, const std::string& file) {
        return "http://" + host + "/data/" + file;
    }
    static std::string dataFile(const std::string& file) { return "<table file=\"" + file + "\"/>"; }

    // Sends the check and lets its answer in; the indexes of the downloads
    // it sent, by file.
    std::map<std::string, size_t> check(const std::string& host = kGameHost) {
        ClientLogic::s_myDomain = host;
        // The number of requests sent so far is the index the check itself will get. Everything
        // sent after that index is a download.
        size_t first = web().sent().size();
        logic().dataCheck();
        EXPECT_TRUE(web().release(first));
        frames(1);
        std::map<std::string, size_t> downloads;
        for (size_t i = first + 1; i < web().sent().size(); ++i) {
            const std::string& url = web().sent()[i].url;
            downloads[url.substr(url.rfind('/') + 1)] = i;
        }
        return downloads;
    }

    int reloads = 0;
};

TEST_F(DataCheckTest, TheTablesAreReloadedOnceAfterTheLastDownloadInEveryOrder) {
    web().addAnswer(gameUrl("getDataCheck"), checkList({kDiffering.begin(), kDiffering.end()}));
    for (const std::string& file : kDiffering) web().addAnswer(dataUrl(kGameHost, file), dataFile(file));
    // next_permutation visits every order only when it starts from the sorted one. It returns
    // false after the last, which ends the loop.
    std::vector<size_t> order = {0, 1, 2};
    int runs = 0;
    do {
        SCOPED_TRACE(kDiffering[order[0]] + " " + kDiffering[order[1]] + " " + kDiffering[order[2]]);
        // Each run expects three downloads again, so files fetched in the run before must still
        // differ from the server's list.
        std::map<std::string, size_t> downloads = check();
        ASSERT_EQ(downloads.size(), 3u);
        for (const std::string& file : kDiffering)
            EXPECT_EQ(GameRes::m_fileCheckState[file], GameRes::kDownloading);
        // The count goes on across the runs, so each run compares with its own starting value.
        int before = reloads;
        for (size_t n = 0; n < order.size(); ++n) {
            // Checked before each release, so also after the first and second download: one
            // current file must neither reload the tables nor move the overall state.
            EXPECT_EQ(reloads, before) << "nothing reloaded before the last download";
            EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kCompared);
            ASSERT_TRUE(web().release(downloads[kDiffering[order[n]]]));
            frames(1);
            EXPECT_EQ(GameRes::m_fileCheckState[kDiffering[order[n]]], GameRes::kUpToDate);
        }
        EXPECT_EQ(reloads, before + 1);
        EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kAllUpToDate);
        ++runs;
    } while (std::next_permutation(order.begin(), order.end()));
    // Three files can finish in 3 * 2 * 1 = 6 orders. The count shows that the loop did not end
    // early.
    EXPECT_EQ(runs, 6);
}

TEST_F(DataCheckTest, AFailedDownloadReloadsNothing) {
    web().addAnswer(gameUrl("getDataCheck"), checkList({kDiffering.begin(), kDiffering.end()}));
    web().addAnswer(dataUrl(kGameHost, "item.xml"), dataFile("item.xml"));
    // Two kinds of failure: no answer at all for one file, and for the other an answer whose
    // content is an unfinished HTML page instead of a table. Both leave their file in the
    // downloading state, and that holds back the reload although item.xml has arrived.
    web().addFailure(dataUrl(kGameHost, "role.xml"), "connection reset");
    web().addAnswer(dataUrl(kGameHost, "skill.xml"), "<html><body>Not Found");
    check();
    web().releaseAll();
    frames(1);
    EXPECT_EQ(GameRes::m_fileCheckState["item.xml"], GameRes::kUpToDate);
    EXPECT_EQ(GameRes::m_fileCheckState["role.xml"], GameRes::kDownloading);
    EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], GameRes::kDownloading);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kCompared);
    EXPECT_TRUE(GameRes::resFindSkillData(101)) << "the cached skill table stays";
}

// With nothing to fetch the check goes straight to its final state. No reload is due, because no
// table has changed.
TEST_F(DataCheckTest, EveryFileCurrentDownloadsNothingAndReloadsNothing) {
    web().addAnswer(gameUrl("getDataCheck"), checkList({}));
    EXPECT_TRUE(check().empty());
    EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kAllUpToDate);
    EXPECT_EQ(reloads, 0);
}

TEST_F(DataCheckTest, ASecondSelectionChecksAgainstTheNewServer) {
    web().addAnswer(
        entryUrl("getServerData"),
        "<NewDataSet><GroupServer><m_serverID>1</m_serverID><m_domain>one.test</m_domain></GroupServer>"
        "<GroupServer><m_serverID>2</m_serverID><m_domain>two.test</m_domain></GroupServer>"
        "</NewDataSet>");
    web().addAnswer("http://one.test/velmora.asmx/getDataCheck", checkList({"item.xml"}));
    web().addAnswer(dataUrl("one.test", "item.xml"), dataFile("item.xml"));
    web().addAnswer("http://two.test/velmora.asmx/getDataCheck", checkList({"role.xml", "skill.xml"}));
    // Releases whatever is held, runs a frame and returns only the requests sent in reaction. Each
    // call thus moves the exchange on by one step.
    auto answerAll = [this] {
        size_t sent = web().sent().size();
        web().releaseAll();
        frames(1);
        std::vector<std::string> urls;
        for (size_t i = sent; i < web().sent().size(); ++i) urls.push_back(web().sent()[i].url);
        return urls;
    };
    logic().getServerData();
    // The check goes to the second server of the list before the test has selected any.
    EXPECT_EQ(answerAll(), (std::vector<std::string>{"http://two.test/velmora.asmx/getDataCheck"}));
    EXPECT_EQ(answerAll(),
              (std::vector<std::string>{dataUrl("two.test", "role.xml"), dataUrl("two.test", "skill.xml")}));
    EXPECT_TRUE(answerAll().empty()) << "the second server's files never come";
    EXPECT_EQ(reloads, 0);

    // The check is sent within the call itself, so its URL can be read before a frame has run.
    logic().selectServerInfo(1);
    EXPECT_EQ(web().sent().back().url, "http://one.test/velmora.asmx/getDataCheck");
    // Only the file that differs from this server's list is fetched. The two files still open from
    // the other server are not asked for here.
    EXPECT_EQ(answerAll(), (std::vector<std::string>{dataUrl("one.test", "item.xml")}));
    answerAll();
    // The unfinished downloads of the second server must not hold back this reload.
    EXPECT_EQ(reloads, 1) << "every file matches the first server's list";

    // The item table now is the first server's, which the second does not list.
    logic().selectServerInfo(2);
    // The second server's list was built before item.xml was replaced and still carries the old
    // digest. So three files differ now, where two did at the first check.
    EXPECT_EQ(answerAll(),
              (std::vector<std::string>{dataUrl("two.test", "item.xml"), dataUrl("two.test", "role.xml"),
                                        dataUrl("two.test", "skill.xml")}));
}

}  // namespace
