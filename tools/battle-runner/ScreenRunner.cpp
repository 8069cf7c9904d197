/*
 * Launches the application without a real server, plays the requested battles one after another
 * and prints a single summary. Setup runs in a fixed order: options, scratch folder and file
 * paths, scripted web answers, launch, then the checks that need loaded data. Each battle gets a
 * fresh ScreenGame, which steps frames until the result view appears or the frame limit is
 * reached. Exit codes are 0 for success, 1 for failed setup, 2 for bad arguments and 3 when a
 * battle stalled.
 */
#include "ScreenRunner.h"

#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/CBejeweledBoardC.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/LevelSelect/RewardView.h"
#include "Model/GameRes.h"
#include "RunnerSetup.h"
#include "ScreenBattleEntry.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/touch/TouchDispatcher.h"

namespace runner {
namespace {

// Used both in the scripted answer's URL and as the client's domain. The two have to agree, or the
// request for a won battle would not match the answer registered for it.
constexpr const char* kGameHost = "battle-runner.local";
// The campaign reward of a won battle, as the game server sends it.
constexpr const char* kWinBattleAnswer =
    "<getStepRewardResult><m_ev><EventType>1</EventType><Rewards><Reward><RewardType>2</RewardType>"
    "<RewardValue>120</RewardValue></Reward></Rewards></m_ev></getStepRewardResult>";
// A battle still running after this many frames (30 minutes of play) has stalled.
constexpr long kStallFrames = 60L * 60 * 30;
// The player on this tutorial step meets no tutorial in battle.
constexpr int kPastTutorial = 91;

// An empty resources string leaves the resource root as it was, and an empty snapshots string
// turns pictures off.
struct Options {
    int stage = 10101;
    long seed = 1;
    int games = 1;
    bool quiet = false;
    int role = 2;
    int level = 1;
    std::string resources;
    std::string snapshots;
};

// Returns false for an unknown option, a missing value or a games count below 1. Numbers go
// through atoi and atol, which give 0 for text that is no number, so "--games abc" is refused by
// the final check. A repeated option keeps its last value.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Already acted on by wantsScreen, so it is passed over here; without this it would be
        // taken for an option that needs a value.
        if (arg == "--screen") continue;
        if (arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--stage") {
            options.stage = std::atoi(value);
        } else if (arg == "--seed") {
            options.seed = std::atol(value);
        } else if (arg == "--games") {
            options.games = std::atoi(value);
        } else if (arg == "--role") {
            options.role = std::atoi(value);
        } else if (arg == "--level") {
            options.level = std::atoi(value);
        } else if (arg == "--resources") {
            options.resources = value;
        } else if (arg == "--snapshots") {
            options.snapshots = value;
        } else {
            return false;
        }
    }
    return options.games > 0;
}

void step() {
    engine::Director::getInstance()->step(1);
}

// The middle of a button as it stands on the screen.
void tap(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The centre is worked out in the node's own space, (40,20) for an 80 by 40 button, and then
    // converted, so the position of its parents is taken into account.
    engine::Point middle = node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    engine::TouchDispatcher::getInstance()->tap(middle);
}

// One battle on the screen, from its start to the player leaving its result
// view; the frames it took, or nothing when it stalled.
class ScreenGame {
public:
    explicit ScreenGame(const std::string& snapshots) : m_snapshots(snapshots) {}

    // Frames spent on the loading screen count towards the limit too, because the loop counts
    // every step whether or not a battle screen exists yet.
    std::optional<long> play(const std::shared_ptr<Role>& hero, int stage, int boss, int level) {
        screen_battle::start(hero, stage, boss, level);
        long frames = 0;
        bool handedOver = false;
        for (; frames < kStallFrames; ++frames) {
            step();
            BattleScene* screen = screen_battle::runningScreen();
            // Nothing below applies until the battle screen is up.
            if (!screen) continue;
            // Automatic play once the screen takes touches.
            if (!handedOver && screen->isRunning() &&
                engine::TouchDispatcher::getInstance()->isDispatchEvents() && screen->getHostingButton()) {
                tap(screen->getHostingButton());
                // Remembered so that the hosting button is tapped once in a battle and not on each
                // later frame.
                handedOver = true;
            }
            snapAfterMoves(*screen);
            RewardView* view = RewardView::getRewardView();
            // A view without a listener is left alone, and the loop keeps stepping until one is
            // set.
            if (view && view->getListener()) {
                // The outcome is read before the view is told to leave.
                m_won = !view->isFailedView();
                view->ExitScene();
                step();
                // The counter starts at 0, so the current pass is step frames + 1, and the step
                // after leaving adds one more. A view found at frames 99 gives 101.
                return frames + 2;
            }
        }
        return std::nullopt;
    }

    int snapshots() const { return m_written; }
    bool won() const { return m_won; }

private:
    // A move is over when the board record at the head of the queue is done.
    void snapAfterMoves(BattleScene& screen) {
        if (m_snapshots.empty()) return;
        const auto& queue = screen.getBoard()->getNventCache();
        const CNventCache* head = queue.empty() ? nullptr : queue.front().get();
        // A picture is due once the remembered record no longer heads the queue. The old pointer
        // is only compared, not read through, as its record may have left the queue.
        if (m_lastBoardRecord && head != m_lastBoardRecord) {
            char name[32];
            std::snprintf(name, sizeof name, "move-%03d.png", ++m_written);
            engine::Director::getInstance()->snapshot((std::filesystem::path(m_snapshots) / name).string());
        }
        // Only analysis records are remembered. When another kind of record or an empty queue
        // follows, this becomes null, so one move doesn't yield a second picture.
        m_lastBoardRecord = head && head->m_type == CNventCache::NC_ANALYSIS ? head : nullptr;
    }

    std::string m_snapshots;
    const CNventCache* m_lastBoardRecord = nullptr;
    int m_written = 0;
    bool m_won = false;
};

// Gives 0 both for an unknown stage and for one without a bossId, since a failed query leaves the
// variable alone. The caller treats 0 as an error.
int bossOfStage(int stage) {
    TiXmlElement* level = GameRes::resFindLevelsData(stage);
    int boss = 0;
    if (level) level->QueryIntAttribute("bossId", &boss);
    return boss;
}

}  // namespace

bool wantsScreen(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--screen") return true;
    }
    return false;
}

int runScreenMode(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: battle-runner --screen [--stage ID] [--seed N] [--games N] [--quiet] [--role ID] "
            "[--level N] [--resources DIR] [--snapshots DIR]\n");
        return 2;
    }
    // Declared early so that it is destroyed on return, after GameLauncher::reset() has run, and
    // the files' writable folder lasts as long as the application.
    ScratchFolder scratch;
    if (scratch.path().empty()) return 1;
    if (!options.snapshots.empty()) std::filesystem::create_directories(options.snapshots);
    auto& files = *engine::FileUtils::getInstance();
    if (!options.resources.empty())
        files.setResourceRoot(std::filesystem::path(options.resources).string() + "/");
    files.setWritablePath(scratch.path() + "/");
    // Held in an optional so that the capture can be ended by hand before the summary is printed.
    std::optional<engine::LogCapture> silence;
    if (options.quiet) silence.emplace();

    auto web = std::make_shared<engine::ScriptedHttpBackend>();
    web->addAnswer(std::string("http://") + kGameHost + "/velmora.asmx/winBattle", kWinBattleAnswer);
    engine::HttpClient::getInstance()->setBackend(web);
    GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
    GameLauncher::onSurfaceCreated(960, 640);
    step();
    std::shared_ptr<ClientLogic> logic = DC();
    int boss = bossOfStage(options.stage);
    if (!logic || !boss || !GameRes::resFindRoleData(options.role)) {
        std::fprintf(stderr, "battle-runner: stage %d or role %d is not in the resources\n", options.stage,
                     options.role);
        GameLauncher::reset();
        return 1;
    }
    ClientLogic::s_myDomain = kGameHost;
    logic->setUserId("battle-runner");
    Tutorial::setTutorialStep(kPastTutorial, true);
    // Seeded once for the whole run: later battles continue the same random sequence instead of
    // repeating the first.
    engine::Random::seed(options.seed);

    int won = 0;
    int stalled = 0;
    long frames = 0;
    int snapshots = 0;
    auto begin = std::chrono::steady_clock::now();
    for (int game = 0; game < options.games; ++game) {
        // Only the first battle receives the folder, so pictures of later ones can't overwrite its
        // numbered files.
        ScreenGame one(game == 0 ? options.snapshots : std::string());
        // A new hero for each battle keeps the state left by one fight out of the next.
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(options.role));
        hero->m_level = options.level;
        hero->recover(-1);
        std::optional<long> played = one.play(hero, options.stage, boss, options.level);
        // Added before the stall check, so pictures from a stalled battle are counted as well.
        snapshots += one.snapshots();
        if (!played) {
            ++stalled;
            continue;
        }
        frames += *played;
        if (one.won()) ++won;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    silence.reset();
    // Stalled battles count as neither won nor lost: 10 games with 1 stalled and 6 won leave 3
    // lost. Their frames are left out of the average, though their time stays in the total.
    int played = options.games - stalled;
    std::printf(
        "%d battles on stage %d on screen (seed %ld): %d won, %d lost, %d stalled; %.0f frames per battle",
        options.games, options.stage, options.seed, won, played - won, stalled,
        played > 0 ? static_cast<double>(frames) / played : 0.0);
    if (!options.snapshots.empty()) std::printf("; %d snapshots in %s", snapshots, options.snapshots.c_str());
    std::printf("; %.3f s", seconds);
    if (seconds > 0) std::printf("; %.2f battles/s, %.0f frames/s", played / seconds, frames / seconds);
    std::printf("\n");
    GameLauncher::reset();
    return stalled == 0 ? 0 : 3;
}

}  // namespace runner
