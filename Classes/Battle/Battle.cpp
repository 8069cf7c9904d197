#include "Battle/Battle.h"

#include "Battle/BattleEventListener.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Events/Events.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"

Battle::Battle() : m_team1(std::make_shared<Team>(1)), m_team2(std::make_shared<Team>(2)) {
    resetBattle();
}

Battle::Battle(int id, int creator) : Battle() {
    m_id = id;
    m_creator = creator;
}

void Battle::resetBattle() {
    m_winner = 0;
    m_round = 1;
    m_currentSide = 1;
    m_currentRoleIndex = 0;
    m_firstSide = 0;
    m_ended = false;
    for (auto& side : m_backupSommoned) {
        for (bool& flag : side) flag = false;
    }
    m_listener = nullptr;
}

void Battle::addRole(int side, const std::shared_ptr<Role>& role, bool replace) {
    if (!role) return;
    role->m_objectId = ++m_lastObjectId;
    if (side == 1) m_team1->addRole(role, replace);
    if (side == 2) m_team2->addRole(role, false);
    role->m_battle = this;
}

std::shared_ptr<Team> Battle::getTeam(int side) const {
    if (side == 1) return m_team1;
    if (side == 2) return m_team2;
    return nullptr;
}

std::shared_ptr<Role> Battle::getCurrentRole() const {
    auto team = getCurrentTeam();
    return team ? team->getRoleByIndex(m_currentRoleIndex) : nullptr;
}

std::shared_ptr<Role> Battle::findRole(int objectId) const {
    if (auto role = m_team1->findRole(objectId)) return role;
    return m_team2->findRole(objectId);
}

std::shared_ptr<Role> Battle::findPlayerRole(int pid) const {
    if (auto role = m_team1->findRoleByPID(pid)) return role;
    return m_team2->findRoleByPID(pid);
}

std::shared_ptr<Creature> Battle::findCreature(int objectId, bool withDead) const {
    if (auto unit = m_team1->findCreature(objectId, withDead)) return unit;
    return m_team2->findCreature(objectId, withDead);
}

std::shared_ptr<Team> Battle::getEnemyTeam(int objectId) const {
    if (m_team2->findCreature(objectId, true)) return m_team1;
    if (m_team1->findCreature(objectId, true)) return m_team2;
    return nullptr;
}

std::shared_ptr<Role> Battle::getEnemyRole(int objectId, int index) const {
    auto team = getEnemyTeam(objectId);
    return team ? team->getRoleByIndex(index) : nullptr;
}

void Battle::broadcast(const std::shared_ptr<GameEvent>& event) {
    m_team1->broadcast(event);
    m_team2->broadcast(event);
}

void Battle::broadcast(const std::shared_ptr<GameEvent>& event, int pid) {
    m_team1->broadcast(event, pid);
    m_team2->broadcast(event, pid);
}

void Battle::postEvent(const std::shared_ptr<GameEvent>& event) {
    if (!m_listener) return;
    auto wrapped = EVF_BattleEvent::create();
    wrapped->battleId = m_id;
    wrapped->event = event;
    m_listener->handleBattleEvent(wrapped);
}

bool Battle::sommon(const std::shared_ptr<Creature>& creature, Role* summoner, int slot) {
    if (!creature || !summoner) return false;
    auto team = getTeam(summoner->m_side);
    if (!team) return false;
    creature->m_battle = this;
    creature->m_level = creature->m_summonLevel;
    creature->m_hp = creature->getMaxHp();
    creature->m_ap = summoner->getAp();
    if (!team->sommon(creature, summoner, slot)) return false;
    auto notice = NTF_Sommon::create();
    notice->roleId = summoner->m_objectId;
    notice->slot = slot;
    notice->creature = creature;
    broadcast(notice);
    team->addAuraEffect(creature);
    creature->resetHp();
    return true;
}

void Battle::setWinner(int deadRoleId) {
    if (m_winner != 0) return;
    if (auto winner = getEnemyRole(deadRoleId, 0)) m_winner = winner->m_objectId;
}

void Battle::rebindBattle() {
    m_team1->rebindBattle(this);
    m_team2->rebindBattle(this);
}

void Battle::cleanupDieCreature() {
    m_team1->cleanupDieCreature();
    m_team2->cleanupDieCreature();
}

void Battle::writeTo(OutputStream& out) const {
    out << m_id << m_creator << m_team1 << m_team2 << m_mode << m_npcRoleId;
}

void Battle::readFrom(InputStream& in) {
    in >> m_id >> m_creator >> m_team1 >> m_team2 >> m_mode >> m_npcRoleId;
    if (!m_team1) m_team1 = std::make_shared<Team>(1);
    if (!m_team2) m_team2 = std::make_shared<Team>(2);
    rebindBattle();
}
