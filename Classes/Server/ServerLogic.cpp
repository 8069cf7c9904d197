/*
 * Routes client requests over the remote bus to the handlers that subsystems and the server itself
 * installed, and sends events back through the network by pid. init sets the network, installs the
 * subsystems, adds the role selection handler and loads the tables. Computer turns raised while a
 * request is being handled wait in a queue shared by receiveClientEvent, deferComputerTurn and
 * tick, which run it only when no delivery is in progress.
 */
#include "Server/ServerLogic.h"

#include "Battle/Role.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/INetWork.h"
#include "Server/AI.h"
#include "Server/BattleSvr.h"
#include "Server/ISubSystem.h"
#include "Server/Player.h"
#include "Server/SceneSvr.h"

int ServerLogic::s_pid = 0;

class ServerLogic::Busy {
public:
    // A count and not a flag, because a handler may itself call receiveClientEvent, as the scene
    // server does to start a battle. Only the outermost delivery brings it back to 0.
    explicit Busy(ServerLogic& server) : m_server(server) { ++m_server.m_busy; }
    ~Busy() { --m_server.m_busy; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ServerLogic& m_server;
};

std::vector<ServerLogic::SubSystemFactory> ServerLogic::defaultSubSystems() {
    return {[] { return std::make_shared<BattleSvr>(); }, [] { return std::make_shared<SceneSvr>(); }};
}

ServerLogic::ServerLogic(std::vector<SubSystemFactory> stdSubSystems)
    : m_stdSubSystems(std::move(stdSubSystems)) {}

ServerLogic::~ServerLogic() = default;

void ServerLogic::init(INetWork* network) {
    OnChangeNetWork(network);
    insallstdSubSystem();
    registAllRemoteEvent();
    GameRes::loadRes(false);
}

void ServerLogic::OnChangeNetWork(INetWork* network) {
    // Null keeps the present network, so this call can replace a network but not remove one.
    if (network) m_network = network;
}

void ServerLogic::insallstdSubSystem() {
    for (const auto& make : m_stdSubSystems) installSubSystem(make());
}

void ServerLogic::installSubSystem(const std::shared_ptr<ISubSystem>& subSystem) {
    if (!subSystem) return;
    std::string name = subSystem->getName();
    // The first subsystem of a name wins. A second one is dropped before its install runs, so its
    // handlers never reach the bus.
    if (m_subSystems.count(name)) return;
    subSystem->install(this);
    m_subSystems[name] = subSystem;
}

std::shared_ptr<ISubSystem> ServerLogic::findSubSystem(const std::string& name) const {
    auto found = m_subSystems.find(name);
    return found == m_subSystems.end() ? nullptr : found->second;
}

void ServerLogic::registAllRemoteEvent() {
    installRemoteEventHandle(EventCallback(this, &ServerLogic::handelReqSelectRole));
}

void ServerLogic::receiveClientEvent(GameEvent* event) {
    {
        // The inner block ends the delivery before runDeferredTurns is called; with busy still
        // alive, that call would return at once.
        Busy busy(*this);
        m_remoteBus.notify(event);
    }
    runDeferredTurns();
}

void ServerLogic::deferComputerTurn(const std::weak_ptr<AI>& computer, int roleId) {
    m_deferredTurns.push_back({computer, roleId});
    runDeferredTurns();
}

void ServerLogic::runDeferredTurns() {
    if (m_busy > 0) return;
    // Each turn counts as a delivery: the turns it gives rise to wait for
    // this loop.
    Busy busy(*this);
    // The limit spans all calls between two ticks. With 300 turns waiting, 256 run and 44 stay for
    // the next tick. An entry leaves the queue before its turn is played, since that turn may
    // append others, and a computer that is gone still uses up one of the 256.
    while (!m_deferredTurns.empty() && m_turnsThisTick < s_computerTurnsPerTick) {
        ++m_turnsThisTick;
        DeferredTurn turn = std::move(m_deferredTurns.front());
        m_deferredTurns.pop_front();
        if (auto computer = turn.computer.lock()) computer->takeTurn(turn.roleId);
    }
}

void ServerLogic::send2Client(const std::shared_ptr<GameEvent>& event, int pid) {
    if (!m_network) return;
    event->pid = pid;
    m_network->sentToClient(event, pid);
}

void ServerLogic::broadcast(const std::shared_ptr<GameEvent>& event) {
    if (!m_network) return;
    for (const auto& [pid, player] : m_players) m_network->sentToClient(event, pid);
}

void ServerLogic::broadcast(const std::shared_ptr<GameEvent>& event, int except) {
    if (!m_network) return;
    for (const auto& [pid, player] : m_players) {
        if (pid != except) m_network->sentToClient(event, pid);
    }
}

void ServerLogic::playerEnter(int pid) {
    auto entered = EV_PlayerEnter::create();
    entered->playerId = pid;
    // Stored before the broadcast, so the newcomer also receives its own EV_PlayerEnter, ahead of
    // the answer. Entering again under the same pid replaces the Player and with it the role it
    // held.
    m_players[pid] = std::make_shared<Player>(this, pid);
    broadcast(entered);
    auto answer = RSP_PlayerEnter::create();
    answer->playerId = pid;
    send2Client(answer, pid);
}

void ServerLogic::playerLeave(int pid) {
    auto left = EV_PlayerLeave::create();
    left->playerId = pid;
    // Sent before the erase, so the leaving player is told as well.
    broadcast(left);
    m_players.erase(pid);
}

std::shared_ptr<Player> ServerLogic::findPlayer(int pid) const {
    auto found = m_players.find(pid);
    return found == m_players.end() ? nullptr : found->second;
}

std::shared_ptr<Role> ServerLogic::findPlayerRole(int pid) const {
    auto player = findPlayer(pid);
    return player ? player->getRole() : nullptr;
}

void ServerLogic::handelReqSelectRole(REQ_SelectRole* request) {
    auto player = findPlayer(request->pid);
    if (!request->role || !player) return;
    if (const auto& old = player->getRole()) old->setControl(nullptr);
    const auto& role = request->role;
    player->controlRole(role);
    // An AI already standing behind the role is kept; a role with no back controller, or one of
    // another kind, gets a new AI.
    auto* held = dynamic_cast<AI*>(role->getBackControl());
    auto standby = held ? held->shared_from_this() : std::make_shared<AI>(this);
    standby->backcontrolRole(role);

    // Only when exactly two players are connected is the other one told.
    if (m_players.size() != 2) return;
    for (const auto& [pid, other] : m_players) {
        if (pid != request->pid) send2Client(SEV_PvPRoleJoin::create(), pid);
    }
}

void ServerLogic::tick(unsigned long t) {
    // Reset first, so that turns left over from the last tick get a fresh allowance before the
    // subsystems run.
    m_turnsThisTick = 0;
    runDeferredTurns();
    for (const auto& [name, subSystem] : m_subSystems) subSystem->tick(t);
}

int ServerLogic::nextPID() {
    return ++s_pid;
}

void ServerLogic::resetPID() {
    s_pid = 0;
}
