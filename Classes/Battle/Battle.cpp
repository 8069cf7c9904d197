/*
 * Runs a two-sided battle: turn order, creature exchanges, summons and the winner. A finished move
 * enters one loop, which hands the turn to the next role that can act; when neither side has one
 * left, the creatures fight and a new round opens. The current side, role index and round number
 * carry that state between requests, and a role must be marked as having acted before its move can
 * end. Roles hear of changes through broadcasts, the server side through the registered listener.
 */
#include "Battle/Battle.h"

#include "Battle/BattleCmd.h"
#include "Battle/BattleCodes.h"
#include "Battle/BattleEventListener.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/CardData.h"
#include "Model/DataTables.h"
#include "Model/Events/Events.h"
#include "Model/IRoleController.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {
// A controlled role reports its controller's id, so the turn notice names whoever decides the
// move.
int controllerPid(const Role& role) {
    IRoleController* controller = role.getControl();
    return controller ? controller->getPID() : role.m_pid;
}

// getTeam returns a reference, so an unknown side needs a lasting empty pointer to refer to.
const std::shared_ptr<Team> s_noTeam;

bool alive(const std::shared_ptr<Creature>& unit) {
    return unit && !unit->isDie();
}

// A striker's blow is allowed while it is not stunned, and even when it may
// not attack, against a foe that can be broken.
bool mayStrike(const Creature& striker, const Creature& foe) {
    return striker.m_isStun < 1 && (striker.canAttack() || foe.m_unBreakAble == 0);
}

void strike(const std::shared_ptr<Creature>& striker, const std::shared_ptr<Creature>& foe) {
    if (mayStrike(*striker, *foe)) striker->attack(foe, true);
}

// Used when the opposite slot is empty. Unlike in a duel, an attacker that may not attack gets no
// exception here.
void attackMaster(const std::shared_ptr<Creature>& attacker, const std::shared_ptr<Team>& foes) {
    auto master = foes->getRoleByIndex(0);
    if (attacker->canAttack() && alive(master)) attacker->attack(master, false);
}
}  // namespace

Battle::Battle() : m_team1(std::make_shared<Team>(1)), m_team2(std::make_shared<Team>(2)) {
    resetBattle();
}

Battle::Battle(int id, int creator) : Battle() {
    m_id = id;
    m_creator = creator;
}

Battle::~Battle() = default;

// Teams, board, pending command and m_lastObjectId stay as they are, so later ids do not repeat
// earlier ones. The listener is dropped and must be registered again before postEvent reaches
// anyone.
void Battle::resetBattle() {
    m_winner = 0;
    m_round = 1;
    m_currentSide = 1;
    m_currentRoleIndex = 0;
    m_firstSide = 0;
    m_started = false;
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

const std::shared_ptr<Team>& Battle::getTeam(int side) const {
    if (side == 1) return m_team1;
    if (side == 2) return m_team2;
    return s_noTeam;
}

std::shared_ptr<Role> Battle::getCurrentRole() const {
    const auto& team = getCurrentTeam();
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

// The dead are searched too, because setWinner asks for the enemy of a role that has died.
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
    // Without a listener the event is dropped, not kept for later.
    if (!m_listener) return;
    auto wrapped = EVF_BattleEvent::create();
    wrapped->battleId = m_id;
    wrapped->event = event;
    m_listener->handleBattleEvent(wrapped);
}

// ---- Turn flow ----

int Battle::checkFirstTeam() {
    // Zero means undecided. Once chosen, the side holds for every later round until resetBattle,
    // so a tie is drawn only once.
    if (m_firstSide != 0) return m_firstSide;
    auto first = m_team1->getRoleByIndex(0);
    auto second = m_team2->getRoleByIndex(0);
    int a = first ? first->getBattlePoint() : 0;
    int b = second ? second->getBattlePoint() : 0;
    if (a != b) {
        // The stronger master's side begins: 120 against 90 points gives side 1. A missing master
        // counts as 0.
        m_firstSide = a > b ? 1 : 2;
    } else {
        m_firstSide = 1 + static_cast<int>(engine::Random::next() % 2);
    }
    return m_firstSide;
}

void Battle::initBattle() {
    m_started = true;
    m_currentSide = checkFirstTeam();
    auto first = m_team1->getRoleByIndex(0);
    auto second = m_team2->getRoleByIndex(0);
    if (first) first->resetMana();
    if (second) second->resetMana();
    m_board.setRoleDemo(first ? first->m_demo : 0, second ? second->m_demo : 0);
}

// Must come before moveEnd: advanceMove stops at a role whose m_acted is still false.
void Battle::moveBegin() {
    if (auto role = getCurrentRole()) role->m_acted = true;
}

void Battle::runAnalysis(int, CCAnalysisRequest&) {
    moveBegin();
}

void Battle::endAnalysisS(int, CCWaves& waves) {
    if (auto role = getCurrentRole()) {
        // No waves means the move changed nothing. Lifting the mark makes the moveEnd below stop
        // at once, so the same role keeps its turn.
        if (waves.empty()) role->m_acted = false;
        for (const auto& wave : waves) {
            for (const auto& step : wave) {
                if (step.type == AT_COMBINE) role->combinBall(step.combine);
                if (step.type == AT_EXPLODE) role->explorBall(step.explode);
                if (step.type == AT_ELIMINATE) role->eliminateBall(step.eliminate);
            }
        }
    }
    // Dropped before the turn passes on, so a command still waiting for a target cannot reach the
    // next role.
    m_pendingCmd.reset();
    moveEnd();
}

void Battle::moveEnd() {
    runTurnLoop(TurnStep::MoveEnd);
}

// Goes straight to beginRound, so the creature exchange of the round being left is not run here.
void Battle::nextRound() {
    runTurnLoop(TurnStep::NewRound);
}

// The rules pass over a role that cannot act by ending its move at once, and
// a round whose roles all passed starts the next one. Written as recursion
// that nests without bound while nobody can act; this loop takes the same
// steps in the same order. Each round start is followed by its spire backup
// check once the turn has settled, as the unwinding recursion would do.
void Battle::runTurnLoop(TurnStep step) {
    int roundsBegun = 0;
    int idleRounds = 0;
    bool running = true;
    while (running) {
        if (step == TurnStep::MoveEnd) {
            running = advanceMove(step);
            continue;
        }
        // beginRound can refuse to open a round, and its result does not tell that apart from a
        // round waiting for a move; the changed number does.
        int before = m_round;
        running = beginRound(step, idleRounds);
        if (m_round != before) ++roundsBegun;
    }
    for (; roundsBegun > 0; --roundsBegun) {
        // Runs once per opened round. Cards already called are flagged, so several rounds in one
        // loop do not summon them twice.
        auto role = getCurrentRole();
        if (role && role->m_levelOverride >= 0) spireBackupSommon();
    }
}

bool Battle::advanceMove(TurnStep& step) {
    // Once the winner is known nobody moves again.
    if (m_ended) return false;
    auto role = getCurrentRole();
    if (!role || role->isDie() || !role->m_acted) return false;
    const auto& team = getCurrentTeam();
    // The side on turn uses up its roles first. Only then does its turn end and the other side get
    // asked; 1 % 2 + 1 gives 2, and 2 % 2 + 1 gives 1.
    int next = team->getNextAvalableRoleIndex();
    if (next == -1) {
        team->onEndTurn();
        m_currentSide = m_currentSide % 2 + 1;
        next = getCurrentTeam()->getNextAvalableRoleIndex();
        if (next == -1) {
            // Neither side has a role left, so the creatures fight before the new round is
            // counted.
            creatureAttack();
            step = TurnStep::NewRound;
            return true;
        }
    }
    m_currentRoleIndex = next;
    // A turn that was offered stops the loop to wait for the player. A role that cannot act is
    // already marked, so the next pass moves beyond it.
    return !offerTurn();
}

bool Battle::beginRound(TurnStep& step, int& idleRounds) {
    if (m_ended) return false;
    // An offered turn leaves the loop, so each round counted here passed without one. At the limit
    // the round number stays as it is.
    if (idleRounds >= s_maxIdleRounds) {
        engine::log("Battle %d: no role could act for %d rounds; waiting", m_id, idleRounds);
        return false;
    }
    ++idleRounds;
    ++m_round;
    m_team1->resetRound();
    m_team2->resetRound();
    // Each round opens with the same first side, whoever moved last.
    m_currentSide = checkFirstTeam();
    m_currentRoleIndex = getCurrentTeam()->getNextAvalableRoleIndex();
    // The index is -1 when the side has nobody available; with no role behind it there is no turn
    // to offer.
    if (!getCurrentRole()) return false;
    step = TurnStep::MoveEnd;
    return !offerTurn();
}

bool Battle::offerTurn() {
    auto role = getCurrentRole();
    // The end of a turn or a round start can decide the battle (a master
    // dying of its own effects): the loop then stops at its next step.
    if (!role || m_ended) return false;
    if (!role->canAttack()) {
        // Without this mark advanceMove would stop at the role and the battle would wait for a
        // move it cannot make.
        role->m_acted = true;
        return false;
    }
    auto notice = NTF_ChangeTurn::create();
    notice->roleId = role->m_objectId;
    notice->playerId = controllerPid(*role);
    notice->round = m_round;
    broadcast(notice);
    return true;
}

void Battle::creatureAttack() {
    // Slots are settled one after another from 0, so the outcome of a low slot is in force before
    // the next one fights.
    for (int slot = 0; slot < Team::s_slots; ++slot) exchangeSlot(slot);
}

void Battle::exchangeSlot(int slot) {
    auto a = m_team1->getCreatureByIndex(slot);
    auto b = m_team2->getCreatureByIndex(slot);
    bool aDouble = a && a->m_doubleStrick > 0;
    bool bDouble = b && b->m_doubleStrick > 0;
    int exchanges = 1;
    // Rolled once per slot, before any blow. If a succeeds, b is not rolled, and two double
    // strikers still get 2 exchanges, not 3.
    if ((aDouble && a->checkPropertyByRate("m_doubleStrick")) ||
        (bDouble && b->checkPropertyByRate("m_doubleStrick"))) {
        exchanges = 2;
        (aDouble ? a : b)->trigerAwakeByKey("m_doubleStrick");
    }
    for (int i = 0; i < exchanges; ++i) {
        // Read again for each exchange, because the first may have emptied a slot; the survivor
        // then turns on the enemy master.
        a = m_team1->getCreatureByIndex(slot);
        b = m_team2->getCreatureByIndex(slot);
        if (a && b) {
            // mayStrike alone would let two breakable units that may not attack hit each other. If
            // just one can attack, the other may still answer.
            if (!a->canAttack() && !b->canAttack()) continue;
            strikePair(a, b);
            // Deaths are settled after both blows, so a creature killed by the first can still
            // give its answer.
            if (a->isDie()) a->die();
            if (b->isDie()) b->die();
        } else if (a) {
            attackMaster(a, m_team2);
        } else if (b) {
            attackMaster(b, m_team1);
        }
    }
}

void Battle::strikePair(const std::shared_ptr<Creature>& a, const std::shared_ptr<Creature>& b) {
    bool aFirst = a->m_firstStrick > 0;
    bool bFirst = b->m_firstStrick > 0;
    // Two first strikers cancel out and fight like two ordinary creatures.
    if (aFirst == bFirst) {
        // Simultaneous blows: the answer comes even from a creature just killed.
        strike(a, b);
        strike(b, a);
        return;
    }
    const auto& first = aFirst ? a : b;
    const auto& second = aFirst ? b : a;
    first->trigerEffect(EF_FIRST_STRIKE);
    strike(first, second);
    // The gain of a lone first striker: a foe killed by the opening blow does not answer.
    if (!second->isDie()) strike(second, first);
}

// ---- Summons ----

bool Battle::sommon(const std::shared_ptr<Creature>& creature, Role* summoner, int slot) {
    if (!creature || !summoner) return false;
    auto team = getTeam(summoner->m_side);
    if (!team) return false;
    creature->m_battle = this;
    creature->m_level = creature->m_summonLevel;
    creature->m_hp = creature->getMaxHp();
    creature->m_ap = summoner->getAp();
    // The team can refuse the slot. The creature's battle, level, hp and ap are changed by then,
    // but no notice has gone out.
    if (!team->sommon(creature, summoner, slot)) return false;
    auto notice = NTF_Sommon::create();
    notice->roleId = summoner->m_objectId;
    notice->slot = slot;
    notice->creature = creature;
    broadcast(notice);
    team->addAuraEffect(creature);
    // Repeated after the auras, which may have moved the maximum that the hp was set from.
    creature->resetHp();
    return true;
}

std::shared_ptr<Creature> Battle::createCardCreature(const Role& master, const CardData& card, bool opening) {
    TiXmlElement* data = DataTables::get().creature(card.m_cardIndex);
    // Left before the counter moves, so a card without table data uses up no object id.
    if (!data) return nullptr;
    auto creature = std::make_shared<Creature>();
    creature->import(data);
    // Grown on a copy: the master's own card records stay as they are.
    CardData grown = card;
    if (master.m_summonLevel > 0) grown.UpGrowWithPower(master.m_summonLevel);
    // Only opening summons of a live PvP master are levelled to 50; star and the other card values
    // still come from the grown card.
    int level = opening && master.m_livePvP ? 50 : grown.m_level;
    creature->m_level = level;
    creature->m_summonLevel = level;
    creature->m_star = grown.m_star;
    creature->m_semiPentacle = grown.m_semiPentacle;
    creature->m_stamina = grown.m_stamina;
    if (opening) {
        creature->m_awake = grown.m_awake;
        creature->m_gbAttend = grown.m_gbAttend;
    }
    int override = master.m_levelOverride;
    // Comes last, so it also beats the PvP level. Level 35 gives star 3 and semiPentacle 6, while
    // level 30 gives 2 and 5. Zero or less keeps the card's values.
    if (override > 0) {
        creature->m_level = override;
        creature->m_summonLevel = override;
        creature->m_star = (override - 1) / 10;
        creature->m_semiPentacle = (override - 1) / 5;
    }
    creature->recover(-1);
    creature->m_objectId = ++m_lastObjectId;
    creature->recover(-1);
    return creature;
}

void Battle::sommonArrived(const std::shared_ptr<Creature>& creature, Role& summoner,
                           std::vector<std::shared_ptr<Creature>>& summoned) {
    creature->onSommon();
    // The caller must run onSommonExec over this list once everyone has arrived, as
    // spireBackupSommon does.
    summoned.push_back(creature);
    // Without haste a creature cannot act in the round it arrived.
    if (creature->m_hast < 1) {
        creature->addEffect(EF_SUMMONING_SICKNESS, &summoner, nullptr);
    } else {
        creature->trigerEffect(EF_HASTE);
    }
}

bool Battle::isBackupSommoned(int side, int key) const {
    // Keys 5 to 8 map to columns 0 to 3, so side 2 with key 7 reads [1][2]. Anything outside reads
    // as not summoned.
    if (side < 1 || side > 2 || key < 5 || key > 8) return false;
    return m_backupSommoned[side - 1][key - 5];
}

void Battle::setBackupSommoned(int side, int key) {
    if (side < 1 || side > 2 || key < 5 || key > 8) return;
    m_backupSommoned[side - 1][key - 5] = true;
}

void Battle::spireBackupSommon() {
    std::vector<std::shared_ptr<Creature>> summoned;
    for (int side = 1; side <= 2; ++side) {
        auto master = getTeam(side)->getRoleByIndex(0);
        if (!master) continue;
        // A copy, so hooks run during a summon can change the master's cards without upsetting
        // this walk.
        auto cards = master->m_spireCards;
        for (const auto& [key, card] : cards) {
            if (key < 5 || key > 8 || !card || isBackupSommoned(side, key)) continue;
            auto creature = createCardCreature(*master, *card, false);
            // The key fixes the slot: key 6 goes to slot 1. The flag is set only after success, so
            // a card refused now is tried again at a later round start.
            if (!creature || !sommon(creature, master.get(), key - 5)) continue;
            setBackupSommoned(side, key);
            sommonArrived(creature, *master, summoned);
        }
    }
    // Abilities wait until both sides are done, so the first arrival can already meet the last.
    for (auto& creature : summoned) creature->onSommonExec();
}

// ---- End ----

void Battle::setWinner(int deadRoleId) {
    // The first death reported decides, even if both masters fall in one exchange. This only
    // records the winner; endBattle is what stops the turn loop.
    if (m_winner != 0) return;
    if (auto winner = getEnemyRole(deadRoleId, 0)) m_winner = winner->m_objectId;
}

void Battle::endBattle() {
    // Must come before the roles are cleared, since both removals reach the masters through the
    // teams.
    onRemoveGemEffect();
    onRemoveSceneActEffect();
    m_team1->m_roles.clear();
    m_team2->m_roles.clear();
    m_ended = true;
}

// ---- Start-of-battle effects ----

void Battle::onActiveGemEffect() {
    for (auto* team : {m_team1.get(), m_team2.get()}) {
        if (auto master = team->getRoleByIndex(0)) {
            // Removed first, so calling this again does not stack the bonuses.
            master->onRemoveGemEffect();
            master->onActiveGemEffect();
        }
    }
}

void Battle::onActiveFateEff() {
    for (auto* team : {m_team1.get(), m_team2.get()}) {
        if (auto master = team->getRoleByIndex(0)) {
            master->onRemoveFateCardEffect();
            master->onActiveFateCardEffect();
        }
    }
}

void Battle::onResetHp() {
    m_team1->resetHp();
    m_team2->resetHp();
}

void Battle::onActiveAwakeEff() {
    m_team1->onActiveAwakeEffect();
    m_team2->onActiveAwakeEffect();
}

std::shared_ptr<Role> Battle::sceneBoss() const {
    // Both the battle's NPC id and the master's creature id must match; otherwise the scene
    // effects are skipped.
    if (m_npcRoleId != s_sceneBossId) return nullptr;
    for (auto* team : {m_team1.get(), m_team2.get()}) {
        auto master = team->getRoleByIndex(0);
        if (master && master->m_creatureId == s_sceneBossId) return master;
    }
    return nullptr;
}

void Battle::onActiveSceneActEffect() {
    auto boss = sceneBoss();
    if (!boss) return;
    // Cleared before being added, so the boss holds one of each however often this runs.
    boss->removeEffect(EF_BLOCK, true);
    boss->removeEffect(EF_INVINCIBLE, true);
    boss->addEffect(EF_BLOCK, boss.get(), nullptr);
    boss->addEffect(EF_INVINCIBLE, boss.get(), nullptr);
}

void Battle::initMana() {
    m_team1->initMana();
    m_team2->initMana();
}

void Battle::onRemoveGemEffect() {
    for (auto* team : {m_team1.get(), m_team2.get()}) {
        if (auto master = team->getRoleByIndex(0)) master->onRemoveGemEffect();
    }
}

void Battle::onRemoveFateEff() {
    for (auto* team : {m_team1.get(), m_team2.get()}) {
        if (auto master = team->getRoleByIndex(0)) master->onRemoveFateCardEffect();
    }
}

void Battle::onRemoveSceneActEffect() {
    auto boss = sceneBoss();
    if (!boss) return;
    boss->removeEffect(EF_BLOCK, true);
    boss->removeEffect(EF_INVINCIBLE, true);
}

// ---- Controllers and units ----

void Battle::eventCacheOn() {
    for (auto* team : {m_team1.get(), m_team2.get()}) {
        for (auto& role : team->m_roles) {
            if (role && role->getControl()) role->getControl()->cacheOn();
        }
    }
}

void Battle::eventCacheEnd() {
    for (auto* team : {m_team1.get(), m_team2.get()}) {
        // Walks a copy, because ending the cache may let events through that change the role list.
        auto roles = team->m_roles;
        for (auto& role : roles) {
            if (role && role->getControl()) role->getControl()->cacheEnd();
        }
    }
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
    // The order must match readFrom. Round, side, board, winner and the id counter are not
    // written, so a reading battle keeps its own.
    out << m_id << m_creator << m_team1 << m_team2 << m_mode << m_npcRoleId;
}

void Battle::readFrom(InputStream& in) {
    in >> m_id >> m_creator >> m_team1 >> m_team2 >> m_mode >> m_npcRoleId;
    // Other methods use both teams unchecked, so an empty one in the stream is replaced.
    if (!m_team1) m_team1 = std::make_shared<Team>(1);
    if (!m_team2) m_team2 = std::make_shared<Team>(2);
    // The teams just read take the place of the old ones, so their units have to be pointed at
    // this battle.
    rebindBattle();
}
