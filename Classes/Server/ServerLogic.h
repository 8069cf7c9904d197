#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Model/EventOperator.h"

class AI;
class GameEvent;
class INetWork;
class ISubSystem;
class Player;
class REQ_SelectRole;
class Role;

// The embedded game server: the connected players by pid, the subsystems by
// name, and the remote bus on which every client request is handled.
class ServerLogic {
public:
    using SubSystemFactory = std::function<std::shared_ptr<ISubSystem>()>;

    // The standard set, in install order: the battle server, then the scene
    // server.
    static std::vector<SubSystemFactory> defaultSubSystems();

    explicit ServerLogic(std::vector<SubSystemFactory> stdSubSystems = defaultSubSystems());
    virtual ~ServerLogic();
    ServerLogic(const ServerLogic&) = delete;
    ServerLogic& operator=(const ServerLogic&) = delete;

    void init(INetWork* network);
    void OnChangeNetWork(INetWork* network);
    void insallstdSubSystem();
    void installSubSystem(const std::shared_ptr<ISubSystem>& subSystem);
    std::shared_ptr<ISubSystem> findSubSystem(const std::string& name) const;
    void registAllRemoteEvent();

    void installRemoteEventHandle(const EventCallback& callback) { m_remoteBus.install(callback); }
    void installLocalEventHandle(const EventCallback& callback) { m_localBus.install(callback); }
    // Handles a request; computer turns it gives rise to run once it has
    // been handled.
    void receiveClientEvent(GameEvent* event);
    void postLocalEvent(const std::shared_ptr<GameEvent>& event) { m_localBus.notify(event.get()); }

    void send2Client(const std::shared_ptr<GameEvent>& event, int pid);
    void broadcast(const std::shared_ptr<GameEvent>& event);
    void broadcast(const std::shared_ptr<GameEvent>& event, int except);

    void playerEnter(int pid);
    void playerLeave(int pid);
    std::shared_ptr<Player> findPlayer(int pid) const;
    std::shared_ptr<Role> findPlayerRole(int pid) const;
    const std::map<int, std::shared_ptr<Player>>& getPlayers() const { return m_players; }

    void handelReqSelectRole(REQ_SelectRole* request);

    // Runs a computer player's answer to a turn notice once the delivery in
    // progress has returned, or at once outside any delivery. A computer
    // turn started inside the notice that ends another turn would nest the
    // whole battle on the stack; these run one after another instead.
    // At most s_computerTurnsPerTick of them run between two ticks: an
    // ordinary battle (under 200 turns) still plays out within the request
    // that hands it to the computer, and one that the computer would play on
    // for ever (heroes of billions of HP) goes on at the following ticks
    // instead of freezing the game inside one request.
    void deferComputerTurn(const std::weak_ptr<AI>& computer, int roleId);
    static constexpr int s_computerTurnsPerTick = 256;
    size_t pendingComputerTurns() const { return m_deferredTurns.size(); }

    virtual void tick(unsigned long t);

    // Player ids are unique for the whole process: 1, 2, 3, ...
    static int nextPID();
    // For tests only: the next nextPID() returns 1 again.
    static void resetPID();

private:
    static int s_pid;

    class Busy;
    void runDeferredTurns();

    std::vector<SubSystemFactory> m_stdSubSystems;
    EventOperator m_remoteBus;
    EventOperator m_localBus;
    INetWork* m_network = nullptr;
    std::map<int, std::shared_ptr<Player>> m_players;
    std::map<std::string, std::shared_ptr<ISubSystem>> m_subSystems;
    // Deliveries in progress; deferred turns run when it falls to 0.
    int m_busy = 0;
    // The computer and the role whose turn was announced; a computer gone
    // by then plays nothing.
    struct DeferredTurn {
        std::weak_ptr<AI> computer;
        int roleId = 0;
    };
    std::deque<DeferredTurn> m_deferredTurns;
    int m_turnsThisTick = 0;
};
