// Plays battles through the in-process transport as a client would: a hero
// from the sample data on automatic play against the computer opponent of a
// campaign stage, printing a readable log of each battle and its result.
// Exits with 3 when the client's board fell out of step with the server's.
//
//   battle-runner [--stage ID] [--seed N] [--games N] [--quiet] [--role ID]
//                 [--level N] [--resources DIR]
// With --screen the battles are played on the battle screen (ScreenRunner.h).
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "BattleClient.h"
#include "BattleLog.h"
#include "Model/GameRes.h"
#include "RunnerSetup.h"
#include "ScreenRunner.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"

namespace {

struct Options {
    int stage = 10101;
    long seed = 1;
    int games = 1;
    bool quiet = false;
    int role = 2;
    int level = 1;
    std::string resources;
};

void usage() {
    std::fprintf(stderr,
                 "usage: battle-runner [--stage ID] [--seed N] [--games N] [--quiet] [--role ID] [--level N] "
                 "[--resources DIR]\n");
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--stage")
            options.stage = std::atoi(value);
        else if (arg == "--seed")
            options.seed = std::atol(value);
        else if (arg == "--games")
            options.games = std::atoi(value);
        else if (arg == "--role")
            options.role = std::atoi(value);
        else if (arg == "--level")
            options.level = std::atoi(value);
        else if (arg == "--resources")
            options.resources = value;
        else
            return false;
    }
    return options.games > 0;
}

int bossOfStage(int stage) {
    TiXmlElement* level = GameRes::resFindLevelsData(stage);
    int boss = 0;
    if (level) level->QueryIntAttribute("bossId", &boss);
    return boss;
}

std::shared_ptr<Role> makeHero(const Options& options) {
    auto hero = std::make_shared<Role>();
    hero->import(GameRes::resFindRoleData(options.role));
    hero->m_level = options.level;
    hero->recover(-1);
    return hero;
}

// Plays one battle to its end; false when it stalled and was given up.
bool playOne(BattleClient& client, const Options& options, int boss) {
    // Quiet means the summary only: the engine's log lines of the battle
    // (one per round action) are caught and dropped with it.
    std::optional<engine::LogCapture> silence;
    if (options.quiet) silence.emplace();
    client.startBattle(makeHero(options), boss, 0, options.level, options.stage);
    client.pump();
    // The computer plays a few hundred turns between two ticks; a battle
    // still going after a thousand ticks has stalled.
    for (unsigned long tick = 0; tick < 1000 && !client.ended(); ++tick) client.tick(tick);
    if (client.ended()) return true;
    client.send(EV_RequestBattleEnd::create());
    for (unsigned long tick = 0; tick < 4 && !client.ended(); ++tick) client.tick(tick);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (runner::wantsScreen(argc, argv)) return runner::runScreenMode(argc, argv);
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    std::string resources = runner::findResources(options.resources);
    runner::ScratchFolder scratch;
    if (resources.empty() || scratch.path().empty()) {
        std::fprintf(stderr, "battle-runner: no sample data found (use --resources DIR)\n");
        return 1;
    }
    auto& files = *engine::FileUtils::getInstance();
    files.setSearchPaths({resources});
    files.setWritablePath(scratch.path() + "/");
    engine::Random::seed(options.seed);

    BattleSession session;
    BattleClient& client = *session.client;
    BattleLog log;
    if (!options.quiet)
        client.setObserver([&log](const std::shared_ptr<GameEvent>& event) { log.print(event); });
    int boss = bossOfStage(options.stage);
    if (!boss || !GameRes::resFindRoleData(options.role)) {
        std::fprintf(stderr, "battle-runner: stage %d or role %d is not in the sample data\n", options.stage,
                     options.role);
        return 1;
    }

    int won = 0;
    int stalled = 0;
    long eventsBefore = client.received();
    auto begin = std::chrono::steady_clock::now();
    for (int game = 0; game < options.games; ++game) {
        if (!playOne(client, options, boss)) ++stalled;
        bool victory = client.winner() != 0 && client.winner() == client.myRoleId();
        if (victory) ++won;
        if (!options.quiet) std::printf("Result: %s\n\n", victory ? "victory" : "defeat");
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    long events = client.received() - eventsBefore;
    std::printf(
        "%d battles on stage %d (seed %ld): %d won, %d lost, %d stalled; %ld moves out of step; "
        "%ld events in %.3f s",
        options.games, options.stage, options.seed, won, options.games - won, stalled,
        client.movesOutOfStep(), events, seconds);
    if (seconds > 0)
        std::printf("; %.0f battles/s, %.0f events/s", options.games / seconds, events / seconds);
    std::printf("\n");
    return client.movesOutOfStep() == 0 ? 0 : 3;
}
