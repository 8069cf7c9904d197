// A player-data answer of 500 cards, 100 items, three pieces of equipment
// and 50 quests applied by the launched client logic: from the frame that
// delivers the answer (parse, nested documents, role, cards sorted, quests)
// to EV_ReceiveRoleData. The target is under 10 ms on one core. The stored
// update times written after the event (two flushed settings writes) are
// outside the measure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

// A large answer is built as text, registered with a scripted back end and requested anew on each
// pass. The request is made by updateRole(), the next director step delivers the answer, and a
// RoleDataCounter listening for EV_ReceiveRoleData stamps the moment the role is ready. The time
// reported is that stamp minus the start of the step. Application and back end are static and
// shared by repeated runs, while the counter belongs to one run and has to be installed and
// uninstalled with it.
constexpr const char* kGameHost = "game.test";
constexpr int kCards = 500;
constexpr int kItems = 100;
constexpr int kQuests = 50;
// The list has 17 ids for 50 quests, so ids repeat: quest 17 gets id 1 again.
const int kQuestIds[] = {1, 2, 11, 12, 21, 22, 23, 24, 25, 26, 27, 28, 29, 10001, 10002, 10003, 30001};

// Text as the element content of an answer.
std::string escaped(const std::string& xml) {
    std::string out;
    // Quotes pass through unchanged, since they need no escape in element content. The ampersand
    // is escaped too, so that text already holding an entity survives one round of unescaping.
    for (char c : xml) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

// Inserts the text as it is, so a nested document has to go through escaped() first, while the
// table is passed raw because its columns are real child elements.
std::string column(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

std::string playerData() {
    std::string cards = "<Cards>";
    for (int i = 0; i < kCards; ++i) {
        // Slots rise from 1 while the other values cycle: cards 0 to 4 get start 1, 3, 5, 2, 4, so
        // the cards do not arrive ordered by it. Card 16 repeats index 2001, and level returns to
        // 1 at card 40.
        cards += "<Card slot=\"" + std::to_string(i + 1) + "\" cardIndex=\"" + std::to_string(2001 + i % 16) +
                 "\" start=\"" + std::to_string(1 + i * 7 % 5) + "\" level=\"" + std::to_string(1 + i % 40) +
                 "\" exp=\"10\" semiPentacle=\"2\" stamina=\"3\" awake=\"0\" gbAttend=\"0\"/>";
    }
    cards += "</Cards>";
    std::string items = "<Items>";
    for (int i = 0; i < kItems; ++i)
        items +=
            "<Item itemIndex=\"" + std::to_string(1 + i) + "\" num=\"" + std::to_string(1 + i % 9) + "\"/>";
    items += "</Items>";
    std::string equipment = "<Equipments>";
    for (int part = 0; part < 3; ++part) {
        // Each piece carries one gem with the same index but its own GUID, g0 to g2.
        equipment +=
            "<Equipment part=\"" + std::to_string(part) +
            "\" level=\"4\" power=\"2\"><gems><gem slot=\"1\"><Item itemIndex=\"1001\" itemGUID=\"g" +
            std::to_string(part) + "\" num=\"1\"/></gem></gems></Equipment>";
    }
    equipment += "</Equipments>";
    std::string quests = "<Quests>";
    for (int i = 0; i < kQuests; ++i) {
        int id = kQuestIds[i % (sizeof kQuestIds / sizeof kQuestIds[0])];
        quests +=
            "<Quest m_id=\"" + std::to_string(id) + "\"><tasks><task m_isDone=\"False\"/></tasks></Quest>";
    }
    quests += "</Quests>";

    // The item, equipment, card and quest columns hold whole documents as escaped text, so each
    // needs a second parse after the outer one.
    std::string table =
        column("tutorialStep", "70") + column("party", "2") + column("name", "Bench") + column("lv", "30") +
        column("exp", "100") + column("money", "99999") + column("diamond", "500") +
        column("equipSkill1", "101") + column("equipSkill2", "201") + column("leader", "40") +
        column("glory", "1200") + column("item", escaped(items)) + column("equipment", escaped(equipment)) +
        column("card", escaped(cards)) + column("equipCard1", "1") + column("equipCard2", "2") +
        column("equipCard3", "3") + column("equipCard4", "4") + column("quest", escaped(quests)) +
        column("vipRecord", "100") + column("itemAvailableSlot", "60") + column("inviteCode", "BENCH") +
        column("reap", "2");
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet>" + column("Table", table) +
           column("LastUpdateTime", "2014-05-06 07:08:09") + "</NewDataSet>";
}

using Clock = std::chrono::steady_clock;

// The listener of one run: count shows how many answers were applied, and at keeps the time of the
// latest.
struct RoleDataCounter {
    void heard(GameEvent*) {
        ++count;
        at = Clock::now();
    }
    int count = 0;
    Clock::time_point at;
};

// The application launched once for the program, logged in on the test
// game host whose getUserData answers with the document above.
ClientLogic* launchedLogic(RoleDataCounter& counter) {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    // Static, so the lambda below can use it without a capture, and constructed before that lambda
    // runs.
    static auto web = std::make_shared<engine::ScriptedHttpBackend>();
    static ClientLogic* logic = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        ClientLogic::s_myDomain = kGameHost;
        // Adding the answer after the back end was installed works because web and the client
        // share the same object.
        web->addAnswer(std::string("http://") + kGameHost + "/velmora.asmx/getUserData", playerData());
        GameApp::DC()->setUserId("10001");
        // A plain pointer does not keep the logic alive; it relies on the application holding it
        // for the rest of the program.
        return GameApp::DC().get();
    }();
    // Outside the static initializer on purpose: each run brings a new counter, which has to be
    // registered every time.
    logic->installLocalEventHandle(
        EventCallback(EV_ReceiveRoleData::s_eventId, EventHandler(&counter, &RoleDataCounter::heard)));
    return logic;
}

void BM_PlayerDataAnswer(benchmark::State& state) {
    RoleDataCounter counter;
    ClientLogic* logic = launchedLogic(counter);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        // Called before the clock is read, so making the request is not part of the measure.
        logic->updateRole();
        Clock::time_point start = Clock::now();
        director->step(1);
        // Ends at the stamp taken in heard(), not at the return of step(), which leaves out work
        // done after the event.
        state.SetIterationTime(std::chrono::duration<double>(counter.at - start).count());
    }
    // Names the same event, object and method as the installation. It has to come before the
    // counter goes out of scope, or the logic would keep a handler to a dead object.
    logic->uninstallLocalEventHandle(
        EventCallback(EV_ReceiveRoleData::s_eventId, EventHandler(&counter, &RoleDataCounter::heard)));
    // A pass without the event would have used the stamp of an earlier pass and reported a false
    // time, so a differing count marks the run as failed.
    if (counter.count != static_cast<int>(state.iterations()))
        state.SkipWithError("an answer was not applied");
    state.counters["cards"] = static_cast<double>(kCards);
}
// UseManualTime makes the library take the values given to SetIterationTime instead of its own
// clock.
BENCHMARK(BM_PlayerDataAnswer)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
