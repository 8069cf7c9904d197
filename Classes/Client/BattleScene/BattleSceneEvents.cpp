// The battle screen's event handling: what each server event does on
// arrival, and the playback record it becomes. Records hold copies, so the
// queue never shares the dispatcher's event.
#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Client/ClientLogic.h"
#include "Model/Board/CBBInit.h"
#include "platform/base/Log.h"

namespace {

// Copies the received event and marks the copy with pid -1; the original stays untouched. Only the
// event object itself is duplicated: a member that is a shared pointer would still lead to the
// same target in both.
template <class T>
std::shared_ptr<T> copyOf(const T& event) {
    auto copy = std::make_shared<T>(event);
    copy->pid = -1;
    return copy;
}

std::shared_ptr<CNventCache> record(int kind) {
    return std::make_shared<CNventCache>(kind);
}

}  // namespace

// Both overloads end here, so this one null check also covers a notice that arrives without a
// board. The pointer is moved into the record, not the board's contents copied.
void BattleScene::OnEventS2CInit(std::shared_ptr<CBBInit> board) {
    if (!board) return;
    auto init = record(CNventCache::NC_INIT);
    init->m_board = std::move(board);
    queue(init);
}

void BattleScene::OnEventS2CInit(NTF_BattleBegin* notice) {
    if (notice) OnEventS2CInit(notice->board);
}

void BattleScene::onEventS2CAnalysis(NTF_BBAnalysis* ev) {
    auto moves = record(CNventCache::NC_ANALYSIS);
    moves->m_waves = ev->waves;
    queue(moves);
}

void BattleScene::onEventAttack(EV_Attack* ev) {
    auto attack = record(CNventCache::NC_ATTACK);
    attack->m_attack = copyOf(*ev);
    queue(attack);
}

void BattleScene::onEventCreatureDie(EV_CreatureDie* ev) {
    auto death = record(CNventCache::NC_CREATUREDIE);
    death->m_creatureDie = copyOf(*ev);
    queue(death);
}

// Queues no record. From here on onEventS2CChangeTurn returns at its first check, so turn changes
// that arrive after a role's death are never played.
void BattleScene::onEventRoleDie(EV_RoleDie*) {
    m_battleOver = true;
}

// The friend's role takes the fallen hero's place at once: it joins team 1
// under the ids the server gave it and becomes the local role. Joining
// before the record is queued lets a record that plays at once find it.
void BattleScene::onEventFriendBackup(EV_FriendBackup* ev) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Role> local = widget_client::localRole();
    // The backup hangs on the local role, so a missing local role also ends in a null backup, and
    // the single check below covers both before anything is changed.
    std::shared_ptr<Role> backup = local ? local->m_backupRole : nullptr;
    if (!fight || !backup) {
        engine::log("EV_FriendBackup for role %d dropped: no backup role", ev->fallenRoleId);
        return;
    }
    fight->addRole(1, backup, false);
    // The server's ids replace those the backup held before. This has to come before the queue
    // call, because the record names the role by the same backupRoleId.
    backup->m_objectId = ev->backupRoleId;
    backup->m_pid = ev->backupPlayerId;
    logic->setOverrideRole(backup);
    auto joined = record(CNventCache::NC_FRIENDBACKUP);
    joined->m_friendBackup = copyOf(*ev);
    queue(joined);
}

void BattleScene::onEventSommon(NTF_Sommon* ev) {
    auto summon = record(CNventCache::NC_SOMMON);
    summon->m_sommon = copyOf(*ev);
    queue(summon);
}

void BattleScene::onEventUseSkill(NTF_UseSkill* ev) {
    auto cast = record(CNventCache::NC_USESKILL);
    cast->m_useSkill = copyOf(*ev);
    queue(cast);
}

void BattleScene::onEventAddEffect(NTF_AddEffect* ev) {
    auto added = record(CNventCache::NC_ADDEFFECT);
    added->m_addEffect = copyOf(*ev);
    queue(added);
}

void BattleScene::onEventRemoveEffect(NTF_RemoveEffect* ev) {
    auto removed = record(CNventCache::NC_REMOVEEFFECT);
    removed->m_removeEffect = copyOf(*ev);
    queue(removed);
}

void BattleScene::onEventTrigerEffect(NTF_TrigerEffect* ev) {
    auto triggered = record(CNventCache::NC_TRIGEREFFECT);
    triggered->m_trigerEffect = copyOf(*ev);
    queue(triggered);
}

void BattleScene::onEventTrigerAwake(NTF_TrigerAwake* ev) {
    auto awake = record(CNventCache::NC_TRIGERAWAKE);
    awake->m_trigerAwake = copyOf(*ev);
    queue(awake);
}

void BattleScene::onEventPropertyChange(EV_PropertyChange* ev) {
    auto change = record(CNventCache::NC_PROPERTYCHANGE);
    change->m_propertyChange = copyOf(*ev);
    queue(change);
}

// Applies the new skills on arrival instead of queueing a record, so they can be in force while
// earlier records still wait to play.
void BattleScene::onEventSkillChange(EV_SkillChange* ev) {
    std::shared_ptr<Battle> fight = battle();
    std::shared_ptr<Creature> unit = fight ? fight->findCreature(ev->creatureId, false) : nullptr;
    if (unit) unit->m_skills = ev->skills;
}

// A duel host may send the end twice; only the first is played.
void BattleScene::onEventBattleEnd(NTF_BattleEnd* ev) {
    // Returning here leaves m_battleEndHeard unset, so an end that arrives while there is no
    // battle does not block a later one.
    std::shared_ptr<Battle> fight = battle();
    if (!fight) return;
    if (m_battleEndHeard) {
        engine::log("NTF_BattleEnd for winner %d dropped: the battle has ended", ev->winner);
        return;
    }
    m_battleEndHeard = true;
    std::shared_ptr<Role> first = fight->m_team1->getRoleByIndex(0);
    std::shared_ptr<Role> second = fight->m_team2->getRoleByIndex(0);
    // The kind is 1 when the first team's leading role won, 2 for the second team's, and 3 when
    // the winner is neither. With leading ids 7 and 9, winner 9 gives 2 and winner 4 stays at 3.
    int kind = 3;
    if (first && ev->winner == first->m_objectId) kind = 1;
    if (second && ev->winner == second->m_objectId) kind = 2;
    roleSound(first, second, kind);
    // Input stops on arrival, not when the queued end plays.
    setTouchEnabled(false);
    auto end = record(CNventCache::NC_BATTLEEND);
    end->m_winner = ev->winner;
    queue(end);
}

// These notices skip the playback queue. runEliminate takes one from the front each time a group
// is eliminated on screen, so arrival order is what pairs a notice with its group.
void BattleScene::onEventS2CEliminate(EV_Eliminate* ev) {
    m_eliminates.push_back(copyOf(*ev));
}

void BattleScene::onEventResetSelectControl(EV_ResetSelectControl*) {
    m_selectControl.reset();
}
