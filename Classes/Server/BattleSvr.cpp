/*
 * Turns requests from players and computer opponents into calls on the battles held in m_battles.
 * Request handlers sit on the server's remote bus; what a battle hands back comes through
 * handleBattleEvent and the private m_battleBus, with m_eventBattleId naming the battle concerned.
 * A battle is created and seated, started by its creator, and then played through swaps, skills
 * and target answers. A decided battle is only marked with m_ended; tick later calls endBatttle,
 * which announces the result, releases the roles and erases the battle.
 */
#include "Server/BattleSvr.h"

#include <boost/container/small_vector.hpp>

#include <cstdlib>

#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Battle/UseSkillCmd.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Server/AI.h"
#include "Server/Player.h"
#include "Server/ServerLogic.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {
bool onBoard(const CCXY& cell) {
    return cell.x >= 0 && cell.x < kBoardSize && cell.y >= 0 && cell.y < kBoardSize;
}

// Exactly one step apart in a row or column: (3,4) and (3,5) give 0 + 1 = 1, a diagonal pair gives
// 2 and a cell with itself gives 0.
bool neighbours(const CCXY& a, const CCXY& b) {
    return onBoard(a) && onBoard(b) && std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

// Whether the sender of a request may act for the role: the player that
// controls it, or the server's own computer player (pid -1) when it controls
// the role or plays it automatically.
bool maySpeakFor(const Role& role, int pid) {
    IRoleController* controller = role.getControl();
    // A client's pid must match the front controller; being the role's standby does not count.
    if (pid != -1) return controller && controller->getPID() == pid;
    if (controller && controller->getType() == IRoleController::kComputer) return true;
    return role.m_autoPlay && role.getBackControl();
}

// The pid a turn notice carries: -1 for a role an AI controls, and the role's own m_pid when it
// has no controller.
int controllerPid(const Role& role) {
    IRoleController* controller = role.getControl();
    return controller ? controller->getPID() : role.m_pid;
}
}  // namespace

BattleSvr::BattleSvr() = default;

BattleSvr::~BattleSvr() = default;

void BattleSvr::onInstall() {
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::handelReqCreateBattle));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::handelReqRandomJoin));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::handelReqStartBattleBegin));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::handelReqEnterBattleOk));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::onEventC2SAnalysis));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::onSelectTargetOk));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::handelReqUseSkill));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::handelReqCancleSkill));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::onEventC2SBkControl));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::onEventC2SChangeTurn));
    m_server->installRemoteEventHandle(EventCallback(this, &BattleSvr::handleSurrender));
    // The handlers below find their battle through currentEventBattle, so they work only while
    // handleBattleEvent is running.
    m_battleBus.install(EventCallback(this, &BattleSvr::onBattleEnd));
    m_battleBus.install(EventCallback(this, &BattleSvr::onChangeStone));
    m_battleBus.install(EventCallback(this, &BattleSvr::onExplodeStone));
    m_battleBus.install(EventCallback(this, &BattleSvr::onFriendBackup));
    m_battleBus.install(EventCallback(this, &BattleSvr::onFriendBackupSommon));
}

// Ending a battle erases it from the map being walked, so the loop must stop there. At most one
// battle ends per call, and those after it in id order wait for the next call.
void BattleSvr::tick(unsigned long t) {
    for (const auto& [id, battle] : m_battles) {
        if (battle->m_ended) {
            endBatttle(id);
            return;
        }
        battle->tick(t);
    }
}

void BattleSvr::handleBattleEvent(const std::shared_ptr<EVF_BattleEvent>& event) {
    if (!event || !event->event) return;
    // A handler can make a battle raise another event before it returns, so the outer id is kept
    // and put back afterwards. Outside events the id is -1, which finds no battle because ids
    // start at 1.
    int outer = m_eventBattleId;
    m_eventBattleId = event->battleId;
    m_battleBus.notify(event->event.get());
    m_eventBattleId = outer;
}

// ---- Look-ups ----

std::shared_ptr<Battle> BattleSvr::findBattle(int battleId) const {
    auto found = m_battles.find(battleId);
    return found == m_battles.end() ? nullptr : found->second;
}

std::shared_ptr<Battle> BattleSvr::findBattleOf(const Creature& unit) const {
    if (!unit.m_battle) return nullptr;
    // Matched by address: a unit never reads through a pointer to a battle
    // that may be gone.
    for (const auto& [id, battle] : m_battles) {
        if (battle.get() == unit.m_battle) return battle;
    }
    return nullptr;
}

std::shared_ptr<Role> BattleSvr::findRole(int roleId) const {
    for (const auto& [id, battle] : m_battles) {
        if (auto role = battle->findRole(roleId)) return role;
    }
    return nullptr;
}

// A role with the right id that the sender may not command does not stop the search, since the
// same object id can turn up in another battle.
std::shared_ptr<Role> BattleSvr::findCommandedRole(int roleId, int pid) const {
    for (const auto& [id, battle] : m_battles) {
        auto role = battle->findRole(roleId);
        if (role && maySpeakFor(*role, pid)) return role;
    }
    return nullptr;
}

std::shared_ptr<Battle> BattleSvr::findBattleWithPlayer(int pid) const {
    auto role = m_server->findPlayerRole(pid);
    return role ? findBattleOf(*role) : nullptr;
}

// Roles are compared by object id within the one battle given. A battle that has not started, has
// ended or has no current role is nobody's turn.
bool BattleSvr::isOnTurn(const Battle& battle, const Role& role) const {
    auto current = battle.getCurrentRole();
    return battle.isStarted() && !battle.m_ended && current && current->m_objectId == role.m_objectId;
}

int BattleSvr::teamSelector(int targetRegion, int side) {
    // For the other side, side 1 gives 1 % 2 + 1 = 2 and side 2 gives 2 % 2 + 1 = 1.
    if (targetRegion == 0) return side;
    if (targetRegion == 1) return side % 2 + 1;
    if (targetRegion == 2) return TS_BOTH;
    return 0;
}

// ---- Creation and joining ----

std::shared_ptr<Battle> BattleSvr::initBattle(int mode, int npcRoleId, int creatorPid, int npcLevel,
                                              int npcPower, int npcHp) {
    int id = getNextBattleId();
    auto battle = std::make_shared<Battle>(id, creatorPid);
    battle->m_mode = mode;
    battle->m_npcRoleId = npcRoleId;
    // Only this mode fills side 2 here; in other modes it stays empty until the create request's
    // opponent or a joining player is seated.
    if (mode == BM_COMPUTER) {
        auto role = std::make_shared<Role>();
        if (TiXmlElement* data = GameRes::resFindRoleData(npcRoleId)) role->import(data);
        // Set after the import so that the requested values have the last word.
        role->m_level = npcLevel;
        role->m_summonLevel = npcPower;
        role->recover(-1);
        // A positive npcHp replaces both current and base hp, after recover so that recover cannot
        // overwrite it. Zero or less keeps the hp the role already has.
        if (npcHp > 0) {
            role->m_hp = npcHp;
            role->m_baseHp = npcHp;
        }
        seatComputer(battle, role);
    }
    m_battles[id] = battle;
    return battle;
}

void BattleSvr::seatComputer(const std::shared_ptr<Battle>& battle, const std::shared_ptr<Role>& role) {
    auto computer = std::make_shared<AI>(m_server);
    computer->controlRole(role);
    battle->addRole(2, role, false);
    // This entry keeps the AI alive after the call returns; releaseRole drops it when the battle
    // ends.
    m_computerOpponents[role->m_objectId] = computer;
}

// Result 0 means seated, with the battle's id; the refusals send -1 with battle id 0.
void BattleSvr::sendJoin(int pid, int result, int battleId) {
    auto answer = RSP_JoinBattle::create();
    answer->result = result;
    answer->battleId = battleId;
    m_server->send2Client(answer, pid);
}

void BattleSvr::handelReqCreateBattle(REQ_CreateBattle* request) {
    auto player = m_server->findPlayer(request->pid);
    if (!player) return;
    auto battle = initBattle(request->mode, request->npcRoleId, request->pid, request->npcLevel,
                             request->npcPower, request->npcHp);
    if (request->mode >= BM_STORED_TEAM && request->mode <= BM_SPIRE && request->opponentRole)
        seatComputer(battle, request->opponentRole);
    // From here on the battle hands its events to handleBattleEvent.
    battle->registEventHandle(this);
    if (!player->getRole()) return;
    battle->addRole(1, player->getRole(), false);
    sendJoin(request->pid, 0, battle->m_id);
}

void BattleSvr::handelReqRandomJoin(REQ_RandomJoinBattle* request) {
    // A player sits in one battle at a time.
    if (findBattleWithPlayer(request->pid)) {
        sendJoin(request->pid, -1, 0);
        return;
    }
    // Only a live duel still waiting for its opponent, and not one's own.
    std::vector<std::shared_ptr<Battle>> open;
    for (const auto& [id, battle] : m_battles) {
        if (battle->m_mode == BM_LIVE_DUEL && !battle->isStarted() && !battle->m_ended &&
            battle->getTeam(2)->m_roles.empty() && battle->m_creator != request->pid) {
            open.push_back(battle);
        }
    }
    if (open.empty()) {
        sendJoin(request->pid, -1, 0);
        return;
    }
    // The check for an empty list keeps the divisor above zero. With 3 open battles, a draw of 7
    // picks index 1.
    auto& battle = open[engine::Random::next() % static_cast<long>(open.size())];
    auto player = m_server->findPlayer(request->pid);
    if (!player || !player->getRole()) return;
    battle->addRole(2, player->getRole(), false);
    sendJoin(request->pid, 0, battle->m_id);
}

// ---- Start ----

void BattleSvr::handelReqStartBattleBegin(REQ_StartBattle* request) {
    auto battle = findBattleWithPlayer(request->pid);
    if (!battle || battle->m_creator != request->pid) return;
    // A battle starts once.
    if (battle->isStarted() || battle->m_ended) return;
    // startSequence uses both masters without checking them, so each side must have a role at
    // index 0 by now.
    if (!battle->getTeam(1)->getRoleByIndex(0) || !battle->getTeam(2)->getRoleByIndex(0)) return;
    startSequence(battle, request->stageId);
}

// The order matters to the clients: both masters ready, then the begin notice with the filled
// board, then the opening summons and effects, and the first turn last.
void BattleSvr::startSequence(const std::shared_ptr<Battle>& battle, int stageId) {
    for (int side = 1; side <= 2; ++side) {
        auto master = battle->getTeam(side)->getRoleByIndex(0);
        auto ready = RSP_RoleReady::create();
        ready->roleId = master->m_objectId;
        ready->side = side;
        master->notify(ready);
    }

    auto begin = NTF_BattleBegin::create();
    begin->battle = battle;
    auto& board = battle->getBoard();
    // Stage ids 10101 to 10103, both ends included, use a fixed layout; any other id gets a random
    // board. Either way the board is filled before getBBInit writes it into the notice.
    if (stageId >= s_fixedStageFirst && stageId <= s_fixedStageLast) {
        board.fixedInit(stageId);
    } else {
        board.randInit();
    }
    board.getBBInit(*begin->board);
    battle->broadcast(begin);

    // Switched on after the begin notice has gone out, so the caching covers only what follows it.
    battle->eventCacheOn();
    battle->initBattle();
    std::vector<std::shared_ptr<Creature>> summoned;
    // Room for both sides' usual opening, in one allocation.
    summoned.reserve(8);
    BattleBeginSommon(battle, 1, summoned);
    BattleBeginSommon(battle, 2, summoned);
    // Run once both sides have been placed, so the effects of side 1's creatures already meet side
    // 2's opening creatures.
    for (auto& creature : summoned) creature->onSommonExec();

    battle->onActiveGemEffect();
    battle->onActiveFateEff();
    battle->onResetHp();
    battle->onActiveAwakeEff();
    battle->onActiveSceneActEffect();
    battle->initMana();
    // The opening may already have decided the battle.
    if (battle->m_ended) return;

    // Sent last, so that no role is told to play before the opening effects and mana are in place.
    // Without a current role, both ids are 0.
    auto turn = NTF_ChangeTurn::create();
    auto current = battle->getCurrentRole();
    turn->roleId = current ? current->m_objectId : 0;
    turn->playerId = current ? controllerPid(*current) : 0;
    turn->round = battle->m_round;
    battle->broadcast(turn);
}

void BattleSvr::BattleBeginSommon(const std::shared_ptr<Battle>& battle, int side,
                                  std::vector<std::shared_ptr<Creature>>& summoned) {
    auto team = battle ? battle->getTeam(side) : nullptr;
    auto master = team ? team->getRoleByIndex(0) : nullptr;
    if (!master) return;
    // A master with a level override of 0 or more brings its spire cards; the others bring their
    // deck.
    bool spire = master->m_levelOverride >= 0;
    const auto& deck = spire ? master->m_spireCards : master->m_deck;
    // The cards as they were: the summons' notices reach code that may
    // change the deck. A deck holds a few, so the copy stays off the heap.
    boost::container::small_vector<std::pair<int, std::shared_ptr<CardData>>, 8> cards(deck.begin(),
                                                                                       deck.end());
    for (const auto& [key, card] : cards) {
        if (!card) continue;
        int front = key;
        if (key > 4) {
            // A spire backup comes in at the start only when its front slot is free.
            if (master->m_spireCards.count(key - 4)) continue;
            // Key 6 stands behind front 2 and gets here only when the spire cards have no key 2.
            front = key - 4;
        }
        auto creature = battle->createCardCreature(*master, *card, true);
        // Spire fronts count from 1 and slots from 0, so front 2 lands in slot 1, while a deck key
        // is used as the slot unchanged. A card that cannot be created or placed is skipped before
        // a backup gets marked as summoned.
        if (!creature || !battle->sommon(creature, master.get(), spire ? front - 1 : front)) continue;
        if (key > 4) battle->setBackupSommoned(side, key);
        // The list goes along so that the caller can run onSommonExec when all placing is done.
        battle->sommonArrived(creature, *master, summoned);
    }
}

void BattleSvr::handelReqEnterBattleOk(REQ_EnterBattleOk* request) {
    // Sends the notices held for this player in their order and returns to direct sending.
    if (auto player = m_server->findPlayer(request->pid)) player->cacheEnd();
}

// ---- Moves, skills and targets ----

void BattleSvr::onEventC2SAnalysis(REQ_BBAnalysis* request) {
    // Only players' swaps are taken here; a computer player's pid is turned away.
    if (request->pid == -1) return;
    auto role = m_server->findPlayerRole(request->pid);
    auto battle = role ? findBattleOf(*role) : nullptr;
    if (!battle || !isOnTurn(*battle, *role)) return;
    // Clients only swap two neighbouring stones; stone changes are the skills' own.
    if (request->kind != AT_SWAP || !neighbours(request->a, request->b)) return;

    CCAnalysisRequest move;
    move.type = AT_SWAP;
    move.a = request->a;
    move.b = request->b;
    battle->runAnalysis(request->pid, move);

    auto mover = NTF_BBAnalysis::create();
    auto others = NTF_BBAnalysis::create();
    // The first wave is the swap itself. If the list is swap, A, B, the other clients get all
    // three and the mover gets only A and B.
    bool matched = battle->getBoard().replaceBejeweled(others->waves, move.a, move.b);
    // The mover's client has already shown the swap wave, and undoes a
    // swap without a match by itself.
    if (matched) mover->waves.assign(others->waves.begin() + 1, others->waves.end());
    if (!mover->waves.empty()) {
        if (auto player = m_server->findPlayer(request->pid)) player->notify(mover);
        battle->broadcast(others, request->pid);
    }
    // Called after the notices, so the waves go out ahead of anything that ending the move sends.
    // A swap without a match gets here too, with an empty list.
    battle->endAnalysisS(request->pid, mover->waves);
}

bool BattleSvr::isValidTarget(Battle& battle, const Role& caster, const Skill& skill, int targetKind,
                              int target) const {
    int selector = teamSelector(skill.m_targetRegion, caster.m_side);
    auto allowed = [&](bool wantRole) {
        auto unit = battle.findCreature(target, false);
        if (!unit || unit->isDie() || unit->isRole() != wantRole) return false;
        // The selector is the caster's own side, the other side or both; with TS_BOTH the unit's
        // side no longer matters.
        return selector == TS_BOTH || unit->m_side == selector;
    };
    int x = 0;
    int y = 0;
    switch (skill.m_targetKind) {
        case TK_MONSTER:
            return targetKind == TK_MONSTER && allowed(false);
        case TK_ROLE:
            return targetKind == TK_ROLE && allowed(true);
        case TK_CREATURE:
            // A skill that takes any creature is answered with the concrete kind, monster or role,
            // and the unit found must be of that kind.
            return (targetKind == TK_MONSTER && allowed(false)) || (targetKind == TK_ROLE && allowed(true));
        case TK_STONE:
            // The target is a stone's object id. Only whether it is on the board counts; the
            // coordinates found are dropped.
            return targetKind == TK_STONE && battle.getBoard().seekBejeweledXY(target, x, y);
        case TK_SOMMON:
            // The target is a slot number, from 0 up to but not including Team::s_slots.
            return targetKind == TK_SOMMON && selector != TS_NONE && target >= 0 && target < Team::s_slots;
        default:
            return targetKind == skill.m_targetKind;
    }
}

void BattleSvr::onSelectTargetOk(REQ_SelectTargetOk* request) {
    auto role = findCommandedRole(request->roleId, request->pid);
    auto battle = role ? findBattleOf(*role) : nullptr;
    if (!battle || !isOnTurn(*battle, *role)) return;
    auto command = battle->getPendingCmd();
    if (!command) return;
    // Only the caster answers its own question, with a target the skill may take.
    auto cast = std::dynamic_pointer_cast<UseSkillCmd>(command);
    if (cast && cast->m_roleId != role->m_objectId) return;
    auto skill = cast ? role->findSkill(cast->m_skillId, false) : nullptr;
    // A refused target leaves the command pending, so the caster can still answer the same
    // question with another one.
    if (skill && !isValidTarget(*battle, *role, *skill, request->targetType, request->target)) return;
    // The local pointer keeps the command alive while it runs. It is cleared only afterwards, and
    // the move ends last, when no question is open any more.
    command->excute(battle.get(), request->targetType, request->target);
    battle->setPendingCmd(nullptr);
    battle->moveEnd();
}

void BattleSvr::handelReqUseSkill(REQ_UseSkill* request) {
    auto role = findCommandedRole(request->roleId, request->pid);
    auto battle = role ? findBattleOf(*role) : nullptr;
    if (!battle || !isOnTurn(*battle, *role)) return;
    auto skill = role->findSkill(request->skillId, false);
    if (!skill) return;
    if (skill->m_targetKind != TK_NONE) {
        // Stored before the question is sent: a computer player answers at once, from within
        // notify, and onSelectTargetOk would otherwise find no command to carry out.
        battle->setPendingCmd(std::make_shared<UseSkillCmd>(skill->m_id, role->m_objectId));
        auto question = NTF_SelectTarget::create();
        question->targetType = skill->m_targetKind;
        question->mode = 1;
        question->teamSelector = teamSelector(skill->m_targetRegion, role->m_side);
        question->roleId = role->m_objectId;
        question->skillId = skill->m_id;
        role->notify(question);
        return;
    }
    // A skill that asks for no target falls on the caster itself, unless its region is the other
    // side. Then it goes to the enemy role at index 0, and without one nothing is cast.
    if (skill->m_targetRegion != 1) {
        skill->cast(role, TK_NONE, role->m_objectId);
        return;
    }
    if (auto enemy = battle->getEnemyRole(role->m_objectId, 0)) skill->cast(role, TK_NONE, enemy->m_objectId);
}

void BattleSvr::handelReqCancleSkill(REQ_CancleSkill* request) {
    auto player = m_server->findPlayer(request->pid);
    if (!player) return;
    const auto& role = player->getRole();
    if (!role) {
        engine::log("handelReqCancleSkill:_player->m_currentRole null");
        return;
    }
    if (!role->m_battle) {
        engine::log("_player->m_currentRole->m_battl null");
        return;
    }
    // With the command gone, a late answer to the question ends in onSelectTargetOk without
    // effect.
    if (auto battle = findBattleOf(*role)) battle->setPendingCmd(nullptr);
}

// Each request flips automatic play, and only for a role that has a standby controller. Switching
// it off just clears the flag.
void BattleSvr::onEventC2SBkControl(REQ_BackControl* request) {
    auto role = findCommandedRole(request->roleId, request->pid);
    if (!role || !role->getBackControl()) return;
    if (role->m_autoPlay) {
        role->m_autoPlay = false;
        return;
    }
    role->m_autoPlay = true;
    auto battle = findBattleOf(*role);
    if (!battle || !battle->isStarted() || battle->m_ended || battle->m_currentSide != role->m_side) return;
    // The side's turn was announced before automatic play came on, so the standby gets a turn
    // notice of its own, sent to it alone.
    auto turn = NTF_ChangeTurn::create();
    turn->roleId = role->m_objectId;
    turn->playerId = role->m_pid;
    turn->round = battle->m_round;
    role->getBackControl()->notify(turn);
}

void BattleSvr::onEventC2SChangeTurn(REQ_ChangeTurn* request) {
    auto role = m_server->findPlayerRole(request->pid);
    auto battle = role ? findBattleOf(*role) : nullptr;
    if (!battle || !battle->isStarted()) return;
    // Drops requests that come too late, such as one made for round 5 that arrives in round 6, and
    // those for a side that is not the sender's.
    if (battle->m_round != request->round || battle->m_currentSide != request->side ||
        role->m_side != request->side)
        return;
    // A move begun and ended at once, without touching the board.
    battle->moveBegin();
    battle->moveEnd();
}

void BattleSvr::handleSurrender(EV_RequestBattleEnd* request) {
    auto role = m_server->findPlayerRole(request->pid);
    if (!role) {
        auto answer = EV_RespondBattleEnd::create();
        answer->result = 1;
        m_server->send2Client(answer, request->pid);
        return;
    }
    auto battle = findBattleOf(*role);
    role->m_hp = 0;
    role->m_backupRole.reset();
    role->m_friendUid.clear();
    role->m_friendhood = 0;
    role->die();
    if (battle) battle->m_ended = true;
}

// ---- Events handed back by battles ----

void BattleSvr::onBattleEnd(EV_RoleDie* event) {
    auto battle = currentEventBattle();
    if (!battle) return;
    battle->setWinner(event->roleId);
    // Only marked: the battle is still in the middle of handing back this event, so tick ends it
    // later.
    battle->m_ended = true;
}

void BattleSvr::onChangeStone(EV_ChangeStone* event) {
    auto battle = currentEventBattle();
    if (!battle) return;
    auto notice = NTF_BBAnalysis::create();
    // No client has shown these waves yet, so everybody gets the full list, unlike after a
    // player's swap.
    battle->getBoard().changeBejeweled(notice->waves, CCXYZTOGroup(event->cells.begin(), event->cells.end()));
    // A change that changed nothing is no move: no notice, and the turn stays as it is.
    if (notice->waves.empty()) return;
    battle->broadcast(notice);
    // Pid 0 stands where a player's swap passes the mover's pid, as no player made this move.
    battle->endAnalysisS(0, notice->waves);
}

void BattleSvr::onExplodeStone(EV_ExplodeStone* event) {
    auto battle = currentEventBattle();
    if (!battle || !event->cell) return;
    auto notice = NTF_BBAnalysis::create();
    battle->getBoard().explodeBejeweled(notice->waves, *event->cell);
    // As with changed stones, an explosion without effect sends nothing and does not end a move.
    if (notice->waves.empty()) return;
    battle->broadcast(notice);
    battle->endAnalysisS(0, notice->waves);
}

void BattleSvr::onFriendBackup(EV_FriendBackup* event) {
    auto battle = currentEventBattle();
    // The fallen role of this battle: object ids repeat across battles.
    auto fallen = battle ? battle->findRole(event->fallenRoleId) : nullptr;
    // Only side 1's master has a friend to stand in for it.
    if (!fallen || !fallen->m_backupRole || fallen != battle->getTeam(1)->getRoleByIndex(0)) return;
    auto side1 = battle->getTeam(1);
    // A copy, because a dying creature may take itself out of the team's map during the loop.
    auto creatures = side1->m_creatures;
    for (auto& [slot, creature] : creatures) {
        if (creature) creature->die();
    }
    side1->m_creatures.clear();
    side1->m_teamEffects.clear();
    auto backup = fallen->m_backupRole;
    // The controller moves over before the backup joins, so notices caused by joining already have
    // a receiver. A player's own role becomes the backup as well, and its later requests act for
    // that one.
    if (IRoleController* controller = fallen->getControl()) controller->controlRole(backup);
    battle->addRole(1, backup, true);
    backup->m_acted = true;
}

void BattleSvr::onFriendBackupSommon(EV_FriendBackupSommon*) {
    auto battle = currentEventBattle();
    if (!battle) return;
    std::vector<std::shared_ptr<Creature>> summoned;
    // The same two steps as at the start of a battle, for side 1 alone: place all the cards first,
    // then run the creatures' summon effects.
    BattleBeginSommon(battle, 1, summoned);
    for (auto& creature : summoned) creature->onSommonExec();
}

// ---- End ----

void BattleSvr::endBatttle(int battleId) {
    auto battle = findBattle(battleId);
    if (!battle) return;
    auto end = NTF_BattleEnd::create();
    end->winner = battle->m_winner;
    // Sent while the roles still have their controllers, since releaseRole cuts those links and
    // the notice could no longer reach the players.
    battle->broadcast(end);
    for (int side = 1; side <= 2; ++side) {
        auto team = battle->getTeam(side);
        // Releasing a role can change the team's list.
        boost::container::small_vector<std::shared_ptr<Role>, 4> roles(team->m_roles.begin(),
                                                                       team->m_roles.end());
        for (auto& role : roles) {
            if (role) releaseRole(role);
        }
    }
    battle->endBattle();
    // The local pointer keeps the battle alive until this function returns, even though the map
    // lets go of it here.
    m_battles.erase(battleId);
}

void BattleSvr::releaseRole(const std::shared_ptr<Role>& role) {
    IRoleController* controller = role->getControl();
    // Read before the links are cut, because it decides below how the role is let go. A role
    // without a controller counts as a player's.
    bool computer = controller && controller->getType() == IRoleController::kComputer;
    if (controller) controller->resetRole();
    // The standby may outlive the battle, so it has to forget the role as well.
    if (IRoleController* standby = role->getBackControl()) standby->resetRole();
    // Unlinked before the role leaves: what leaving changes is no news to the
    // clients, whose last word of the battle is NTF_BattleEnd. The battle is
    // about to go; the role may live on in its player's records.
    role->setControl(nullptr);
    role->setBackControl(nullptr);
    role->m_battle = nullptr;
    if (!computer) {
        role->leaveBattle();
        return;
    }
    // Object ids repeat across battles: drop the entry only when it is this role's.
    auto entry = m_computerOpponents.find(role->m_objectId);
    if (entry != m_computerOpponents.end() && entry->second.get() == controller)
        m_computerOpponents.erase(entry);
}
