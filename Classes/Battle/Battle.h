#pragma once

#include <memory>
#include <vector>

#include "Battle/Board/CBejeweledBoardS.h"
#include "Model/Board/CCAnalysis.h"
#include "Model/Board/CCAnalysisRequest.h"
#include "Model/RegisteredObj.h"

class BattleCmd;
class BattleEventListener;
class CardData;
class Creature;
class GameEvent;
class Role;
class Team;

// One battle between side 1 (the creator's) and side 2. Every unit in it
// takes its object id from the battle's counter. The battle decides whose
// move it is, ends turns and rounds, runs the creature exchange and records
// the winner; the battle server drives its start and its requests.
class Battle : public RegisteredObj<Battle> {
public:
    static constexpr const char* s_objName = "Battle";
    // Rounds in a row in which no role could be offered a move before the
    // turn loop gives up (no rule ends such a battle; it waits instead).
    static constexpr int s_maxIdleRounds = 100;
    static constexpr int s_sceneBossId = 1031001;

    Battle();
    Battle(int id, int creator);
    ~Battle() override;

    void resetBattle();
    void addRole(int side, const std::shared_ptr<Role>& role, bool replace);
    // Empty for any other side; the team lives as long as the battle holds it.
    const std::shared_ptr<Team>& getTeam(int side) const;
    const std::shared_ptr<Team>& getCurrentTeam() const { return getTeam(m_currentSide); }
    std::shared_ptr<Role> getCurrentRole() const;
    std::shared_ptr<Role> findRole(int objectId) const;
    std::shared_ptr<Role> findPlayerRole(int pid) const;
    std::shared_ptr<Creature> findCreature(int objectId, bool withDead) const;
    std::shared_ptr<Team> getEnemyTeam(int objectId) const;
    std::shared_ptr<Role> getEnemyRole(int objectId, int index) const;

    // To every role of both sides (side 1 first).
    void broadcast(const std::shared_ptr<GameEvent>& event);
    void broadcast(const std::shared_ptr<GameEvent>& event, int pid);
    // In-server: wrapped for the listener.
    void postEvent(const std::shared_ptr<GameEvent>& event);
    void registEventHandle(BattleEventListener* listener) { m_listener = listener; }

    // Turn flow.
    int checkFirstTeam();
    void initBattle();
    bool isStarted() const { return m_started; }
    void moveBegin();
    virtual void runAnalysis(int pid, CCAnalysisRequest& request);
    virtual void endAnalysisS(int pid, CCWaves& waves);
    virtual void endAnalysisC(int, std::shared_ptr<CCAnalysis>&) {}
    void moveEnd();
    void nextRound();
    void creatureAttack();

    // Summons.
    bool sommon(const std::shared_ptr<Creature>& creature, Role* summoner, int slot);
    // A creature made from one of the master's cards, with the next object
    // id; opening summons also take the card's awakening and attendance.
    // Empty when the creature table has no element for the card.
    std::shared_ptr<Creature> createCardCreature(const Role& master, const CardData& card, bool opening);
    // A summoned creature's arrival: its summon hook, the list of arrivals
    // whose abilities run once all have come, and its first-round state.
    void sommonArrived(const std::shared_ptr<Creature>& creature, Role& summoner,
                       std::vector<std::shared_ptr<Creature>>& summoned);
    void spireBackupSommon();
    bool isBackupSommoned(int side, int key) const;
    void setBackupSommoned(int side, int key);

    void setWinner(int deadRoleId);
    void endBattle();

    // Start-of-battle effects, in the order the battle server calls them.
    void onActiveGemEffect();
    void onActiveFateEff();
    void onResetHp();
    void onActiveAwakeEff();
    void onActiveSceneActEffect();
    void initMana();
    void onRemoveGemEffect();
    void onRemoveFateEff();
    void onRemoveSceneActEffect();

    void eventCacheOn();
    void eventCacheEnd();
    void rebindBattle();
    void cleanupDieCreature();
    void tick(unsigned long) {}

    CBejeweledBoardS& getBoard() { return m_board; }
    const CBejeweledBoardS& getBoard() const { return m_board; }
    const std::shared_ptr<BattleCmd>& getPendingCmd() const { return m_pendingCmd; }
    void setPendingCmd(std::shared_ptr<BattleCmd> cmd) { m_pendingCmd = std::move(cmd); }

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    int m_id = 0;
    int m_creator = 0;
    std::shared_ptr<Team> m_team1;
    std::shared_ptr<Team> m_team2;
    int m_round = 1;
    int m_currentSide = 1;
    int m_currentRoleIndex = 0;
    int m_mode = 0;
    int m_npcRoleId = 0;
    int m_lastObjectId = 0;
    bool m_ended = false;
    int m_winner = 0;
    int m_firstSide = 0;
    // Set by initBattle: a battle starts once.
    bool m_started = false;
    bool m_backupSommoned[2][4] = {};
    CBejeweledBoardS m_board;

private:
    enum class TurnStep { MoveEnd, NewRound };

    // The turn loop behind moveEnd and nextRound: passes over roles that
    // cannot act without recursing, in the order the recursive rules give.
    void runTurnLoop(TurnStep step);
    // One pass of moveEnd; returns the step that follows, or false when the
    // loop stops.
    bool advanceMove(TurnStep& step);
    bool beginRound(TurnStep& step, int& idleRounds);
    // The turn notice of the current role; false (and the role marked as
    // having acted) when it cannot act.
    bool offerTurn();
    void exchangeSlot(int slot);
    void strikePair(const std::shared_ptr<Creature>& a, const std::shared_ptr<Creature>& b);
    std::shared_ptr<Role> sceneBoss() const;

    std::shared_ptr<BattleCmd> m_pendingCmd;
    BattleEventListener* m_listener = nullptr;
};
