// The login from launch to the player-data requests through libcurl,
// against one HTTP server on 127.0.0.1 that plays the entry service and the
// game server and decodes every form field it receives.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "Client/ClientSettings.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/LaunchedApp.h"
#include "Client/WebSettings.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "RefusingPort.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kAccessKey = "Lb7+Qe/2w9=Zx&4r";
constexpr const char* kGuid = "1f2e3d4c5b6a79880796a5b4c3d2e1f0";
// Holds the characters that mean something in a form body, '&', '=', '%' and a space, plus one
// two-byte UTF-8 letter. Sent without escaping, it would be split at the '&' and show up as an
// extra uid field.
const std::string kRoleName = "a&uid=x =%\xC3\xA9";
// These files get a digest in the data check answer that differs from the client's own, so they
// are the ones that must be downloaded.
const std::set<std::string> kChanged = {"item.xml", "skill.xml"};

// What the server received: method, path and the decoded fields in order.
struct Received {
    std::string method;
    std::string path;
    // A vector of pairs rather than a map: the comparisons in the tests then also cover the order
    // of the fields and would notice a repeated one.
    Fields fields;
    std::string contentType;
};

// Splits at '&' and '=' before it decodes, so an escaped separator stays inside its value:
// "a=1&b=x%26y" gives {a, 1} and {b, x&y}. An empty body gives no fields, and the true argument
// turns '+' into a space.
Fields decodeForm(const std::string& body) {
    Fields fields;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        // The last pair has no '&' after it. Taking the body's size as its end moves start past
        // the body, which ends the loop.
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        size_t equals = pair.find('=');
        // A pair without '=' becomes a name with an empty value. The check on equals is needed
        // because npos + 1 wraps to 0 and would make the whole pair its own value.
        fields.emplace_back(
            httplib::detail::decode_url(pair.substr(0, equals), true),
            equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), true));
        start = end + 1;
    }
    return fields;
}

// The server answers on its own threads while the test thread runs the client's frames. The two
// meet in m_received and m_answers, which is why both are touched only under m_mutex.
class LoginLoopbackTest : public ::testing::Test {
public:
    LoginLoopbackTest() {
        // One worker and one request per connection: requests are served in
        // the order their connections were opened, which is the order sent.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(1); };
        m_server.set_keep_alive_max_count(1);
        auto record = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before an answer is looked up, so a request that ends in a 404 still counts
            // as received. The player-data requests rely on this: the test registers no answers
            // for them.
            m_received.push_back({request.method, request.path, decodeForm(request.body),
                                  request.get_header_value("Content-Type")});
            auto found = m_answers.find(request.path);
            if (found == m_answers.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second.front(), "text/xml; charset=utf-8");
            // Answers for one path are used up in order, but the last one stays and repeats. With
            // "10001" and "20002" queued, the first request gets 10001 and each later one 20002.
            if (found->second.size() > 1) found->second.erase(found->second.begin());
        };
        m_server.Post(R"(/.*)", record);
        m_server.Get(R"(/.*)", record);
        // The system picks a free port here. host() is only meaningful after this line, so the
        // entry host is set further down.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, hence the separate thread.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        engine::HttpClient::getInstance()->reset();
        WebSettings::setEntryHost(host());
        WebSettings::setAccessKey(kAccessKey);
        ClientSettings::setString(ClientSettings::kBindGuid, kGuid);
        answer("/velmora_entrance/velmora_entrance.asmx/getUpdateUrlNew",
               "<string xmlns=\"http://tempuri.org/\" />");
    }

    // The body runs while all members still exist, so launched.logic() can be asked. stop() has to
    // come before join(), since it is what makes the listening thread return, and a thread
    // destroyed while still joinable would end the process.
    ~LoginLoopbackTest() override {
        engine::HttpClient::getInstance()->reset();
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
        // The callback holds a pointer to this fixture, so it must not stay installed beyond it.
        // This also runs for a test that never called listenForRetries.
        if (launched.logic())
            launched.logic()->uninstallLocalEventHandle(
                EventCallback(this, &LoginLoopbackTest::onLoginFailed));
        Transferring::reset();
        // The hook set by a test captures one of its local variables by reference, and that
        // variable is already gone when the fixture is torn down.
        GameRes::setLoadedHook(nullptr);
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Adds to the path's queue instead of replacing it; calling it twice scripts two successive
    // answers. The lock allows this while the server is running.
    void answer(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path].push_back(body);
    }
    // Returns a copy made under the lock, so a test can walk through it while further requests are
    // being recorded.
    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    // Frames until the condition holds; at most 10 s.
    template <class Condition>
    bool runUntil(Condition condition) {
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. The pause after each frame gives the server's thread real time to answer.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            LaunchedApp::frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool receivedCount(size_t count) { return received().size() >= count; }
    // The requests received from this index on, as "METHOD path".
    std::vector<std::string> pathsFrom(size_t from) {
        std::vector<std::string> paths;
        std::vector<Received> all = received();
        for (size_t i = from; i < all.size(); ++i) paths.push_back(all[i].method + " " + all[i].path);
        return paths;
    }
    // Gives the earliest request for the path, or null if there was none, so wait for the request
    // first. The pointer leads into m_received: read it before more requests are recorded.
    const Received* find(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Received& r : m_received)
            if (r.path == path) return &r;
        return nullptr;
    }
    std::vector<MessageBox2*> boxes() {
        std::vector<MessageBox2*> found;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* box = dynamic_cast<MessageBox2*>(child)) found.push_back(box);
        return found;
    }
    void listenForRetries() {
        launched.logic()->installLocalEventHandle(EventCallback(this, &LoginLoopbackTest::onLoginFailed));
    }
    void onLoginFailed(EV_LoginFailed* event) { m_retries.emplace_back(event->kind, event->text); }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Received> m_received;
    std::map<std::string, std::vector<std::string>> m_answers;
    std::vector<std::pair<int, std::string>> m_retries;
    // Launched before the constructor's body runs, while the tests call onSurfaceCreated
    // themselves. Host, key and version answer are therefore in place by then.
    LaunchedApp launched{960, 640, engine::TargetPlatform::Android, false};
};

TEST_F(LoginLoopbackTest, FromTheVersionCheckToThePlayerDataRequests) {
    GameLauncher::onSurfaceCreated(960, 640);
    ClientLogic& logic = *launched.logic();
    const Fields entryFields = {{"language", "zh"}, {"version", "1.8"}, {"key", kAccessKey}};
    ASSERT_TRUE(runUntil([&] { return logic.getUpdateUrl().empty(); }))
        << "the version check answers up to date";
    // The platform field is spelled differently per request: plantForm here, platform for the
    // server list, plantform for the logins. The comparison is exact, so these spellings are part
    // of what is tested.
    Fields version = {{"plantForm", "vovizovo6"}};
    version.insert(version.end(), entryFields.begin(), entryFields.end());
    EXPECT_EQ(received()[0].fields, version);
    EXPECT_EQ(received()[0].contentType, "application/x-www-form-urlencoded");

    // The server list names this server twice; the highest id is chosen and
    // its data files are checked: two differ.
    int reloads = 0;
    // Counts reloads, not files: two files are downloaded below, yet one reload is expected.
    GameRes::setLoadedHook([&] { ++reloads; });
    std::string list = "<NewDataSet>";
    for (int id : {1, 2})
        list += "<GroupServer><m_serverID>" + std::to_string(id) + "</m_serverID><m_serverName>S" +
                std::to_string(id) + "</m_serverName><m_domain>" + host() + "</m_domain><m_pvpServerIP>" +
                host() + "</m_pvpServerIP><m_rating>0</m_rating></GroupServer>";
    answer("/velmora_entrance/velmora_entrance.asmx/getServerData", list + "</NewDataSet>");
    std::string check = "<ArrayOfDataCheck>";
    // Echoes the client's own digest for each file it knows, except those in kChanged, which get
    // 32 times 'F'. Only these can then count as outdated.
    for (const auto& [file, digest] : GameRes::m_fieMd5Map)
        check += "<dataCheck fileName=\"" + file + "\" value=\"" +
                 (kChanged.count(file) ? std::string(32, 'F') : digest) + "\"/>";
    answer("/velmora.asmx/getDataCheck", check + "</ArrayOfDataCheck>");
    // The ids 9001 and 9002 are looked up after the reload, which shows that the downloaded
    // content was really read in.
    answer("/data/item.xml", "<items><item id=\"9001\" name=\"Loopback Pearl\"/></items>");
    answer("/data/skill.xml", "<skills><skill id=\"9002\" m_name=\"Loopback Wave\"/></skills>");
    // The number of requests so far is the index of the next one, so received()[mark] is the first
    // request of this step.
    size_t mark = received().size();
    logic.getServerData();
    ASSERT_TRUE(runUntil([&] { return GameRes::s_DataCheckState == GameRes::kAllUpToDate; }));
    EXPECT_EQ(logic.getSelectedServerId(), 2);
    EXPECT_EQ(ClientLogic::s_myDomain, host());
    Fields servers = {{"platform", "vovizovo6"}};
    servers.insert(servers.end(), entryFields.begin(), entryFields.end());
    EXPECT_EQ(received()[mark].fields, servers);
    std::vector<std::string> checked = pathsFrom(mark + 1);
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[0], "GET /velmora.asmx/getDataCheck");
    // Compared as a set, because the order of the two downloads does not matter here.
    EXPECT_EQ(std::set<std::string>(checked.begin() + 1, checked.end()),
              (std::set<std::string>{"GET /data/item.xml", "GET /data/skill.xml"}));
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(GameRes::resFindItemData(9001));
    EXPECT_TRUE(GameRes::resFindSkillData(9002));

    // The device login, then the account login with the account it names.
    answer("/velmora_entrance/velmora_entrance.asmx/loginByUidEx", "<string>acc-1</string>");
    // The second answer names another user on purpose: if the repeated login further down were
    // taken over, the user id would change to 20002.
    answer("/velmora.asmx/loginByUid", "<string>10001</string>");
    answer("/velmora.asmx/loginByUid", "<string>20002</string>");
    logic.loginByUidEx();
    ASSERT_TRUE(runUntil([&] { return logic.getAccountId() == "acc-1"; }));
    EXPECT_EQ(find("/velmora_entrance/velmora_entrance.asmx/loginByUidEx")->fields,
              (Fields{{"uid", kGuid}, {"plantform", "vovizovo6"}, {"langurage", "zh"}}));
    mark = received().size();
    logic.realLoginByUid();
    // Six requests are the login and the five that follow it. The id alone is not enough to wait
    // for, as those five may still be on their way when it is set.
    ASSERT_TRUE(runUntil([&] { return !logic.getUserId().empty() && receivedCount(mark + 6); }));
    EXPECT_EQ(logic.getUserId(), "10001");
    EXPECT_EQ(pathsFrom(mark),
              (std::vector<std::string>{
                  "POST /velmora.asmx/loginByUid", "POST /velmora.asmx/registNotify",
                  "POST /velmora.asmx/getUserData", "POST /DaylyTaskService.asmx/getUserDayly",
                  "POST /velmora.asmx/getSceneRecord", "POST /velmora.asmx/getCultivateRecord"}));
    std::vector<Received> all = received();
    EXPECT_EQ(all[mark].fields, (Fields{{"uid", "acc-1"}, {"plantform", "vovizovo6"}, {"langurage", "zh"}}));
    EXPECT_EQ(all[mark + 1].fields, (Fields{{"uid", "10001"}, {"deviceToken", ""}, {"dpnId", ""}}));
    // The remaining four carry the user id from the login's answer, not the account name the login
    // itself was sent with.
    for (size_t i = mark + 2; i < mark + 6; ++i)
        EXPECT_EQ(all[i].fields, (Fields{{"uid", "10001"}})) << all[i].path;

    // A second login answer changes nothing and sends nothing.
    logic.loginByUid("acc-1");
    mark = received().size();
    logic.realLoginByUid();
    // Waiting for a user id would return at once here, since the first login already set it; the
    // closing overlay is what marks the answer.
    ASSERT_TRUE(runUntil([&] { return !Transferring::getTransferring(); }))
        << "the answer closes its overlay";
    EXPECT_EQ(logic.getUserId(), "10001");
    // One more request is the login itself, so none of its five followers was sent again.
    EXPECT_EQ(received().size(), mark + 1);

    // A role name a player typed arrives unchanged.
    mark = received().size();
    logic.createRole(kRoleName, 2);
    ASSERT_TRUE(runUntil([&] { return receivedCount(mark + 1); }));
    EXPECT_EQ(received()[mark].fields, (Fields{{"uid", "10001"}, {"name", kRoleName}, {"_class", "2"}}));
}

TEST_F(LoginLoopbackTest, ARefusedLoginShowsTheFailureBoxWhoseOkRetriesOnce) {
    GameLauncher::onSurfaceCreated(960, 640);
    ClientLogic& logic = *launched.logic();
    ASSERT_TRUE(runUntil([&] { return logic.getUpdateUrl().empty(); }));
    listenForRetries();
    // Only the game server's address is changed, after the version check has succeeded. The login
    // then fails at the connection, not through an answer.
    ClientLogic::s_myDomain = "127.0.0.1:" + std::to_string(refusingPort());
    logic.loginByUid("acc-1");
    logic.realLoginByUid();
    ASSERT_TRUE(runUntil([&] { return !boxes().empty(); }));
    EXPECT_FALSE(Transferring::getTransferring());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getMessageLabel()->getString(),
              GameRes::resGetUIMessage("TransferringError1", true));
    boxes()[0]->onMessageOk();
    LaunchedApp::frames(1);
    // Exactly one retry event, carrying the account that loginByUid was given.
    EXPECT_EQ(m_retries, (std::vector<std::pair<int, std::string>>{{1, "acc-1"}}));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(logic.getUserId(), "");
}

}  // namespace
