// The guild window and the guild battle: a guild list of 300 rows asked,
// answered, read from their layout, filled and placed, under 20 ms; a
// battle state of 10 scenes x 20 guilds x 20 members x 4 cards loaded and
// the map redrawn under 10 ms; the information popup's board of 201
// members answered and built under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <tinyxml.h>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/Guild/GuildBattle.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleInfo.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/WebAnswer.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kHost = "bench.test";

// The list answer: 300 guilds in the nested document.
std::string guildList(int rows) {
    std::string inner = "&lt;Guilds&gt;&lt;GuildInfos&gt;";
    for (int i = 0; i < rows; ++i) {
        inner += "&lt;GuildInfo guildId=\"" + std::to_string(i) + "\" guildName=\"guild" + std::to_string(i) +
                 "\" masterName=\"master" + std::to_string(i) + "\" currentNumber=\"" +
                 std::to_string(i % 21) + "\" word=\"We ride at dawn\"/&gt;";
    }
    inner += "&lt;/GuildInfos&gt;&lt;MyGuild guildId=\"-1\"/&gt;&lt;/Guilds&gt;";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><string xmlns=\"http://tempuri.org/\">" + inner +
           "</string>";
}

std::string card(int slot) {
    return "<Card slot=\"" + std::to_string(slot) + "\" cardIndex=\"2001\" start=\"2\" level=\"" +
           std::to_string(slot % 50 + 1) + "\"/>";
}

std::string member(int uid) {
    std::string cards;
    for (int c = 0; c < 4; ++c) cards += card(uid * 4 + c);
    return "<BattleMember uid=\"" + std::to_string(uid) + "\" name=\"member\" ownerGuild=\"1\">" + cards +
           "</BattleMember>";
}

// 10 scenes x 20 guilds x 20 members x 4 cards.
std::string battleState() {
    std::string scenes;
    int uid = 0;
    for (int s = 1; s <= 10; ++s) {
        scenes += "<GuildBattleScene sceneId=\"" + std::to_string(s) +
                  "\" ownerGuild=\"1\" ownerGuildName=\"owner\" battlePointLeft=\"900\" timeLeftS=\"3600\">";
        for (int g = 1; g <= 20; ++g) {
            scenes += "<BattleGuild guildId=\"" + std::to_string(g) + "\" guildName=\"guild\" sceneVP=\"" +
                      std::to_string(g) + "\" battlePointLeft=\"100\">";
            for (int m = 0; m < 20; ++m) scenes += member(uid++);
            scenes += "</BattleGuild>";
        }
        scenes += "</GuildBattleScene>";
    }
    return "<GuildBattle m_currentDoubleScene=\"4\" m_nextDoubleScene=\"7\" m_doubleHour=\"21\">" + scenes +
           "</GuildBattle>";
}

std::string board(int members) {
    std::string rows;
    for (int i = 0; i < members; ++i) rows += member(i);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Board>" + rows + "</Board>";
}

// The application launched once with a logged-in player and the guild
// window shown on a scene of its own.
GuildFrame* window() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static GuildFrame* shown = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        auto web = std::make_shared<engine::ScriptedHttpBackend>();
        web->addAnswer(std::string("http://") + kHost + "/guildService.asmx/getGuildList", guildList(300));
        web->addAnswer(std::string("http://") + kHost + "/guildService.asmx/getGuildBattleBoard", board(250));
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        ClientLogic::s_myDomain = kHost;
        std::shared_ptr<ClientLogic> logic = GameApp::DC();
        logic->setUserId("10001");
        auto role = std::make_shared<Role>();
        role->m_items = std::make_shared<ItemManager>();
        logic->setOwnRole(role);
        engine::Scene* scene = engine::Scene::create();
        GuildFrame* frame = GuildFrame::Load();
        frame->setPosition(480, 320);
        scene->addChild(frame);
        engine::Director::getInstance()->replaceScene(scene);
        engine::Director::getInstance()->step(2);
        return frame;
    }();
    return shown;
}

void BM_GuildList300Rows(benchmark::State& state) {
    GuildFrame* frame = window();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        frame->refreshGuild();
        director->step(1);
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    state.counters["rows"] =
        static_cast<double>(frame->getScrollViewGuild()->getContainer()->getChildrenCount());
}
BENCHMARK(BM_GuildList300Rows)->Unit(benchmark::kMillisecond);

void BM_GuildBattleStateLoadedAndMapRedrawn(benchmark::State& state) {
    window();
    static GuildBattle* map = [] {
        GuildBattle* loaded = GuildBattle::Load();
        loaded->retain();
        return loaded;
    }();
    TiXmlDocument doc;
    std::string error;
    WebAnswer::parse(battleState(), doc, error);
    for (auto _ : state) {
        map->getState()->load(doc.RootElement());
        map->updateGuildBattle();
    }
    state.counters["scenes"] = static_cast<double>(map->getState()->m_scenes.size());
}
BENCHMARK(BM_GuildBattleStateLoadedAndMapRedrawn)->Unit(benchmark::kMillisecond);

void BM_GuildBattleBoard201Rows(benchmark::State& state) {
    GuildFrame* frame = window();
    engine::Director* director = engine::Director::getInstance();
    GuildBattleInfo* info = GuildBattleInfo::Load();
    frame->addChild(info);
    director->step(1);
    for (auto _ : state) {
        info->getRank();
        director->step(1);
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(info->getBoard()->getContainer()->getChildrenCount());
}
BENCHMARK(BM_GuildBattleBoard201Rows)->Unit(benchmark::kMillisecond);

}  // namespace
