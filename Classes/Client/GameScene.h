#pragma once

#include "platform/menus/Menu.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"

class RSP_EnterScene;

// The developers' menu: the embedded server's test paths (a battle against
// the default computer opponent, a duel as host or as client through the
// relay, a hot-seat battle of two players on one device, the walk map) and
// the login and skill screens. No screen of the game opens it; a hot-seat
// battle's end comes back to it.
class GameScene : public engine::Layer {
public:
    static constexpr const char* kRoom = "Velmora";
    static constexpr const char* kPicture = "Radudedid.png";
    static constexpr const char* kFont = "SimHei";
    static constexpr float kFontSize = 32;
    static constexpr float kSceneFadeSeconds = 1.2f;
    static constexpr float kLoginTintSeconds = 0.5f;
    // A join gives up after this many frames (15 s, the matchmaking limit).
    static constexpr int kJoinGiveUpFrames = 900;

    static engine::Scene* scene();
    // A new menu, autoreleased; it selects the in-process transport.
    static GameScene* node();

    void menuLogin(engine::Ref* sender);
    void menuSceneTest(engine::Ref* sender);
    void menuSinglePlayCallback(engine::Ref* sender);
    void menuExitCallback(engine::Ref* sender);
    void menuServerCallback(engine::Ref* sender);
    void menuClientCallback(engine::Ref* sender);
    void menuBattleCallback(engine::Ref* sender);
    void menuHotSeatCallback(engine::Ref* sender);
    // The walk map entered: the map scene replaces the menu.
    void onEnterScene(RSP_EnterScene* answer);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~GameScene() override;

    engine::Menu* getMenu() const { return m_menu; }
    bool isJoining() const { return m_joinFrames >= 0; }
    // The next hot-seat battle's first player id (1, 3, 5, ...).
    static int getHotSeatCounter() { return s_hotSeatCounter; }
    // Tests: the counter from 1.
    static void resetHotSeatCounter() { s_hotSeatCounter = 1; }

protected:
    GameScene() = default;

private:
    // While joining, once per frame: the join's requests when the relay
    // and the host have let the player in, or the give-up.
    void pollJoin(float dt);
    void startHotSeat(float dt);
    void bindRemoteEvents(bool install);

    engine::Menu* m_menu = nullptr;
    bool m_bound = false;
    // Frames since "Join" was chosen; -1 while not joining.
    int m_joinFrames = -1;

    static int s_hotSeatCounter;
};
