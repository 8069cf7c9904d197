#pragma once

#include <memory>

#include "Model/RegisteredObj.h"

class BattleEventListener;
class Creature;
class GameEvent;
class Role;
class Team;

// One battle between side 1 (the creator's) and side 2. Every unit in it
// takes its object id from the battle's counter.
class Battle : public RegisteredObj<Battle> {
public:
    static constexpr const char* s_objName = "Battle";

    Battle();
    Battle(int id, int creator);

    void resetBattle();
    void addRole(int side, const std::shared_ptr<Role>& role, bool replace);
    std::shared_ptr<Team> getTeam(int side) const;
    std::shared_ptr<Team> getCurrentTeam() const { return getTeam(m_currentSide); }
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

    // Turn flow: the side that moves first in every round; the end of a move,
    // which passes the turn on and ends the round; the creature exchange;
    // the next round; the spire backups.
    int checkFirstTeam();
    void moveEnd();
    void creatureAttack();
    void nextRound();
    void spireBackupSommon();

    bool sommon(const std::shared_ptr<Creature>& creature, Role* summoner, int slot);
    void setWinner(int deadRoleId);
    void rebindBattle();
    void cleanupDieCreature();
    void tick(unsigned long) {}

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
    bool m_backupSommoned[2][4] = {};

private:
    // The role's move begins: its turn notice, or it is passed over.
    void beginMove(const std::shared_ptr<Role>& role);
    void exchange(int slot);

    BattleEventListener* m_listener = nullptr;
};
