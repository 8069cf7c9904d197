#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Client/BattleScene/BattleScene.h"
#include "Client/WebClientTest.h"
#include "Model/Board/CBBInit.h"

class Battle;
class Creature;
class Role;
class ServerLogic;

// The player's requests that reach the embedded battle server, in order, with the
// fields the screen's tests look at. It follows the server across a switch
// of transport (attach on every frame).
class ServerRequests {
public:
    struct Seen {
        unsigned short id = 0;
        // REQ_SelectTargetOk: target, type, side; REQ_UseSkill and
        // REQ_CancleSkill: role, skill; REQ_ChangeTurn: side, round;
        // REQ_BackControl: role; REQ_BBAnalysis: kind.
        int a = 0;
        int b = 0;
        int c = 0;
    };

    void attach(const std::shared_ptr<ServerLogic>& server);
    size_t count(unsigned short id) const;
    std::vector<Seen> of(unsigned short id) const;
    void clear() { m_seen.clear(); }

private:
    void onRequest(GameEvent* event);

    std::vector<std::weak_ptr<ServerLogic>> m_attached;
    std::vector<Seen> m_seen;
};

// The battle screen as a player meets it: the launched application with
// its client logic, in-process transport and scripted web back end
// (WebClientTest), a player past the tutorial (step 91) with a user id,
// taps at the laid-out widgets and frames at 1/60 s.
//
// A test either plays a battle on the embedded server (ScreenBattleEntry)
// or gives the client a battle of its own (makeBattle) and delivers the
// server's events itself on the application's remote bus (deliver).
class BattleScreenFixture : public WebClientTest {
public:
    static constexpr int kHeroData = 2;
    static constexpr int kBossData = 1101;
    // The ids the battle server gives: the opponent's role is made first.
    static constexpr int kEnemyId = 1;
    static constexpr int kHeroId = 2;

    BattleScreenFixture();
    ~BattleScreenFixture() override;

    // Frames at 1/60 s; the server's requests are followed meanwhile.
    void frames(int count = 1);
    void seconds(float time);
    // Frames until the playback queue is empty (at most the limit).
    int settle(int limit = 3000);
    void tap(engine::Node* node);
    void tapAt(const engine::Point& world);
    // The board cell's centre in the window.
    engine::Point cellPoint(int x, int y) const;

    // The client's battle: the player's hero (role 2) on `mySide` and a
    // computer opponent (role 1101) on the other side, with the own role
    // record as the server's RSP_RoleReady leaves it; the side to act is
    // the player's. An open screen leaves first.
    void makeBattle(int mySide = 1);
    // Opens the battle screen on a board without moves (one frame).
    BattleScene* openScreen();
    // Delivers an event on the application's remote bus, as the server's.
    void deliver(const std::shared_ptr<GameEvent>& event);
    // A turn notice played to its end: the banner and the release.
    void playTurn(int roleId, int round = 1);
    // A creature summoned into a slot and its summon played.
    std::shared_ptr<Creature> summon(int roleId, int slot, int objectId, const std::string& name = "Wolf");

    std::shared_ptr<Battle> battle() const;
    std::shared_ptr<Role> hero() const;
    std::shared_ptr<Role> enemy() const;
    std::shared_ptr<ServerLogic> server() const;
    const std::vector<std::string>& effects() const;
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();

    BattleScene* m_screen = nullptr;
    ServerRequests m_requests;

private:
    size_t m_effectsSeen = 0;
};
