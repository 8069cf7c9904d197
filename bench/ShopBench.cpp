// The shop's list answer with 500 product rows of the shown tab (300
// regular, 200 random offers, each a nested document) parsed and laid out
// on a page of six tiles, from the request to the filled page in one
// frame: under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

constexpr int kRegularRows = 300;
constexpr int kRandomRows = 200;
constexpr const char* kHost = "shop.bench";

// The rows as the nested field's escaped text.
std::string rows(int count, int firstId) {
    std::string text = "&lt;NewDataSet&gt;";
    for (int k = 0; k < count; ++k) {
        std::string id = std::to_string(firstId + k);
        text += "&lt;Table&gt;&lt;productId&gt;" + id + "&lt;/productId&gt;&lt;productName&gt;P" + id +
                "&lt;/productName&gt;&lt;goldPrice&gt;0&lt;/goldPrice&gt;&lt;diamendPrice&gt;10&lt;/"
                "diamendPrice&gt;"
                "&lt;cash&gt;0&lt;/cash&gt;&lt;limit&gt;0&lt;/limit&gt;&lt;itemID&gt;1&lt;/itemID&gt;"
                "&lt;number&gt;1&lt;/number&gt;&lt;type&gt;1&lt;/type&gt;&lt;/Table&gt;";
    }
    return text + "&lt;/NewDataSet&gt;";
}

std::shared_ptr<engine::ScriptedHttpBackend> launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static auto web = std::make_shared<engine::ScriptedHttpBackend>();
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        ClientLogic::s_myDomain = kHost;
        auto hero = std::make_shared<Role>();
        hero->m_items = std::make_shared<ItemManager>();
        DC()->setOwnRole(hero);
        web->addAnswer(std::string("http://") + kHost + "/ItemService.asmx/getShopItemList",
                       "<ShopItemList><result>0</result><shopLst>" + rows(kRegularRows, 1) +
                           "</shopLst><randomShopItem>" + rows(kRandomRows, kRegularRows + 1) +
                           "</randomShopItem></ShopItemList>");
        return true;
    }();
    (void)ready;
    return web;
}

void BM_ShopListLaidOut(benchmark::State& state) {
    launch();
    engine::RefPtr<ShopScene> shop = ShopScene::Load();
    engine::Director* director = engine::Director::getInstance();
    director->step(1);
    if (!shop || !shop->getTile(6)->isVisible()) {
        state.SkipWithError("the shop did not fill its page");
        return;
    }
    for (auto _ : state) {
        // Laid out from a tab's touch or a list answer, as the engine runs
        // either.
        engine::FileUtils::StatScope files;
        shop->setShopItemDisplay();
        director->step(1);
    }
    if (shop->getRowCount() != kRegularRows + kRandomRows) state.SkipWithError("not every row was counted");
}
BENCHMARK(BM_ShopListLaidOut)->Unit(benchmark::kMicrosecond);

}  // namespace
