#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Battle/Battle.h"
#include "Battle/Board/CBejeweledReplay.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Events/Events.h"
#include "NetWork/INetWorkClient.h"
#include "NetWork/LocalNetWork.h"
#include "Server/BattleSvr.h"
#include "Server/ServerLogic.h"

// A small client of the in-process transport that does what the client
// logic does around a battle: it sends the start requests stamped with its
// player id, confirms entry once the battle has begun (after the delivery
// that brought the news, as the loading screen would), optionally hands its
// role to automatic play, keeps a replay of the board from every
// NTF_BBAnalysis, compares it with the server's board, and counts what it
// receives.
class BattleClient : public INetWorkClient {
public:
    using Observer = std::function<void(const std::shared_ptr<GameEvent>&)>;

    // Not owned: the transport holds the client, so the client only points back.
    void attach(LocalNetWork* network) { m_network = network; }

    void receiveServerEvent(const std::shared_ptr<GameEvent>& event) override {
        if (!event) return;
        ++m_received;
        if (event->getEventId() < m_counts.size()) ++m_counts[event->getEventId()];
        if (m_observer) m_observer(event);
        // By id: the casts of a type test per event would cost more than
        // the client's whole bookkeeping.
        switch (event->getEventId()) {
            case RSP_PlayerEnter::s_eventId:
                m_pid = as<RSP_PlayerEnter>(event).playerId;
                break;
            case RSP_RoleReady::s_eventId:
                onReady(as<RSP_RoleReady>(event));
                break;
            case NTF_BattleBegin::s_eventId:
                onBegin(as<NTF_BattleBegin>(event));
                break;
            case NTF_BBAnalysis::s_eventId:
                onMoves(as<NTF_BBAnalysis>(event));
                break;
            case NTF_ChangeTurn::s_eventId:
                m_turnRoleId = as<NTF_ChangeTurn>(event).roleId;
                break;
            case NTF_BattleEnd::s_eventId:
                onEnd(as<NTF_BattleEnd>(event));
                break;
            default:
                break;
        }
    }
    int getLocalPlayerId() const override { return m_pid; }

    void send(const std::shared_ptr<GameEvent>& request) {
        request->pid = m_pid;
        m_network->sentToServer(request);
    }

    // Selects the role, creates a battle of the mode against the role-table
    // opponent (with npcHp HP when above 0) and starts it on the stage.
    void startBattle(const std::shared_ptr<Role>& role, int npcRoleId, int mode, int npcLevel, int stageId,
                     int npcHp = 0) {
        m_ended = false;
        m_winner = 0;
        m_myRoleId = 0;
        m_replayFaults = 0;
        auto select = REQ_SelectRole::create();
        select->role = role;
        send(select);
        auto create = REQ_CreateBattle::create();
        create->npcRoleId = npcRoleId;
        create->mode = mode;
        create->npcLevel = npcLevel;
        create->npcHp = npcHp;
        send(create);
        auto start = REQ_StartBattle::create();
        start->stageId = stageId;
        send(start);
    }

    // Sends what waits on the end of a delivery: the entry confirmation and
    // then, with automatic play, the hand-over of the role.
    void pump() {
        if (!m_enterPending) return;
        m_enterPending = false;
        // The moves held back until now arrive together, after the server's
        // board has taken them all: they are compared once, at the end.
        m_holdingComparison = true;
        send(REQ_EnterBattleOk::create());
        m_holdingComparison = false;
        if (m_heldMoves > 0) compareBoards();
        m_heldMoves = 0;
        if (!m_autoPlay || m_myRoleId == 0) return;
        auto handOver = REQ_BackControl::create();
        handOver->roleId = m_myRoleId;
        send(handOver);
    }

    void tick(unsigned long t) { m_network->tick(t); }

    void setAutoPlay(bool on) { m_autoPlay = on; }
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    const std::shared_ptr<ServerLogic>& server() const { return m_network->getServerLogic(); }
    // The client's copy of the board, as the notices have shaped it.
    CBejeweledReplay& replay() { return m_replay; }
    bool ended() const { return m_ended; }
    int winner() const { return m_winner; }
    int myRoleId() const { return m_myRoleId; }
    // The role named by the last turn notice.
    int turnRoleId() const { return m_turnRoleId; }
    int replayFaults() const { return m_replayFaults; }
    // Moves, over every battle of this client, after which its board differed
    // from the server's (or the replay failed).
    long movesOutOfStep() const { return m_movesOutOfStep; }
    long received() const { return m_received; }
    long count(unsigned short eventId) const { return eventId < m_counts.size() ? m_counts[eventId] : 0; }

private:
    template <class T>
    static const T& as(const std::shared_ptr<GameEvent>& event) {
        return static_cast<const T&>(*event);
    }
    void onReady(const RSP_RoleReady& ready) {
        if (ready.side == 1) m_myRoleId = ready.roleId;
    }
    void onBegin(const NTF_BattleBegin& begin) {
        if (begin.board) m_replay = CBejeweledReplay(*begin.board);
        m_enterPending = true;
    }
    void onMoves(const NTF_BBAnalysis& moves) {
        if (!m_replay.apply(moves.waves)) {
            ++m_replayFaults;
            ++m_movesOutOfStep;
            return;
        }
        if (m_holdingComparison) {
            ++m_heldMoves;
            return;
        }
        compareBoards();
    }
    // The server has resolved a move in full before it reports it.
    void compareBoards() {
        auto battles = std::dynamic_pointer_cast<BattleSvr>(server()->findSubSystem("battle"));
        auto battle = battles ? battles->findBattleWithPlayer(m_pid) : nullptr;
        if (!battle) return;
        CBBInit board;
        battle->getBoard().getBBInit(board);
        if (!(m_replay.getBoard() == board)) ++m_movesOutOfStep;
    }
    void onEnd(const NTF_BattleEnd& end) {
        m_ended = true;
        m_winner = end.winner;
    }

    LocalNetWork* m_network = nullptr;
    Observer m_observer;
    CBejeweledReplay m_replay;
    // Received events by id; every id of the catalogue is below 256.
    std::array<long, 256> m_counts{};
    long m_received = 0;
    int m_pid = 0;
    int m_myRoleId = 0;
    int m_turnRoleId = 0;
    int m_winner = 0;
    int m_replayFaults = 0;
    long m_movesOutOfStep = 0;
    int m_heldMoves = 0;
    bool m_holdingComparison = false;
    bool m_enterPending = false;
    bool m_autoPlay = true;
    bool m_ended = false;
};

// A client with its own in-process transport and embedded server.
struct BattleSession {
    BattleSession() { client->attach(&network); }

    std::shared_ptr<BattleClient> client = std::make_shared<BattleClient>();
    LocalNetWork network{client};
};
