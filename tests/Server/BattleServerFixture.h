#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "ResTestFolder.h"
#include "Server/BattleSvr.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/base/Random.h"

// An embedded server with its standard subsystems over the sample data, a
// transport that records what it is given, and helpers that speak for
// players the way their clients would.
class BattleServerFixture : public ::testing::Test {
protected:
    BattleServerFixture() : m_res(VELMORA_RESOURCES) {
        ServerLogic::resetPID();
        engine::Random::seed(7);
        m_server.init(&m_network);
        m_svr = std::dynamic_pointer_cast<BattleSvr>(m_server.findSubSystem("battle"));
    }
    ~BattleServerFixture() override {
        ServerLogic::resetPID();
        engine::Random::reset();
    }

    int enter() {
        int pid = ServerLogic::nextPID();
        m_server.playerEnter(pid);
        return pid;
    }

    template <class E>
    std::shared_ptr<E> send(std::shared_ptr<E> event, int pid) {
        event->pid = pid;
        m_server.receiveClientEvent(event.get());
        return event;
    }

    // A hero of the role table selected by the player; a higher level
    // gives more battle points, so the side moves first.
    std::shared_ptr<Role> hero(int pid, int level = 1, int roleId = 1) {
        auto role = std::make_shared<Role>();
        role->import(GameRes::resFindRoleData(roleId));
        role->m_level = level;
        role->recover(-1);
        auto select = REQ_SelectRole::create();
        select->role = role;
        send(select, pid);
        return role;
    }

    void create(int pid, int mode, int npcRoleId = 101, int npcHp = 0,
                std::shared_ptr<Role> opponent = nullptr) {
        auto request = REQ_CreateBattle::create();
        request->mode = mode;
        request->npcRoleId = npcRoleId;
        request->npcLevel = 1;
        request->npcHp = npcHp;
        request->opponentRole = std::move(opponent);
        send(request, pid);
    }

    void start(int pid, int stage = 10101) {
        auto request = REQ_StartBattle::create();
        request->stageId = stage;
        send(request, pid);
    }

    void enterOk(int pid) { send(REQ_EnterBattleOk::create(), pid); }

    void swap(int pid, CCXY a, CCXY b, int kind = 1) {
        auto request = REQ_BBAnalysis::create();
        request->kind = kind;
        request->a = a;
        request->b = b;
        send(request, pid);
    }

    // A live duel between two players at their first turn: A (level 10,
    // side 1, moving first) created it, B joined, both confirmed entry.
    std::shared_ptr<Battle> duel(int stage = 10101) {
        m_a = enter();
        m_b = enter();
        m_heroA = hero(m_a, 10);
        m_heroB = hero(m_b, 1);
        create(m_a, 1);
        send(REQ_RandomJoinBattle::create(), m_b);
        start(m_a, stage);
        enterOk(m_a);
        enterOk(m_b);
        m_network.sent.clear();
        return m_svr->findBattleWithPlayer(m_a);
    }

    std::vector<Delivery> sentTo(int pid) const {
        std::vector<Delivery> to;
        for (const auto& delivery : m_network.sent) {
            if (delivery.to == pid) to.push_back(delivery);
        }
        return to;
    }

    template <class T>
    std::vector<std::shared_ptr<T>> all(int pid) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& delivery : sentTo(pid)) {
            if (auto typed = std::dynamic_pointer_cast<T>(delivery.event)) found.push_back(typed);
        }
        return found;
    }

    // A swap that makes a line, from the board's own search.
    static std::pair<CCXY, CCXY> matchingSwap(Battle& battle) {
        auto best = battle.getBoard().seekEliminateBest(0, nullptr);
        return {{best->x1, best->y1}, {best->x2, best->y2}};
    }

    // A swap of two neighbours that makes no line, tried on a copy.
    static std::pair<CCXY, CCXY> idleSwap(Battle& battle) {
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x + 1 < 6; ++x) {
                CBejeweledBoardS copy = battle.getBoard();
                CCWaves waves;
                if (!copy.replaceBejeweled(waves, {x, y}, {x + 1, y})) return {{x, y}, {x + 1, y}};
            }
        }
        return {{0, 0}, {0, 0}};
    }

    ResTestFolder m_res;
    RecordingNetWork m_network;
    ServerLogic m_server;
    std::shared_ptr<BattleSvr> m_svr;
    int m_a = 0;
    int m_b = 0;
    std::shared_ptr<Role> m_heroA;
    std::shared_ptr<Role> m_heroB;
};
