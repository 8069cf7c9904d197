// An offline challenge from the hub to the hub again, through libcurl
// against one HTTP server on 127.0.0.1 that plays the game server: the
// hub's PvP button, the ranking screen and a challenger's row, the battle
// against the stored team on automatic play at the embedded server, the
// signed leave report, the result view's score band, and the hub with a new
// ranking screen over it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/LevelScreensTest.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/PvPScene/PvPRankingItem.h"
#include "Client/PvPScene/PvPRankingView.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebSettings.h"
#include "Model/GameRes.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/net/HttpClient.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using Fields = LoopbackHosts::Fields;

// Ends in a slash, so that game("OffLinePvP") gives "/velmora.asmx/OffLinePvP".
constexpr const char* kGame = "/velmora.asmx/";
// Requests answered in advance so that the hub can come up; the test itself checks none of them.
const char* const kHubOwn[] = {
    "getLastChatChannel2Time", "getUserQuest",        "GetOperationNotice", "getUserCultivateState",
    "getUserInformState",      "getFriendInvitation", "getUserEnegy"};

std::string game(const std::string& method) {
    return kGame + method;
}

// The first field of that name wins. A missing field gives "?", which differs from each value the
// test expects, so its absence shows as a failed comparison.
std::string valueOf(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return "?";
}

// The fixture sets up the HTTP answers, the client's address and a hero strong enough for the
// fight. The test then moves by runUntil() and ready(), which wait for a state instead of a number
// of frames, since the answers come over a real socket.
class PvPEndToEndTest : public LevelScreensTest {
protected:
    PvPEndToEndTest() {
        // Each hub method first gets the bare answer; four of them are registered again below with
        // files of their own, so these general answers have to come first.
        for (const char* method : kHubOwn) m_hosts.answer(game(method), answer("root-only.xml"));
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            m_hosts.answer(game(method), answer("flag-1.xml"));
        m_hosts.answer(game("getUserEnegy"), answer("getUserEnegy.xml"));
        m_hosts.answer(game("GetPvPRankings"), answer("GetPvPRankings.xml"));
        m_hosts.answer(game("OffLinePvP"), answer("OffLinePvP-novice.xml"));
        m_hosts.answer(game("leavePvP"), answer("leavePvP-offline.xml"));
        // The HTTP client is shared by the process, so it is reset both before the first request
        // and in the destructor; nothing pending passes from one test to another.
        HttpClient::getInstance()->reset();
        ClientLogic::s_myDomain = m_hosts.host();
        logic().setNewRegister(false);
        // Past the tutorial: the hub shows its PvP button.
        Tutorial::setTutorialStep(91, true);
        // The developers' test hero, a match for the stored team.
        hero().import(GameRes::resFindRoleData(2));
        // Set after the import, so that level 20 stands whatever level the role data holds.
        hero().m_level = 20;
        hero().recover(-1);
    }
    ~PvPEndToEndTest() override {
        HttpClient::getInstance()->reset();
        // Undoes the fixed seed that the test sets.
        Random::reset();
    }

    // Frames until the condition holds; at most 60 s.
    template <class Condition>
    static bool runUntil(Condition condition) {
        // A steady clock, so a change of the system time neither shortens nor stretches the limit.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is asked before the deadline, so it is tried at least once and a state
        // reached in the last frame still counts. It runs once per round and may therefore act as
        // well as look, as the closing loop of the test does.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
            // Frames here are not paced by a display; the short sleep leaves time for the server
            // and the transfers between them.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    template <class T>
    static T* ready() {
        // Waits until a screen of type T can be tapped: it is the running one, touches are
        // dispatched and no overlay lies over it. The pointer is fetched anew in each round,
        // because the scene may change between frames.
        T* screen = nullptr;
        bool found = runUntil([&] {
            screen = running<T>();
            return screen && screen->isRunning() && TouchDispatcher::getInstance()->isDispatchEvents() &&
                   !overlayOpen();
        });
        // At a timeout screen may still point to a screen that is not ready, so the result depends
        // on found and not on the pointer.
        return found ? screen : nullptr;
    }
    // The number of requests the server has received for the method so far.
    size_t asked(const std::string& method) { return m_hosts.fieldsTo(game(method)).size(); }

    LoopbackHosts m_hosts;
};

TEST_F(PvPEndToEndTest, AChallengeFromTheRankingIsFoughtReportedAndLeadsBackToANewRanking) {
    // Fixes the random draws, and with them the outcome: the test needs the hero to win. A change
    // in how often numbers are drawn before or during the battle can turn the result.
    Random::seed(5);
    Director::getInstance()->replaceScene(MainScene::scene());
    MainScene* hub = ready<MainScene>();
    ASSERT_TRUE(hub);
    tap(hub->getButton("btnBattleView"));
    PvPScene* ranking = nullptr;
    ASSERT_TRUE(runUntil([&] {
        ranking = running<PvPScene>();
        return ranking && !overlayOpen() && ranking->getRankingView()->getRows().size() == 8;
    })) << "eight challengers";
    EXPECT_EQ(m_hosts.fieldsOf(game("GetPvPRankings")), (Fields{{"uid", kUid}}));

    // The second row is Cassia's, uid p2002, which the request must name as the enemy.
    PvPRankingItem* cassia = ranking->getRankingView()->getRows()[1].get();
    EXPECT_EQ(cassia->getNameLabel()->getString(), "Cassia");
    tap(cassia->getChallengeButton());
    BattleScene* battle = ready<BattleScene>();
    ASSERT_TRUE(battle);
    EXPECT_EQ(m_hosts.fieldsOf(game("OffLinePvP")), (Fields{{"sender_uid", kUid}, {"enemy_uid", "p2002"}}));
    // From here the battle plays itself; the test taps nothing more until the result view is
    // there.
    tap(battle->getHostingButton());
    // The report and the view are awaited one after the other, so a timeout tells which of them
    // did not come.
    ASSERT_TRUE(runUntil([&] { return asked("leavePvP") == 1; })) << "the leave report";
    ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() != nullptr; })) << "the result view";

    const Fields leave = m_hosts.fieldsOf(game("leavePvP"));
    EXPECT_EQ(valueOf(leave, "uid"), kUid);
    EXPECT_EQ(valueOf(leave, "battleMod"), "2");
    EXPECT_EQ(valueOf(leave, "isCompete"), "0");
    // The signature is the MD5 of uid, salt and sn, joined in this order without separators. The
    // sn is read from the report itself, as the test cannot know it beforehand.
    EXPECT_EQ(
        valueOf(leave, "key"),
        ClientLogic::stringGetMd5(std::string(kUid) + WebSettings::signingSalt() + valueOf(leave, "sn")));
    RewardView* view = RewardView::getRewardView();
    // Fatal, because the score and glory below are those of a victory.
    ASSERT_EQ(valueOf(leave, "isWinner"), "1") << "the seed wins";
    EXPECT_EQ(view->getPvPScoreValue()->getString(), "1680");
    EXPECT_EQ(view->getPvPGloryValue()->getString(), "170");
    EXPECT_TRUE(view->getMedal()->isVisible()) << "the score band";

    // Keeps the view alive after it leaves the screen, since the loop below goes on using it.
    RefPtr<RewardView> shown(view);
    const size_t rankingsBefore = asked("GetPvPRankings");
    // The condition also does the tapping. In each round it dismisses a presented reward if there
    // is one, otherwise presses OK once the button is enabled and touches are dispatched, and then
    // looks for the ranking. The two taps exclude each other, so OK is never pressed under a
    // reward.
    ASSERT_TRUE(runUntil([&] {
        if (RewardItem::getRewardItem()) {
            TouchDispatcher::getInstance()->tap(Point(100, 100));
        } else if (RewardView::getRewardView() && shown->getOkButton()->isEnabled() &&
                   TouchDispatcher::getInstance()->isDispatchEvents()) {
            tap(shown->getOkButton());
        }
        return running<PvPScene>() != nullptr && !overlayOpen();
    })) << "a new ranking screen";
    // Exactly one more request: the new screen loads its own list and does not show the old one.
    EXPECT_EQ(asked("GetPvPRankings"), rankingsBefore + 1) << "it asks again";
    // Taking the ranking away must uncover the hub, which shows that the screen was laid over it
    // and did not replace it.
    Director::getInstance()->popScene();
    EXPECT_TRUE(ready<MainScene>()) << "over the hub";
}

}  // namespace
