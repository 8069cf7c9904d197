// Every request of the entry service, the logins and the data-file check,
// each answered with its canned answers and their malformed variants
// through the scripted back end: what is sent, and what the answer leaves.
#include <climits>
#include <fstream>
#include <sstream>

#include "Client/ClientSettings.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ServerInfo.h"
#include "Client/WebSettings.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "WebClientTest.h"
#include "platform/audio/Audio.h"
#include "platform/base/Clock.h"

namespace {

// The key contains characters that have a meaning in form bodies, so sending it shows whether the
// client escapes them.
constexpr const char* kAccessKey = "Kp9+Zx/w8q=R&t2e";
// The escaped form is written out rather than computed, so the comparison does not lean on the
// client's own encoder.
constexpr const char* kAccessKeyForm = "Kp9%2BZx%2Fw8q%3DR%26t2e";
constexpr const char* kGuid = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
constexpr long kMay6At070809 = 1399360089;  // the canned server time

// One case of the parameterised test. The test body runs prepare, scripts the answer, calls send,
// compares the request, lets one frame pass and then checks lines, overlay and boxes before
// calling after. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct Row {
    const char* name;
    // The state the request meets.
    std::function<void(WebClientTest&)> prepare;
    // Must send exactly one request by itself; further ones may follow only once the answer has
    // been handled.
    std::function<void(ClientLogic&)> send;
    std::string url;
    bool post;
    std::string body;
    // The canned answer; null: the exchange fails.
    const char* answer;
    // The records the answer leaves.
    std::function<void(WebClientTest&)> after;
    // Log lines expected in this order. A row may name just the ones it cares about, as the failed
    // device login does by leaving out the response code.
    std::vector<std::string> lines;
    // Whether the transfer overlay is still open after the answer. Among these rows that is so
    // where player data is requested next.
    bool overlayAfter;
    // The boxes open afterwards: each one's text is the UI messages of its
    // keys one after another (a text that is no key stands for itself).
    std::vector<std::vector<std::string>> boxes;
};

void nothing(WebClientTest&) {}

// Callers pass an index to skip requests they don't care about. An index at or past the end gives
// an empty list.
std::vector<std::string> sentUrls(WebClientTest& t, size_t from) {
    std::vector<std::string> urls;
    for (size_t i = from; i < t.web().sent().size(); ++i) urls.push_back(t.web().sent()[i].url);
    return urls;
}

// OK on the only box raises the login's retry event once.
void retriesLogin(WebClientTest& t, int kind, const std::string& text) {
    // Recording has to start before OK is pressed, or the event would be missed. Its kind tells
    // which login to repeat: 1 for the account id, 2 for the sid, 3 for the device.
    t.recordLocal({EV_LoginFailed::s_eventId});
    ASSERT_EQ(t.boxes().size(), 1u);
    t.boxes()[0]->onMessageOk();
    t.frames(1);
    EXPECT_EQ(t.m_heard, (std::vector<WebClientTest::Heard>{{EV_LoginFailed::s_eventId, kind, text}}));
}

void loggedIn(WebClientTest& t, const std::string& uid) {
    EXPECT_EQ(t.logic().getUserId(), uid);
    // Sent by the answer, after the login request itself.
    EXPECT_EQ(sentUrls(t, t.web().sent().size() - 5),
              (std::vector<std::string>{
                  WebClientTest::gameUrl("registNotify"), WebClientTest::gameUrl("getUserData"),
                  WebClientTest::gameUrl("getUserDayly", "DaylyTaskService.asmx"),
                  WebClientTest::gameUrl("getSceneRecord"), WebClientTest::gameUrl("getCultivateRecord")}));
    ASSERT_TRUE(Transferring::getTransferring());
    // The loading ticket must be that of the overlay now open, which ties the player data requests
    // to this overlay.
    EXPECT_EQ(t.logic().getLoadingTicket(), Transferring::getTransferring()->getTicket());
    const auto& effects = engine::Audio::getInstance()->getPlayedEffects();
    // rfind with position 0 is a prefix test, so the rest of the file name may vary, but exactly
    // one such sound must have been played.
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                            [](const std::string& e) { return e.rfind("soundeff/system_01_", 0) == 0; }),
              1);
}

void allFilesCurrentBut(const std::string& file, int state) {
    // Every file is marked current first and the given one is changed last; the other way round
    // the loop would overwrite it. With a single file outstanding, its arrival alone can complete
    // the whole check.
    for (const std::string& name : GameRes::dataFileNames())
        GameRes::m_fileCheckState[name] = GameRes::kUpToDate;
    GameRes::m_fileCheckState[file] = state;
}

std::string cachedFile(const std::string& name) {
    // A file that does not exist reads as an empty string, so a search in the result simply finds
    // nothing.
    std::ifstream in(GameRes::cachePath(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The platform field is spelt in three ways across these bodies. They are compared as whole
// strings, so spelling and field order are part of what is checked.
const std::string kVersionBody =
    std::string("plantForm=vovizovo6&language=zh&version=1.8&key=") + kAccessKeyForm;
const std::string kServerListBody =
    std::string("platform=vovizovo6&language=zh&version=1.8&key=") + kAccessKeyForm;
const std::string kDeviceLoginBody = std::string("uid=") + kGuid + "&plantform=vovizovo6&langurage=zh";
const std::string kAccountLoginBody = "uid=90017&plantform=vovizovo6&langurage=zh";
// The slash of the sid S/42 must travel as %2F.
const std::string kSidLoginBody = "sid=S%2F42&plantform=vovizovo6&langurage=zh";
// The name typed is a&uid=x =% followed by an e with an acute accent. Escaping turns & into %26, =
// into %3D, the space into + and the two UTF-8 bytes of the accented letter into %C3%A9, so the
// name can't add a second uid field.
const std::string kCreateRoleBody = "uid=10001&name=a%26uid%3Dx+%3D%25%C3%A9&_class=3";

void withBoundAccount(WebClientTest&) {
    // The stored value differs from the one in the canned answer, so a row can tell an overwrite
    // from a value that was kept.
    ClientSettings::setString(ClientSettings::kBindSid, "OLD-1");
}
void withGuid(WebClientTest&) {
    ClientSettings::setString(ClientSettings::kBindGuid, kGuid);
}
void withAccount(WebClientTest& t) {
    // This just leaves the id for realLoginByUid() to send: notLoggedIn() counts two requests in
    // all, so none goes out here.
    t.logic().loginByUid("90017");
}
void withSid(WebClientTest& t) {
    // Works like withAccount(): the sid waits here until realLoginBySid() sends it.
    t.logic().loginBySid("S/42");
}
void onRoleClassScreen(WebClientTest& t) {
    // createRole() sends this id as its uid. The screen matters as well, because the answer is
    // ignored when the role class screen is not showing.
    t.logic().setUserId("10001");
    t.showRoleClassScreen();
}
void atServerTime(WebClientTest& t) {
    // The local clock runs 100 seconds ahead of the canned server time, so a good answer must give
    // an offset of 100. The 42 set below is a marker that survives when the answer can't be used.
    engine::Clock::set(kMay6At070809 + 100);
    t.logic().setServerTimeOffset(42);
}
void skillDownloading(WebClientTest&) {
    allFilesCurrentBut("skill.xml", GameRes::kDownloading);
}

void updateUrlIs(WebClientTest& t, const std::string& url) {
    EXPECT_EQ(t.logic().getUpdateUrl(), url);
}
void noServers(WebClientTest& t) {
    EXPECT_TRUE(t.logic().getServerList().empty());
    // The domain must still be the one the test started with, since no server was selected.
    EXPECT_EQ(ClientLogic::s_myDomain, WebClientTest::kGameHost);
    // A selected server would trigger a data check, which would then be the last request instead
    // of the list itself.
    EXPECT_EQ(t.web().sent().back().url, WebClientTest::entryUrl("getServerData")) << "no data check";
}
void boundAccountKept(WebClientTest& t) {
    // Neither place takes anything from an unreadable answer: the value in memory stays empty and
    // the stored one stays as it was.
    EXPECT_EQ(t.logic().getBoundAccount(), "");
    EXPECT_EQ(ClientSettings::getString(ClientSettings::kBindSid), "OLD-1");
}
void notLoggedIn(WebClientTest& t) {
    EXPECT_EQ(t.logic().getUserId(), "");
    EXPECT_EQ(t.web().sent().size(), 2u) << "the launch's version check and the login only";
}
void offsetKept(WebClientTest& t) {
    EXPECT_EQ(t.logic().getServerTimeOffset(), 42);
}
void roleRefused(WebClientTest& t) {
    // The two are the launch's version check and createRole itself; a third would be the start of
    // loading player data.
    EXPECT_EQ(t.web().sent().size(), 2u) << "no player data requested";
}
void skillNotSaved(WebClientTest&) {
    // The state is expected to stay at downloading, not to fall back or count as current.
    EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], GameRes::kDownloading);
    // This text and skill 901 are what the canned skill file brings, so finding either would mean
    // that the bad answer got through.
    EXPECT_EQ(cachedFile("skill.xml").find("Tidal Surge"), std::string::npos);
    EXPECT_FALSE(GameRes::resFindSkillData(901));
}
void dataCheckNotRead(WebClientTest&) {
    // A readable list moves the state to kCompared or kAllUpToDate; zero shows that no comparison
    // took place.
    EXPECT_EQ(GameRes::s_DataCheckState, 0);
}

const std::string kResponse200 = "response code: 200";
const std::string kNotXml = "answer is not XML";

// Builds the table of cases. Each request is paired with a good answer and with variants such as a
// bare root element, an empty body, an HTML page or a failed exchange, because the client treats
// these differently: a bare root parses but lacks the values, while HTML and empty bodies are
// mostly logged as not being XML.
std::vector<Row> rows() {
    using T = WebClientTest;
    // The version check, the server list, the bound account and the device login go to the entry
    // service; the requests below them go to the game host.
    const std::string version = T::entryUrl("getUpdateUrlNew");
    const std::string servers = T::entryUrl("getServerData");
    const std::string sid = T::entryUrl("getSid");
    const std::string device = T::entryUrl("loginByUidEx");
    const std::string account = T::gameUrl("loginByUid");
    const std::string bySid = T::gameUrl("loginBySid");
    const std::string notify = T::gameUrl("registNotify");
    const std::string time = T::gameUrl("getServerTime");
    const std::string zone = T::gameUrl("getTimeZone");
    const std::string role = T::gameUrl("createRole");
    const std::string check = T::gameUrl("getDataCheck");
    // Data files are fetched by path and not through a service method. The test body recognises
    // downloads by the /data/ part.
    const std::string skill = std::string("http://") + T::kGameHost + "/data/skill.xml";
    auto sendVersion = [](ClientLogic& l) { l.getVisionCheck(); };
    auto sendServers = [](ClientLogic& l) { l.getServerData(); };
    auto sendSid = [](ClientLogic& l) { l.getBindSid("DEV+1"); };
    auto sendDevice = [](ClientLogic& l) { l.loginByUidEx(); };
    auto sendAccount = [](ClientLogic& l) { l.realLoginByUid(); };
    auto sendBySid = [](ClientLogic& l) { l.realLoginBySid(); };
    auto sendNotify = [](ClientLogic& l) {
        // The user id is set here and not in prepare, because the registration body carries it.
        l.setUserId("10001");
        l.registerNotify();
    };
    auto sendTime = [](ClientLogic& l) { l.getServerTime(); };
    auto sendZone = [](ClientLogic& l) { l.getTimeZone(); };
    auto sendRole = [](ClientLogic& l) { l.createRole("a&uid=x =%\xC3\xA9", 3); };
    auto sendCheck = [](ClientLogic& l) { l.dataCheck(); };
    auto sendSkill = [](ClientLogic& l) { l.downLoadDataFile("skill.xml"); };
    // The box shown when an exchange or a login goes wrong: one box whose text is one message.
    const std::vector<std::vector<std::string>> transferBox{{"TransferringError1"}};
    // Three parts make up one text. The last is no message key, so the lookup falls back to it and
    // the stored account appears literally.
    const std::vector<std::string> updateBox{"needUpdate", "noticeRecallCode", "OLD-1"};

    return {
        {"VersionCheckWithAnAddressShowsTheUpdateBox",
         withBoundAccount,
         sendVersion,
         version,
         true,
         kVersionBody,
         "getUpdateUrlNew.xml",
         [](T& t) {
             updateUrlIs(t, "https://update.velmora.test/velmora-1.9.apk");
             ASSERT_EQ(t.boxes().size(), 1u);
             // The box has to carry the address from the answer, not just store it in the client
             // logic.
             EXPECT_EQ(t.boxes()[0]->getLink(), "https://update.velmora.test/velmora-1.9.apk");
         },
         {kResponse200},
         false,
         {updateBox}},
        {"VersionCheckUpToDate",
         nothing,
         sendVersion,
         version,
         true,
         kVersionBody,
         "root-only.xml",
         [](T& t) { updateUrlIs(t, ""); },
         {kResponse200},
         false,
         {}},
        {"VersionCheckEmptyCountsAsUpToDate",
         nothing,
         sendVersion,
         version,
         true,
         kVersionBody,
         "empty.txt",
         [](T& t) { updateUrlIs(t, ""); },
         {kResponse200},
         false,
         {}},
        {"VersionCheckHtmlCountsAsUpToDate",
         nothing,
         sendVersion,
         version,
         true,
         kVersionBody,
         "html.txt",
         [](T& t) { updateUrlIs(t, ""); },
         {kResponse200},
         false,
         {}},
        {"VersionCheckFailedKeepsWaiting",
         [](T& t) { t.logic().setUpdateUrl("wait"); },
         sendVersion,
         version,
         true,
         kVersionBody,
         nullptr,
         [](T& t) { updateUrlIs(t, "wait"); },
         {"response code: 0", "response failed", "error buffer: refused"},
         false,
         {}},

        {"ServerListSelectsTheHighestId",
         nothing,
         sendServers,
         servers,
         true,
         kServerListBody,
         "getServerData.xml",
         [](T& t) {
             ASSERT_EQ(t.logic().getServerList().size(), 2u);
             // The first entry has id 3 and checks the reading of the fields; the second, with id
             // 7, is the one selected.
             const ServerInfo& first = *t.logic().getServerList()[0];
             EXPECT_EQ(first.m_serverID, 3);
             EXPECT_EQ(first.m_serverName, "Eastwind");
             EXPECT_EQ(first.m_voteUrl, "https://store.velmora.test/review");
             EXPECT_EQ(first.m_costomUrl, "https://help.velmora.test/");
             EXPECT_EQ(first.m_sysMsg, "Maintenance at 04:00");
             EXPECT_EQ(first.MyCardGPMix, 1);
             EXPECT_EQ(t.logic().getSelectedServerId(), 7);
             // Selecting a server copies its domain, relay and code into static members, so later
             // requests go to the new host. The data check below is already sent there.
             EXPECT_EQ(ClientLogic::s_myDomain, "s7.velmora.test:8080");
             EXPECT_EQ(ClientLogic::s_myPVPServer, "relay7.velmora.test");
             EXPECT_EQ(ClientLogic::s_HeXieCode, 3);
             EXPECT_EQ(t.web().sent().back().url, "http://s7.velmora.test:8080/velmora.asmx/getDataCheck");
             EXPECT_FALSE(t.web().sent().back().post);
         },
         {kResponse200},
         false,
         {}},
        {"ServerListWithMissingElements",
         nothing,
         sendServers,
         servers,
         true,
         kServerListBody,
         "getServerData-missing.xml",
         [](T& t) {
             ASSERT_EQ(t.logic().getServerList().size(), 1u);
             const ServerInfo& only = *t.logic().getServerList()[0];
             EXPECT_EQ(only.m_serverID, 5);
             EXPECT_EQ(only.m_serverName, "");
             EXPECT_EQ(only.m_domain, "");
             // A missing rating becomes the largest int, whereas other missing numbers, such as
             // the one below, become 0.
             EXPECT_EQ(only.m_rating, INT_MAX);
             EXPECT_EQ(only.MyCardGPMix, 0);
             EXPECT_EQ(t.logic().getSelectedServerId(), 5);
             // This differs from an unreadable list, which keeps the old domain: here a server is
             // selected, so its empty domain replaces the previous one.
             EXPECT_EQ(ClientLogic::s_myDomain, "");
         },
         {kResponse200},
         false,
         {}},
        {"ServerListRootOnlyChangesNothing",
         nothing,
         sendServers,
         servers,
         true,
         kServerListBody,
         "root-only.xml",
         noServers,
         {kResponse200},
         false,
         {}},
        {"ServerListEmptyChangesNothing",
         nothing,
         sendServers,
         servers,
         true,
         kServerListBody,
         "empty.txt",
         noServers,
         {kResponse200, kNotXml},
         false,
         {}},
        {"ServerListHtmlChangesNothing",
         nothing,
         sendServers,
         servers,
         true,
         kServerListBody,
         "html.txt",
         noServers,
         {kResponse200, kNotXml},
         false,
         {}},

        {"BoundAccountIsStored",
         withBoundAccount,
         sendSid,
         sid,
         true,
         "udid=DEV%2B1",
         "getSid.xml",
         [](T& t) {
             EXPECT_EQ(t.logic().getBoundAccount(), "ACC-77812");
             // The new account must reach the settings as well as memory, replacing the older
             // stored value.
             EXPECT_EQ(ClientSettings::getString(ClientSettings::kBindSid), "ACC-77812");
         },
         {kResponse200},
         false,
         {}},
        {"BoundAccountRootOnlyStoresEmpty",
         withBoundAccount,
         sendSid,
         sid,
         true,
         "udid=DEV%2B1",
         "root-only.xml",
         [](T&) { EXPECT_EQ(ClientSettings::getString(ClientSettings::kBindSid), ""); },
         {kResponse200},
         false,
         {}},
        {"BoundAccountHtmlKeepsTheStoredOne",
         withBoundAccount,
         sendSid,
         sid,
         true,
         "udid=DEV%2B1",
         "html.txt",
         boundAccountKept,
         {kResponse200, kNotXml},
         false,
         {}},
        {"BoundAccountEmptyKeepsTheStoredOne",
         withBoundAccount,
         sendSid,
         sid,
         true,
         "udid=DEV%2B1",
         "empty.txt",
         boundAccountKept,
         {kResponse200, kNotXml},
         false,
         {}},

        {"DeviceLoginSetsTheAccountId",
         withGuid,
         sendDevice,
         device,
         true,
         kDeviceLoginBody,
         "loginByUidEx.xml",
         [](T& t) { EXPECT_EQ(t.logic().getAccountId(), "90017"); },
         {kResponse200},
         false,
         {}},
        {"DeviceLoginRootOnlyIsAFailedLogin",
         withGuid,
         sendDevice,
         device,
         true,
         kDeviceLoginBody,
         "root-only.xml",
         [](T& t) { retriesLogin(t, 3, kGuid); },
         {kResponse200},
         false,
         transferBox},
        {"DeviceLoginHtmlIsAFailedLogin",
         withGuid,
         sendDevice,
         device,
         true,
         kDeviceLoginBody,
         "html.txt",
         [](T& t) { EXPECT_EQ(t.logic().getAccountId(), ""); },
         {kResponse200, kNotXml},
         false,
         transferBox},
        {"DeviceLoginFailedOffersItsRetry",
         withGuid,
         sendDevice,
         device,
         true,
         kDeviceLoginBody,
         nullptr,
         [](T& t) { retriesLogin(t, 3, kGuid); },
         {"response failed", "error buffer: refused"},
         false,
         transferBox},

        {"AccountLoginLogsIn",
         withAccount,
         sendAccount,
         account,
         true,
         kAccountLoginBody,
         "loginByUid.xml",
         [](T& t) {
             // The check starts from the last five requests, so it has to run before anything else
             // is sent.
             loggedIn(t, "10001");
             EXPECT_EQ(t.logic().getAccountId(), "") << "the id is used once";
         },
         {kResponse200},
         true,
         {}},
        {"AccountLoginRootOnlyIsAFailedLogin",
         withAccount,
         sendAccount,
         account,
         true,
         kAccountLoginBody,
         "root-only.xml",
         [](T& t) {
             // The request count is checked first, while the box is still open; pressing OK in
             // retriesLogin() raises the retry event and could lead to more traffic.
             notLoggedIn(t);
             retriesLogin(t, 1, "90017");
         },
         {kResponse200},
         false,
         transferBox},
        {"AccountLoginEmptyIsAFailedLogin",
         withAccount,
         sendAccount,
         account,
         true,
         kAccountLoginBody,
         "empty.txt",
         notLoggedIn,
         {kResponse200, kNotXml},
         false,
         transferBox},
        {"AccountLoginFailedOffersItsRetry",
         withAccount,
         sendAccount,
         account,
         true,
         kAccountLoginBody,
         nullptr,
         [](T& t) {
             notLoggedIn(t);
             retriesLogin(t, 1, "90017");
         },
         {"response failed"},
         false,
         transferBox},
        {"SidLoginLogsIn",
         withSid,
         sendBySid,
         bySid,
         true,
         kSidLoginBody,
         "loginBySid.xml",
         [](T& t) {
             loggedIn(t, "10002");
             // Like the account id, the sid is used up by a successful login.
             EXPECT_EQ(t.logic().getSid(), "");
         },
         {kResponse200},
         true,
         {}},
        {"SidLoginHtmlIsAFailedLogin",
         withSid,
         sendBySid,
         bySid,
         true,
         kSidLoginBody,
         "html.txt",
         [](T& t) {
             notLoggedIn(t);
             // The retry event carries the sid that was sent, although the login failed, so a
             // second attempt can repeat it.
             retriesLogin(t, 2, "S/42");
         },
         {kResponse200, kNotXml},
         false,
         transferBox},

        {"RegistNotifyIsOnlyLogged",
         nothing,
         sendNotify,
         notify,
         true,
         "uid=10001&deviceToken=&dpnId=",
         "registNotify.xml",
         nothing,
         {kResponse200},
         false,
         {}},
        {"RegistNotifyHtmlIsOnlyLogged",
         nothing,
         sendNotify,
         notify,
         true,
         "uid=10001&deviceToken=&dpnId=",
         "html.txt",
         [](T& t) { EXPECT_FALSE(t.linesInOrder({kNotXml})) << "the answer is not read"; },
         {kResponse200},
         false,
         {}},

        {"ServerTimeSetsTheOffset",
         atServerTime,
         sendTime,
         time,
         true,
         "",
         "getServerTime.xml",
         [](T& t) { EXPECT_EQ(t.logic().getServerTimeOffset(), 100); },
         {kResponse200},
         false,
         {}},
        {"ServerTimeNotADateKeepsTheOffset",
         atServerTime,
         sendTime,
         time,
         true,
         "",
         "getServerTime-garbled.xml",
         offsetKept,
         {kResponse200, "strDateStr[soon] err \n"},
         false,
         {}},
        {"ServerTimeRootOnlyKeepsTheOffset",
         atServerTime,
         sendTime,
         time,
         true,
         "",
         "root-only.xml",
         offsetKept,
         {kResponse200},
         false,
         {}},
        {"ServerTimeHtmlKeepsTheOffset",
         atServerTime,
         sendTime,
         time,
         true,
         "",
         "html.txt",
         offsetKept,
         {kResponse200, kNotXml},
         false,
         {}},

        {"TimeZoneIsStored",
         nothing,
         sendZone,
         zone,
         false,
         "",
         "getTimeZone.xml",
         [](T& t) { EXPECT_EQ(t.logic().getTimeZoneValue(), 8); },
         {kResponse200},
         false,
         {}},
        {"TimeZoneEmptyKeepsIt",
         nothing,
         sendZone,
         zone,
         false,
         "",
         "empty.txt",
         [](T& t) { EXPECT_EQ(t.logic().getTimeZoneValue(), 0); },
         {kResponse200, kNotXml},
         false,
         {}},

        {"RoleCreatedAsksForThePlayerDataUnderItsOverlay",
         onRoleClassScreen,
         sendRole,
         role,
         true,
         kCreateRoleBody,
         "createRole.xml",
         [](T& t) {
             // Index 2 skips the launch's version check and createRole. Four requests follow,
             // without the notification registration that a login sends first.
             EXPECT_EQ(sentUrls(t, 2),
                       (std::vector<std::string>{
                           T::gameUrl("getUserData"), T::gameUrl("getUserDayly", "DaylyTaskService.asmx"),
                           T::gameUrl("getSceneRecord"), T::gameUrl("getCultivateRecord")}));
             ASSERT_TRUE(Transferring::getTransferring());
             // The overlay now open must be the one whose ticket the loading waits on, not a
             // leftover from the create request.
             EXPECT_EQ(t.logic().getLoadingTicket(), Transferring::getTransferring()->getTicket());
         },
         {kResponse200},
         true,
         {}},
        {"RoleNameTaken",
         onRoleClassScreen,
         sendRole,
         role,
         true,
         kCreateRoleBody,
         "createRole-name-taken.xml",
         roleRefused,
         {kResponse200},
         false,
         {{"CreateRoleError2"}}},
        {"RoleNameInvalid",
         onRoleClassScreen,
         sendRole,
         role,
         true,
         kCreateRoleBody,
         "createRole-invalid-name.xml",
         roleRefused,
         {kResponse200},
         false,
         {{"InvalidInputName"}}},
        {"RoleCodeNotNamedShowsTheInternalError",
         onRoleClassScreen,
         sendRole,
         role,
         true,
         kCreateRoleBody,
         "createRole-internal-error.xml",
         roleRefused,
         {kResponse200},
         false,
         {{"TaskDoneError-1"}}},
        {"RoleHtmlClosesItsOverlay",
         onRoleClassScreen,
         sendRole,
         role,
         true,
         kCreateRoleBody,
         "html.txt",
         roleRefused,
         {kResponse200, kNotXml},
         false,
         {}},
        {"RoleFailedOffersNoRetry",
         onRoleClassScreen,
         sendRole,
         role,
         true,
         kCreateRoleBody,
         nullptr,
         [](T& t) {
             // Listening starts before OK is pressed, so an empty list really means that no retry
             // was raised. A failed role creation shows the same box as a failed login but must
             // not restart the login.
             t.recordLocal({EV_LoginFailed::s_eventId});
             ASSERT_EQ(t.boxes().size(), 1u);
             t.boxes()[0]->onMessageOk();
             EXPECT_TRUE(t.m_heard.empty());
         },
         {"response failed"},
         false,
         transferBox},
        {"RoleAnswerAwayFromTheRoleClassScreenIsIgnored",
         [](T& t) { t.logic().setUserId("10001"); },
         sendRole,
         role,
         true,
         kCreateRoleBody,
         "createRole.xml",
         roleRefused,
         {kResponse200},
         false,
         {}},

        {"DataCheckDownloadsWhatDiffers",
         nothing,
         sendCheck,
         check,
         false,
         "",
         "getDataCheck.xml",
         [](T& t) {
             // Just the differing files are fetched, one request each and in this order. The
             // unknown name in the list gets a log line and no request.
             EXPECT_EQ(sentUrls(t, 2),
                       (std::vector<std::string>{std::string("http://") + T::kGameHost + "/data/item.xml",
                                                 std::string("http://") + T::kGameHost + "/data/skill.xml"}));
             EXPECT_EQ(GameRes::m_fileCheckState["item.xml"], GameRes::kDownloading);
             EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], GameRes::kDownloading);
             // The list has been compared, but two downloads are still open, so the state is not
             // yet kAllUpToDate.
             EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kCompared);
         },
         {kResponse200, "GameRes: ignoring unknown data file \"../UserDefault.xml\" in the server's list"},
         false,
         {}},
        {"DataCheckWithMissingAttributes",
         nothing,
         sendCheck,
         check,
         false,
         "",
         "getDataCheck-missing.xml",
         [](T& t) {
             // Entries with missing attributes must not stop the reading of the list: the one file
             // that needs it is still requested.
             EXPECT_EQ(sentUrls(t, 2),
                       (std::vector<std::string>{std::string("http://") + T::kGameHost + "/data/skill.xml"}));
         },
         {kResponse200},
         false,
         {}},
        {"DataCheckRootOnlyFindsEverythingCurrent",
         nothing,
         sendCheck,
         check,
         false,
         "",
         "root-only.xml",
         [](T& t) {
             // No download follows, as a list without entries has nothing that differs; the state
             // goes straight to kAllUpToDate.
             EXPECT_EQ(t.web().sent().size(), 2u);
             EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kAllUpToDate);
         },
         {kResponse200},
         false,
         {}},
        {"DataCheckHtmlChangesNothing",
         nothing,
         sendCheck,
         check,
         false,
         "",
         "html.txt",
         [](T& t) {
             dataCheckNotRead(t);
             // The launch's version check and the data check itself are the whole traffic, so an
             // unreadable list starts no download.
             EXPECT_EQ(t.web().sent().size(), 2u);
         },
         {kResponse200, kNotXml},
         false,
         {}},

        {"DataFileIsSavedAndTheTablesReloaded",
         skillDownloading,
         sendSkill,
         skill,
         false,
         "",
         "skill.xml",
         [](T&) {
             EXPECT_EQ(GameRes::m_fileCheckState["skill.xml"], GameRes::kUpToDate);
             EXPECT_NE(cachedFile("skill.xml").find("Tidal Surge"), std::string::npos);
             // The lookup goes through the loaded tables, so finding the skill proves the reload
             // and not just the write to disk.
             EXPECT_TRUE(GameRes::resFindSkillData(901));
             // All other files were marked current in prepare, so this one download finishes the
             // whole check.
             EXPECT_EQ(GameRes::s_DataCheckState, GameRes::kAllUpToDate);
         },
         {"skill.xml completed", kResponse200},
         false,
         {}},
        {"DataFileHtmlIsNotSaved",
         skillDownloading,
         sendSkill,
         skill,
         false,
         "",
         "html.txt",
         [](T& t) { skillNotSaved(t); },
         {"skill.xml completed", kResponse200, kNotXml,
          "data file skill.xml is not XML; the cached copy stays"},
         false,
         {}},
        {"DataFileEmptyIsNotSaved",
         skillDownloading,
         sendSkill,
         skill,
         false,
         "",
         "empty.txt",
         [](T& t) { skillNotSaved(t); },
         {"data file skill.xml is not XML; the cached copy stays"},
         false,
         {}},
        {"DataFileFailedStaysDownloading",
         skillDownloading,
         sendSkill,
         skill,
         false,
         "",
         nullptr,
         [](T& t) { skillNotSaved(t); },
         {"skill.xml completed", "response code: 0", "response failed", "error buffer: refused"},
         false,
         {}},
    };
}

class AccountRequestsTest : public WebClientTest, public ::testing::WithParamInterface<Row> {};

TEST_P(AccountRequestsTest, SendsAndReadsTheAnswer) {
    const Row& row = GetParam();
    // The key is part of the version and server list bodies, so it must be set before the request
    // is built.
    WebSettings::setAccessKey(kAccessKey);
    row.prepare(*this);
    // The reply is scripted before the request goes out. A null answer name means that the
    // exchange itself fails, with "refused" as its error text.
    if (row.answer) {
        web().addAnswer(row.url, answer(row.answer));
    } else {
        web().addFailure(row.url, "refused");
    }
    // Both counts are taken after prepare, so requests and log lines from the setup are not
    // charged to the request under test.
    size_t before = web().sent().size();
    size_t linesBefore = lines().size();
    row.send(logic());
    ASSERT_EQ(web().sent().size(), before + 1);
    // This reference points into the list of sent requests. It is used only before the frame
    // below, as the answer may send more requests and so move the elements.
    const auto& sent = web().sent()[before];
    EXPECT_EQ(sent.url, row.url);
    EXPECT_EQ(sent.post, row.post);
    EXPECT_EQ(sent.body, row.body);
    // The answer is handled during this frame; everything checked above concerns the request
    // alone.
    frames(1);

    std::vector<std::string> answerLines(lines().begin() + linesBefore, lines().end());
    EXPECT_TRUE(linesInOrder(row.lines, linesBefore));
    bool tagged = row.url.find("/data/") != std::string::npos;
    // The suffix " completed" is 10 characters long, and the size test asks for at least one more
    // in front of it, so a line needs a file name to count.
    bool completed = std::any_of(answerLines.begin(), answerLines.end(), [](const std::string& line) {
        return line.size() > 10 && line.compare(line.size() - 10, 10, " completed") == 0;
    });
    EXPECT_EQ(completed, tagged) << "only downloads log \"%s completed\"";
    // Overlay and boxes are checked before row.after, because several of those callbacks press OK
    // and change what is open.
    EXPECT_EQ(overlayOpen(), row.overlayAfter);
    std::vector<std::string> boxes;
    for (const auto& keys : row.boxes) {
        std::string text;
        // The true asks for the key itself when no message exists, which lets a row put literal
        // text among its keys.
        for (const std::string& key : keys) text += GameRes::resGetUIMessage(key, true);
        boxes.push_back(text);
    }
    EXPECT_EQ(boxTexts(), boxes);
    // Runs last, since it may press buttons, let further frames pass or look at later requests.
    row.after(*this);
}

INSTANTIATE_TEST_SUITE_P(Answers, AccountRequestsTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Uses the row's name instead of a running index, so a failing case
                             // can be found in the table by its name.
                             return std::string(info.param.name);
                         });

}  // namespace
