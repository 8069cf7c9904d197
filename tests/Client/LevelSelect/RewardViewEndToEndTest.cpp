// A campaign level from the hub to the result view and on, through libcurl
// against one HTTP server on 127.0.0.1 that plays the game server: the
// hub's scene button, the level selection, the pre-battle screen, the
// battle screen on automatic play against the embedded server, the result
// view and the screen after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/LevelScreensTest.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/net/HttpClient.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

constexpr const char* kGame = "/velmora.asmx/";
// What the hub asks when it is shown and every while after.
const char* const kHubOwn[] = {
    "getLastChatChannel2Time", "getUserQuest",        "GetOperationNotice", "getUserCultivateState",
    "getUserInformState",      "getFriendInvitation", "getUserEnegy"};

std::string game(const std::string& method) {
    return kGame + method;
}

class RewardViewEndToEndTest : public LevelScreensTest {
protected:
    RewardViewEndToEndTest() {
        // The hub's own questions, answered with nothing to show.
        for (const char* method : kHubOwn) m_hosts.answer(game(method), answer("root-only.xml"));
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            m_hosts.answer(game(method), answer("flag-1.xml"));
        m_hosts.answer(game("getUserEnegy"), answer("getUserEnegy.xml"));
        m_hosts.answer(game("userEnterMap"), answer("userEnterMap.xml"));
        m_hosts.answer(game("userMove"), answer("userMove.xml"));
        m_hosts.answer(game("startBattleEnegy"), answer("startBattleEnegy.xml"));
        m_hosts.answer(game("winBattle"), answer("winBattle-10105.xml"));
        HttpClient::getInstance()->reset();
        ClientLogic::s_myDomain = m_hosts.host();
        SceneRecord& record = logic().getSceneRecord();
        record.m_normalFinished = 10104;
        // A returning player: no login bonus over the hub to take the taps.
        logic().setNewRegister(false);
        for (int map = 10101; map <= 10104; ++map) record.m_evaluate[map] = 3;
    }
    ~RewardViewEndToEndTest() override {
        HttpClient::getInstance()->reset();
        Random::reset();
    }

    // Frames until the condition holds; at most 30 s.
    template <class Condition>
    static bool runUntil(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // The screen running and taking touches, nothing busy over it.
    template <class T>
    static T* ready() {
        T* screen = nullptr;
        bool found = runUntil([&] {
            screen = running<T>();
            return screen && screen->isRunning() && TouchDispatcher::getInstance()->isDispatchEvents() &&
                   !overlayOpen();
        });
        return found ? screen : nullptr;
    }
    // The game methods asked since the mark, in arrival order, but for the
    // hub's own.
    std::vector<std::string> asked(size_t mark) {
        std::vector<std::string> paths = m_hosts.paths();
        std::vector<std::string> methods;
        for (size_t i = mark; i < paths.size(); ++i) {
            if (paths[i].rfind(kGame, 0) != 0) continue;
            std::string method = paths[i].substr(std::string(kGame).size());
            if (std::find(std::begin(kHubOwn), std::end(kHubOwn), method) == std::end(kHubOwn))
                methods.push_back(method);
        }
        return methods;
    }

    // From the hub to the battle screen of level 5, on automatic play
    // until the result view is up.
    void playLevel5() {
        Director::getInstance()->replaceScene(MainScene::scene());
        MainScene* hub = ready<MainScene>();
        ASSERT_TRUE(hub);
        tap(hub->getSceneButton(1));
        frames(1);
        LevelSelectScene* levels = ready<LevelSelectScene>();
        ASSERT_TRUE(levels);
        EXPECT_EQ(levels->getScene(), 1);
        EXPECT_EQ(levels->getSelectedLevel(), 5) << "the next open level";
        m_mark = m_hosts.paths().size();
        tap(levels->getEnterButton());
        LevelScene* preBattle = nullptr;
        ASSERT_TRUE(runUntil([&] {
            preBattle = running<LevelScene>();
            return preBattle && preBattle->getWalkState() == LevelScene::kFight && !overlayOpen() &&
                   TouchDispatcher::getInstance()->isDispatchEvents();
        })) << "a fighting step";
        frames(60);
        tap(preBattle->getGoButton());
        BattleScene* battle = ready<BattleScene>();
        ASSERT_TRUE(battle);
        tap(battle->getHostingButton());
        ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() && running<RewardView>(); }))
            << "the battle ends in the result view";
    }

    LoopbackHosts m_hosts;
    size_t m_mark = 0;
};

TEST_F(RewardViewEndToEndTest, AWonLevelShowsItsRewardsThenTheSelectionWithTheNextLevel) {
    Random::seed(2);
    playLevel5();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(logic().isWon()) << "the seed wins";
    RewardView* view = RewardView::getRewardView();
    EXPECT_EQ(asked(m_mark),
              (std::vector<std::string>{"userEnterMap", "userMove", "startBattleEnegy", "winBattle"}));
    EXPECT_EQ(m_hosts.fieldsOf(game("userEnterMap")),
              (Fields{{"uid", kUid}, {"diff", "1"}, {"mapid", "10105"}}));
    EXPECT_EQ(m_hosts.fieldsOf(game("userMove")), (Fields{{"uid", kUid}}));
    EXPECT_EQ(m_hosts.fieldsOf(game("startBattleEnegy")), (Fields{{"uid", kUid}}));
    const Fields win = m_hosts.fieldsOf(game("winBattle"));
    ASSERT_EQ(win.size(), 4u);
    EXPECT_EQ(win[0], (std::pair<std::string, std::string>{"uid", kUid}));
    EXPECT_EQ(win[1].first, "key");
    EXPECT_EQ(win[2].first, "sn");
    EXPECT_EQ(win[3].first, "evaluation");

    // The stars, the values and a tile per item, once the animation is over.
    ASSERT_TRUE(runUntil([&] { return view->getOkButton()->isEnabled() && view->getAniStep() >= 6; }));
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(view->getStar(k)->isVisible()) << k;
    EXPECT_EQ(view->getExpValue()->getString(), "+40");
    EXPECT_EQ(view->getMoneyValue()->getString(), "+150");
    EXPECT_EQ(view->getTile(1)->getItemSingleId(), 1);
    EXPECT_EQ(view->getTile(2)->getItemSingleId(), 5);
    EXPECT_FALSE(view->getTile(3)->isVisible());

    // OK, then taps through the presentation until the view leaves.
    RefPtr<RewardView> shown(view);
    tap(view->getOkButton());
    ASSERT_TRUE(runUntil([&] {
        if (RewardItem::getRewardItem()) {
            TouchDispatcher::getInstance()->tap(Point(100, 100));
        } else if (RewardView::getRewardView() && shown->getOkButton()->isEnabled()) {
            tap(shown->getOkButton());
        }
        return running<LevelSelectScene>() != nullptr;
    }));
    LevelSelectScene* next = running<LevelSelectScene>();
    EXPECT_EQ(logic().getSceneRecord().m_normalFinished, 10105);
    EXPECT_EQ(next->getScene(), 1);
    EXPECT_EQ(next->getSelectedLevel(), 6) << "the level the win opened";
}

TEST_F(RewardViewEndToEndTest, ALostLevelReturnsToThePreBattleScreen) {
    Random::seed(7);
    playLevel5();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(logic().isWon()) << "the seed loses";
    EXPECT_EQ(asked(m_mark), (std::vector<std::string>{"userEnterMap", "userMove", "startBattleEnegy"}));
    RewardView* view = RewardView::getRewardView();
    EXPECT_EQ(view->getExpValue()->getString(), "+0");
    tap(view->getOkButton());
    EXPECT_TRUE(ready<LevelScene>()) << "back before the fight";
}

}  // namespace
