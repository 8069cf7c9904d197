#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Battle/BattleEventListener.h"
#include "Model/EventOperator.h"
#include "Server/ISubSystem.h"

class AI;
class Battle;
class Creature;
class Role;
class Skill;
class EV_ChangeStone;
class EV_ExplodeStone;
class EV_FriendBackup;
class EV_FriendBackupSommon;
class EV_RequestBattleEnd;
class EV_RoleDie;
class REQ_BackControl;
class REQ_BBAnalysis;
class REQ_CancleSkill;
class REQ_ChangeTurn;
class REQ_CreateBattle;
class REQ_EnterBattleOk;
class REQ_RandomJoinBattle;
class REQ_SelectTargetOk;
class REQ_StartBattle;
class REQ_UseSkill;

// The "battle" subsystem of the embedded server: creates battles, seats and
// starts them, routes every battle request to its battle, handles what the
// battles hand back (deaths, friend backups, stone changes by skills) and
// ends a decided battle at the next tick. It owns the computer opponents it
// makes for computer sides.
class BattleSvr : public ISubSystem, public BattleEventListener {
public:
    static constexpr int s_fixedStageFirst = 10101;
    static constexpr int s_fixedStageLast = 10103;

    BattleSvr();
    ~BattleSvr() override;

    std::string getName() override { return "battle"; }
    void onInstall() override;
    void tick(unsigned long t) override;
    void handleBattleEvent(const std::shared_ptr<EVF_BattleEvent>& event) override;

    int getNextBattleId() { return ++m_lastBattleId; }
    std::shared_ptr<Battle> findBattle(int battleId) const;
    // The live battle a unit is bound to; empty when it is in none.
    std::shared_ptr<Battle> findBattleOf(const Creature& unit) const;
    std::shared_ptr<Role> findRole(int roleId) const;
    std::shared_ptr<Battle> findBattleWithPlayer(int pid) const;
    std::shared_ptr<Battle> currentEventBattle() const { return findBattle(m_eventBattleId); }
    const std::map<int, std::shared_ptr<Battle>>& getBattles() const { return m_battles; }
    const std::map<int, std::shared_ptr<AI>>& getComputerOpponents() const { return m_computerOpponents; }

    // mode is a BattleMode.
    std::shared_ptr<Battle> initBattle(int mode, int npcRoleId, int creatorPid, int npcLevel, int npcPower,
                                       int npcHp);
    void BattleBeginSommon(const std::shared_ptr<Battle>& battle, int side,
                           std::vector<std::shared_ptr<Creature>>& summoned);
    void endBatttle(int battleId);

    // Client requests (and the computer opponents' ones, pid -1).
    void handelReqCreateBattle(REQ_CreateBattle* request);
    void handelReqRandomJoin(REQ_RandomJoinBattle* request);
    void handelReqStartBattleBegin(REQ_StartBattle* request);
    void handelReqEnterBattleOk(REQ_EnterBattleOk* request);
    void onEventC2SAnalysis(REQ_BBAnalysis* request);
    void onSelectTargetOk(REQ_SelectTargetOk* request);
    void handelReqUseSkill(REQ_UseSkill* request);
    void handelReqCancleSkill(REQ_CancleSkill* request);
    void onEventC2SBkControl(REQ_BackControl* request);
    void onEventC2SChangeTurn(REQ_ChangeTurn* request);
    void handleSurrender(EV_RequestBattleEnd* request);

    // Events handed back by battles.
    void onBattleEnd(EV_RoleDie* event);
    void onChangeStone(EV_ChangeStone* event);
    void onExplodeStone(EV_ExplodeStone* event);
    void onFriendBackup(EV_FriendBackup* event);
    void onFriendBackupSommon(EV_FriendBackupSommon* event);

    // The team selector of a skill's target region for a caster of a side:
    // 0 own side, 1 the other side, 2 both (3); 0 for any other region.
    static int teamSelector(int targetRegion, int side);

private:
    // The role a request names, when the sender may speak for it: its
    // controller's player, or -1 from inside the server.
    std::shared_ptr<Role> findCommandedRole(int roleId, int pid) const;
    bool isOnTurn(const Battle& battle, const Role& role) const;
    bool isValidTarget(Battle& battle, const Role& caster, const Skill& skill, int targetKind,
                       int target) const;
    void seatComputer(const std::shared_ptr<Battle>& battle, const std::shared_ptr<Role>& role);
    void sendJoin(int pid, int result, int battleId);
    void startSequence(const std::shared_ptr<Battle>& battle, int stageId);
    void releaseRole(const std::shared_ptr<Role>& role);

    std::map<int, std::shared_ptr<Battle>> m_battles;
    EventOperator m_battleBus;
    int m_lastBattleId = 0;
    int m_eventBattleId = -1;
    std::map<int, std::shared_ptr<AI>> m_computerOpponents;
};
