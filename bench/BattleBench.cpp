// Whole battles through the in-process transport: a sample hero on
// automatic play against the computer opponent of a campaign stage, from the
// start requests to NTF_BattleEnd, one battle after another in one session.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../tools/battle-runner/BattleClient.h"
#include "../tools/battle-runner/RunnerSetup.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"

namespace {

// The sample data and a cache folder for the life of the program.
const runner::ScratchFolder& sampleData() {
    static runner::ScratchFolder scratch;
    static bool ready = [] {
        auto& files = *engine::FileUtils::getInstance();
        files.setSearchPaths({runner::findResources("")});
        files.setWritablePath(scratch.path() + "/");
        return true;
    }();
    (void)ready;
    return scratch;
}

class Arena {
public:
    Arena() {
        if (TiXmlElement* level = GameRes::resFindLevelsData(kStage))
            level->QueryIntAttribute("bossId", &m_boss);
    }

    void play() {
        // The engine's log lines of the battle (one per round action) are
        // caught and dropped, as the runner's quiet mode does.
        engine::LogCapture silence;
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(2));
        hero->recover(-1);
        BattleClient& client = *m_session.client;
        client.startBattle(hero, m_boss, 0, 1, kStage);
        client.pump();
        for (unsigned long t = 0; t < 4 && !client.ended(); ++t) client.tick(t);
    }

    BattleClient& client() { return *m_session.client; }

private:
    static constexpr int kStage = 10104;
    // Before the session: its server loads the tables when it starts.
    const runner::ScratchFolder& m_data = sampleData();
    BattleSession m_session;
    int m_boss = 0;
};

long residentKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    }
    return 0;
}

void BM_WholeBattles(benchmark::State& state) {
    engine::Random::seed(1);
    Arena arena;
    long battles = 0;
    long eventsBefore = arena.client().received();
    for (auto _ : state) {
        arena.play();
        ++battles;
    }
    long ended = arena.client().count(NTF_BattleEnd::s_eventId);
    if (ended != battles) state.SkipWithError("a battle did not end");
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
    state.counters["events/s"] = benchmark::Counter(
        static_cast<double>(arena.client().received() - eventsBefore), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeBattles)->Unit(benchmark::kMicrosecond);

// 10,000 battles in one session: the resident set after the first hundred
// and at the end, and its peak, in kB.
void BM_ResidentSetOverTenThousandBattles(benchmark::State& state) {
    for (auto _ : state) {
        engine::Random::seed(2);
        Arena arena;
        long early = 0;
        for (int i = 0; i < 10000; ++i) {
            arena.play();
            if (i == 99) early = residentKb("VmRSS:");
        }
        state.counters["rss_after_100_kB"] = static_cast<double>(early);
        state.counters["rss_after_10000_kB"] = static_cast<double>(residentKb("VmRSS:"));
        state.counters["rss_peak_kB"] = static_cast<double>(residentKb("VmHWM:"));
        state.counters["battles_ended"] = static_cast<double>(arena.client().count(NTF_BattleEnd::s_eventId));
    }
}
BENCHMARK(BM_ResidentSetOverTenThousandBattles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
