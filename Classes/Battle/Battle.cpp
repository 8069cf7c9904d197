#include "Battle/Battle.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "Battle/BattleEventListener.h"
#include "Battle/DataTables.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "Server/IRoleController.h"
#include "platform/base/Random.h"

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

// ---- Turn flow ----

int Battle::checkFirstTeam() {
    if (m_firstSide != 0) return m_firstSide;
    auto first = m_team1->getRoleByIndex(0);
    auto second = m_team2->getRoleByIndex(0);
    int a = first ? first->getBattlePoint() : 0;
    int b = second ? second->getBattlePoint() : 0;
    m_firstSide = a > b ? 1 : a < b ? 2 : 1 + static_cast<int>(engine::Random::next() % 2);
    return m_firstSide;
}

void Battle::beginMove(const std::shared_ptr<Role>& role) {
    if (!role) return;
    if (!role->canAttack()) {
        role->m_acted = true;
        moveEnd();
        return;
    }
    auto notice = NTF_ChangeTurn::create();
    notice->roleId = role->m_objectId;
    IRoleController* controller = role->getControl();
    notice->playerId = controller ? controller->getPID() : role->m_pid;
    notice->round = m_round;
    broadcast(notice);
}

void Battle::moveEnd() {
    auto current = getCurrentRole();
    if (!current || current->isDie() || !current->m_acted) return;
    auto team = getCurrentTeam();
    int next = team->getNextAvalableRoleIndex();
    if (next == -1) {
        team->onEndTurn();
        m_currentSide = m_currentSide % 2 + 1;
        auto other = getCurrentTeam();
        next = other ? other->getNextAvalableRoleIndex() : -1;
        if (next == -1) {
            creatureAttack();
            nextRound();
            return;
        }
    }
    m_currentRoleIndex = next;
    beginMove(getCurrentRole());
}

void Battle::nextRound() {
    if (m_ended) return;
    ++m_round;
    m_team1->resetRound();
    m_team2->resetRound();
    m_currentSide = checkFirstTeam();
    auto team = getCurrentTeam();
    m_currentRoleIndex = team ? std::max(team->getNextAvalableRoleIndex(), 0) : 0;
    beginMove(getCurrentRole());
    auto current = getCurrentRole();
    if (current && current->m_levelOverride >= 0) spireBackupSommon();
}

void Battle::exchange(int slot) {
    auto a = m_team1->getCreatureByIndex(slot);
    auto b = m_team2->getCreatureByIndex(slot);
    if (a && b) {
        if (!a->canAttack() && !b->canAttack()) return;
        auto mayStrike = [](const Creature& x, const Creature& y) {
            return x.m_isStun < 1 && (x.canAttack() || y.m_unBreakAble == 0);
        };
        auto strike = [&](const std::shared_ptr<Creature>& x, const std::shared_ptr<Creature>& y) {
            if (mayStrike(*x, *y)) x->attack(y, true);
        };
        bool aFirst = a->m_firstStrick > 0;
        bool bFirst = b->m_firstStrick > 0;
        if (aFirst != bFirst) {
            auto& first = aFirst ? a : b;
            auto& second = aFirst ? b : a;
            first->trigerEffect(3);
            strike(first, second);
            if (!second->isDie()) strike(second, first);
        } else {
            strike(a, b);
            strike(b, a);
        }
        if (a->isDie()) a->die();
        if (b->isDie()) b->die();
        return;
    }
    auto striker = a ? a : b;
    if (!striker || !striker->canAttack()) return;
    auto master = (a ? m_team2 : m_team1)->getRoleByIndex(0);
    if (master && !master->isDie()) striker->attack(master, false);
}

void Battle::creatureAttack() {
    for (int slot = 0; slot < Team::s_slots; ++slot) {
        auto a = m_team1->getCreatureByIndex(slot);
        auto b = m_team2->getCreatureByIndex(slot);
        bool twice = false;
        if (a && a->m_doubleStrick > 0 && a->checkPropertyByRate("m_doubleStrick")) {
            twice = true;
        } else if (b && b->m_doubleStrick > 0 && b->checkPropertyByRate("m_doubleStrick")) {
            twice = true;
        }
        if (twice) (a && a->m_doubleStrick > 0 ? a : b)->trigerAwakeByKey("m_doubleStrick");
        for (int round = twice ? 2 : 1; round > 0; --round) exchange(slot);
    }
}

void Battle::spireBackupSommon() {
    std::vector<std::shared_ptr<Creature>> summoned;
    for (int side = 1; side <= 2; ++side) {
        auto master = getTeam(side)->getRoleByIndex(0);
        if (!master) continue;
        for (auto& [key, card] : master->m_spireCards) {
            if (key < 5 || key > 8 || !card || m_backupSommoned[side - 1][key - 5]) continue;
            TiXmlElement* data = DataTables::get().creature(card->m_cardIndex);
            if (!data) continue;
            auto creature = std::make_shared<Creature>();
            creature->import(data);
            if (master->m_summonLevel > 0) card->UpGrowWithPower(master->m_summonLevel);
            creature->m_level = creature->m_summonLevel = card->m_level;
            creature->m_star = card->m_star;
            creature->m_semiPentacle = card->m_semiPentacle;
            creature->m_stamina = card->m_stamina;
            int override = master->m_levelOverride;
            if (override > 0) {
                creature->m_level = creature->m_summonLevel = override;
                creature->m_star = (override - 1) / 10;
                creature->m_semiPentacle = (override - 1) / 5;
            }
            creature->recover(-1);
            creature->m_objectId = ++m_lastObjectId;
            creature->recover(-1);
            if (!sommon(creature, master.get(), key - 5)) continue;
            m_backupSommoned[side - 1][key - 5] = true;
            creature->onSommon();
            summoned.push_back(creature);
            if (creature->m_hast < 1) {
                creature->addEffect(4, master.get(), nullptr);
            } else {
                creature->trigerEffect(2);
            }
        }
    }
    for (auto& creature : summoned) creature->onSommonExec();
}
