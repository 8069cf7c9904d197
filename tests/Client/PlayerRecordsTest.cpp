/*
 * Scripts the game server's answers and drives the client through a login or a single refresh,
 * then reports what it sent and which events it raised. An answer must be scripted before its
 * request goes out, and it arrives only when frames are run; reply() and logIn() keep to that
 * order. Both first move to a new host name, which every URL built afterwards uses, so answers
 * scripted for an earlier case cannot be served again.
 */
#include "PlayerRecordsTest.h"

#include "Model/Events/Events.h"

const PlayerRecordsTest::Refresh PlayerRecordsTest::kRole{"getUserData", "velmora.asmx",
                                                          &ClientLogic::updateRole};
const PlayerRecordsTest::Refresh PlayerRecordsTest::kDayly{"getUserDayly", "DaylyTaskService.asmx",
                                                           &ClientLogic::updateDayly};
const PlayerRecordsTest::Refresh PlayerRecordsTest::kScene{"getSceneRecord", "velmora.asmx",
                                                           &ClientLogic::updateSceneRecord};
const PlayerRecordsTest::Refresh PlayerRecordsTest::kTraining{"getCultivateRecord", "velmora.asmx",
                                                              &ClientLogic::updateCultivateRecord};
const PlayerRecordsTest::Refresh PlayerRecordsTest::kEnergy{"getUserEnegy", "velmora.asmx",
                                                            &ClientLogic::getUserEnegy};
// A marker compared by content, never sent as a body: script() turns it into a failed exchange.
const std::string PlayerRecordsTest::kFails = "(the exchange fails)";

PlayerRecordsTest::PlayerRecordsTest() {
    // Only these ids are recorded, so heardIds() says nothing about other events.
    recordLocal({EV_ReceiveRoleData::s_eventId, EV_ReceiveSceneData::s_eventId,
                 EV_ReceiveDaylyData::s_eventId, EV_UserLevelUp::s_eventId, EV_UpdateDiamend::s_eventId});
}

std::string PlayerRecordsTest::url(const std::string& method, const std::string& service) const {
    return "http://" + ClientLogic::s_myDomain + "/" + service + "/" + method;
}

void PlayerRecordsTest::nextHost() {
    // Counts up before use, so the first host starts with g1 and no name repeats within a test.
    ClientLogic::s_myDomain = "g" + std::to_string(++m_hosts) + "." + kGameHost;
}

void PlayerRecordsTest::script(const Refresh& refresh, const std::string& body) {
    std::string to = url(refresh.method, refresh.service);
    if (body == kFails) {
        web().addFailure(to, "refused");
    } else {
        web().addAnswer(to, body);
    }
}

void PlayerRecordsTest::reply(const Refresh& refresh, const std::string& body) {
    // Fills in an id only when there is none, so a refresh after logIn() keeps the user who logged
    // in.
    if (logic().getUserId().empty()) logic().setUserId("10001");
    nextHost();
    script(refresh, body);
    (logic().*refresh.send)();
    frames(1);
}

void PlayerRecordsTest::logIn(const LoginAnswers& answers) {
    nextHost();
    web().addAnswer(url("loginByUid"), answer("loginByUid.xml"));
    web().addAnswer(url("registNotify"), answer("registNotify.xml"));
    script(kRole, answers.role);
    script(kDayly, answers.dayly);
    script(kScene, answers.scene);
    script(kTraining, answers.training);
    logic().loginByUid("90017");
    logic().realLoginByUid();
    // Two frames: the first brings the login answer, which sends the four requests, and the second
    // brings their answers.
    frames(2);
}

namespace {

bool isFor(const engine::ScriptedHttpBackend::Sent& sent, const std::string& method) {
    const std::string tail = "/" + method;
    // The size is checked first, because the subtraction would wrap around for a URL shorter than
    // the tail. The slash in the tail stops a method from matching a longer name that merely ends
    // in it.
    return sent.url.size() >= tail.size() &&
           sent.url.compare(sent.url.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void PlayerRecordsTest::logIn() {
    logIn(LoginAnswers());
}

std::vector<unsigned short> PlayerRecordsTest::heardIds() const {
    std::vector<unsigned short> ids;
    for (const Heard& heard : m_heard) ids.push_back(heard.id);
    return ids;
}

int PlayerRecordsTest::sentCount(const std::string& method) const {
    int count = 0;
    for (const auto& sent : launched.web().sent()) count += isFor(sent, method) ? 1 : 0;
    return count;
}

std::string PlayerRecordsTest::lastBody(const std::string& method) const {
    const auto& sent = launched.web().sent();
    // Walks from the newest request back, so the first match is the last one sent.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        if (isFor(*it, method)) return it->body;
    }
    return "";
}

std::string PlayerRecordsTest::replaced(std::string text, const std::string& part, const std::string& with) {
    size_t at = text.find(part);
    // Fails the test if the canned text no longer holds the part, as the case would otherwise run
    // on unchanged text.
    EXPECT_NE(at, std::string::npos) << "the canned text has no " << part;
    if (at != std::string::npos) text.replace(at, part.size(), with);
    return text;
}
