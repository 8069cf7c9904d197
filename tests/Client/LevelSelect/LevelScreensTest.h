#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/WebClientTest.h"
#include "platform/base/RefPtr.h"
#include "platform/director/Director.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

class CardData;
class GameEvent;
class LevelScene;
class LevelSelectScene;
class MessageBox3;
class Role;

namespace engine {
class Node;
}

// The campaign screens as a player meets them: the launched application
// with its client logic and embedded battle server, a player with a hero
// (level 8, class 1, 30 energy, 100 diamonds), an empty bag, two cards in
// team slots 0 and 1 (collection slots 101 and 102) and a third card
// (103) out of the team; the game server scripted, taps and drags at the
// laid-out nodes, frames at 1/60 s.
class LevelScreensTest : public WebClientTest {
protected:
    static constexpr const char* kUid = "u7";
    static constexpr int kHeroLevel = 8;
    static constexpr int kEnergy = 30;
    static constexpr int kDiamonds = 100;

    LevelScreensTest();
    ~LevelScreensTest() override;

    Role& hero() { return *m_hero; }
    std::shared_ptr<CardData> card(int slot) const;

    // The level selection for the scene, running after one frame; it lives
    // as long as the test.
    LevelSelectScene* showLevels(int difficulty, int scene, int level);
    // The pre-battle screen running, after one frame (its step request
    // sent, not answered); it lives as long as the test.
    LevelScene* showPreBattle();
    // The screen of the running scene, once any transition is over.
    template <class T>
    static T* running() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    // Touches at the middle of a node as it stands on the screen.
    static engine::Point middleOf(engine::Node* node);
    static void tap(engine::Node* node);
    // Finger down on one node, moved in steps, lifted over the point.
    static void drag(engine::Node* from, const engine::Point& to);

    // The two-button boxes open in the running scene.
    std::vector<MessageBox3*> confirmations() const;
    // The scripted game server; fresh() replaces it with one that has
    // answered and been sent nothing (a canned answer stays the answer to
    // every later request of its method until another is added).
    engine::ScriptedHttpBackend& server() { return m_server ? *m_server : web(); }
    engine::ScriptedHttpBackend& fresh();
    // The requests sent to a game method so far.
    std::vector<std::string> bodiesOf(const std::string& method,
                                      const std::string& service = "velmora.asmx") const;
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();

    // The totals of every EV_UpdateDiamend raised on the local bus.
    std::vector<int> m_diamondTotals;

private:
    void onDiamonds(GameEvent* event);

    std::shared_ptr<Role> m_hero;
    std::shared_ptr<engine::ScriptedHttpBackend> m_server;
    // The screens shown, kept for the checks a test makes after they left.
    std::vector<engine::RefPtr<engine::Node>> m_shown;
    size_t m_effectsSeen = 0;
};
