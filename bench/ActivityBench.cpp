// The hub's activity question, asked every frame: hasActiveActivity over
// 50 activities in 10 groups under 2 us.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

constexpr int kActivities = 50;
// Forty activities in fours make the ten groups; the other ten get group 0.
constexpr int kGrouped = 40;
constexpr int kGroupSize = 4;

// The launched application's activities: 50 templates added to the table,
// 40 of them in 10 groups of four, none open at any hour (an empty window),
// so that the question walks them all.
ActivityManager& fifty() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    // Static because the resource table keeps bare pointers to this document's elements, which
    // must live as long as the manager uses them. Being built before the manager, it is also
    // destroyed after it.
    static TiXmlDocument templates;
    static std::shared_ptr<ActivityManager> manager = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        std::string table = "<activitys>";
        std::string state = "<a>";
        for (int id = 1; id <= kActivities; ++id) {
            // Integer division numbers the groups from 1: ids 1 to 4 give group 1, ids 37 to 40
            // give group 10, and ids 41 to 50 give 0.
            const int group = id <= kGrouped ? (id - 1) / kGroupSize + 1 : 0;
            // Used for both start and end. The remainder keeps it within 0 to 23: id 23 gives 23,
            // id 24 gives 0 and id 25 gives 1.
            const int hour = id % 24;
            table += "<activity id=\"" + std::to_string(id) + "\" startTime=\"" + std::to_string(hour) +
                     "\" endTime=\"" + std::to_string(hour) + "\" group=\"" + std::to_string(group) +
                     "\" times=\"3\"/>";
            state += "<BattleActivity id=\"" + std::to_string(id) + "\"/>";
        }
        templates.Parse((table + "</activitys>").c_str());
        for (TiXmlElement* entry = templates.RootElement()->FirstChildElement(); entry;
             entry = entry->NextSiblingElement()) {
            int id = 0;
            entry->QueryIntAttribute("id", &id);
            // Keyed by the id read from the element, the same id that the state list names.
            GameRes::s_activityRes[id] = entry;
        }
        auto built = std::make_shared<ActivityManager>();
        // Comes after the table is filled, because the state entries carry nothing but ids and
        // everything else about an activity is in its template.
        built->loadActivitys(state + "</a>");
        return built;
    }();
    return *manager;
}

void BM_HasActiveActivity50In10Groups(benchmark::State& state) {
    ActivityManager& manager = fifty();
    // An empty or short list would make the question look faster than it is, so the run is given
    // up instead.
    if (manager.getActivitys().size() != kActivities) {
        state.SkipWithError("the activities were not made");
        return;
    }
    // Keeps the compiler from dropping a call whose result is not used.
    for (auto _ : state) benchmark::DoNotOptimize(manager.hasActiveActivity());
}
BENCHMARK(BM_HasActiveActivity50In10Groups)->Unit(benchmark::kMicrosecond);

}  // namespace
