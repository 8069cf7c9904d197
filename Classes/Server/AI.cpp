/*
 * Plays a role for the computer by sending the server requests and by swapping stones on the
 * battle's board. A turn notice is only queued with the server; takeTurn() later checks that the
 * turn still stands, and run() casts and swaps until the role has no more moves. Questions about a
 * skill's target are answered separately, through chooseTarget(). Roles with m_demo set follow
 * fixed choices where others choose at random. The role is held weakly, so methods lock it and
 * give up when it is gone.
 */
#include "Server/AI.h"

#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/Events/Events.h"
#include "Server/BattleSvr.h"
#include "Server/ServerLogic.h"

AI::~AI() {
    // The role holds a plain pointer to this object, which must not outlive it. Another controller
    // may have taken over meanwhile, and that one is left in place.
    if (auto role = m_role.lock(); role && role->getControl() == this) role->setControl(nullptr);
}

// It hears every notice of its role's battle and acts on two: the others
// are dismissed on their id, without a handler look-up.
void AI::notify(const std::shared_ptr<GameEvent>& event) {
    if (!event) return;
    switch (event->getEventId()) {
        case NTF_ChangeTurn::s_eventId:
            onEventS2CChangeTurn(static_cast<NTF_ChangeTurn*>(event.get()));
            break;
        case NTF_SelectTarget::s_eventId:
            onEventS2CSelectTarget(static_cast<NTF_SelectTarget*>(event.get()));
            break;
        default:
            break;
    }
}

void AI::controlRole(std::shared_ptr<Role> role) {
    m_role = role;
    if (role) role->setControl(this);
}

// Hands the role a shared pointer, unlike controlRole(), so this object must itself be owned by a
// shared_ptr when it is called.
void AI::backcontrolRole(std::shared_ptr<Role> role) {
    m_role = role;
    if (role) role->setBackControl(shared_from_this());
}

BattleSvr* AI::battleSvr() {
    // Only a successful look-up is kept; while the battle system is not there yet, each call tries
    // again.
    if (!m_battleSvr && m_server) {
        m_battleSvr = dynamic_cast<BattleSvr*>(m_server->findSubSystem("battle").get());
    }
    return m_battleSvr;
}

void AI::send(const std::shared_ptr<GameEvent>& request) {
    request->pid = -1;
    if (m_server) m_server->receiveClientEvent(request.get());
}

// ---- Turns ----

void AI::onEventS2CChangeTurn(NTF_ChangeTurn* notice) {
    auto role = m_role.lock();
    // The notice tells of any role's turn, so those of other roles are dropped here.
    if (!role || notice->roleId != role->m_objectId || role->isDie() || !m_server) return;
    // Played once the notice has reached everybody, from the server's loop:
    // the turn that follows this one must not nest inside it.
    m_server->deferComputerTurn(weak_from_this(), notice->roleId);
}

void AI::takeTurn(int roleId) {
    auto role = m_role.lock();
    // Everything checked when the notice came is checked again, since the role may have died or
    // been replaced in between.
    if (!role || role->m_objectId != roleId || role->isDie()) return;
    BattleSvr* svr = battleSvr();
    auto battle = svr ? svr->findBattleOf(*role) : nullptr;
    if (!battle || battle->m_ended) return;
    auto team = battle->getCurrentTeam();
    auto current = battle->getCurrentRole();
    // The turn may have moved on while the notice waited.
    if (current != role || role->m_acted) return;
    run(battle, team, current);
}

void AI::run(std::shared_ptr<Battle>& battle, std::shared_ptr<Team>& team, std::shared_ptr<Role>& role) {
    if (!battle || !team || !role) return;
    // One round of the loop is at most one skill and then one swap. It ends when no swap is found,
    // the battle is over, or the turn has passed on.
    for (;;) {
        auto skill = chooseSkill(*battle, *role);
        // The check is needed for demo roles above all: their script names a skill without asking
        // whether it can be cast now.
        if (skill && skill->canCast(role)) castSkill(*battle, *role, *skill);
        // The cast may have ended the battle, passed the turn or removed the role, so all three
        // are looked at again before touching the board.
        auto own = m_role.lock();
        if (!own || battle->m_ended || battle->getCurrentRole() != own) return;
        if (!swapBest(*battle, *role)) return;
        if (battle->getPendingCmd()) {
            // Cleared first, so that moveEnd() runs with no command pending.
            battle->setPendingCmd(nullptr);
            battle->moveEnd();
        }
        // An extra move earned on the board: the same role goes again.
        if (battle->m_ended || battle->getCurrentRole() != role || role->m_acted) return;
    }
}

int AI::scriptedSkill(int round, const Role& role) {
    // One row per round: the first choice, then the fallback, where 0 means none. In round 2 a
    // role without skill 308 but with 210 gets 210; from round 5 on there is no scripted skill.
    static const int s_script[4][2] = {{110, 507}, {308, 210}, {408, 510}, {310, 0}};
    if (round < 1 || round > 4) return 0;
    const int* choice = s_script[round - 1];
    if (role.findSkill(choice[0], false)) return choice[0];
    return choice[1] != 0 && role.findSkill(choice[1], false) ? choice[1] : 0;
}

std::shared_ptr<Skill> AI::chooseSkill(const Battle& battle, Role& role) {
    if (!role.m_demo) return role.getCanCastSkillRand();
    if (battle.m_round == m_lastScriptedRound) return nullptr;
    // Noted even when the script yields nothing. An extra move within the same round therefore
    // only swaps and does not cast the scripted skill twice.
    m_lastScriptedRound = battle.m_round;
    int id = scriptedSkill(battle.m_round, role);
    return id ? role.findSkill(id, false) : nullptr;
}

void AI::castSkill(const Battle& battle, const Role& role, const Skill& skill) {
    if (skill.m_targetKind == TK_MONSTER) {
        // Sides are 1 and 2, and side % 2 + 1 gives the other one: 1 becomes 2, 2 becomes 1.
        // Region 0 means the role's own side. With no creature there the skill is not requested,
        // as it would have nothing to aim at.
        int side = skill.m_targetRegion != 0 ? role.m_side % 2 + 1 : role.m_side;
        auto team = battle.getTeam(side);
        if (!team || !team->getFirstCreature()) return;
    }
    auto request = REQ_UseSkill::create();
    request->roleId = role.m_objectId;
    request->skillId = skill.m_id;
    send(request);
}

ColorAdvice AI::colorAdvice(const Role& role) {
    ColorAdvice advice;
    for (const auto& [slot, skill] : role.m_skills) {
        if (!skill) continue;
        for (const auto& [colour, amount] : skill->m_costs) {
            // Widened before subtracting, so extreme amounts cannot overflow an int.
            long long need = static_cast<long long>(amount) - role.getCurrentMana(colour);
            int& weight = advice[colour];
            // Weights add up over the skills: a cost of 5 with 2 mana in hand adds 3, and another
            // skill whose cost in that colour is already covered adds 1, giving 4. Colours no
            // skill needs stay out of the advice.
            weight = saturatedAdd(weight, need >= 1 ? clampToInt(need) : 1);
        }
    }
    return advice;
}

bool AI::swapBest(Battle& battle, Role& role) {
    auto& board = battle.getBoard();
    ColorAdvice advice = colorAdvice(role);
    auto best = board.seekEliminateBest(0, &advice);
    // No move was found and the board is untouched, which makes run() stop.
    if (!best) return false;
    CCAnalysisRequest move;
    move.type = AT_SWAP;
    move.a = {best->x1, best->y1};
    move.b = {best->x2, best->y2};
    // Runs before the stones are replaced, while the board still shows the position the move was
    // chosen on.
    battle.runAnalysis(role.m_pid, move);
    auto notice = NTF_BBAnalysis::create();
    // Changes the board and fills the notice with the resulting waves. The notice must be
    // broadcast after this, and endAnalysisS() then works from the same waves.
    board.replaceBejeweled(notice->waves, move.a, move.b);
    battle.broadcast(notice);
    battle.endAnalysisS(role.m_pid, notice->waves);
    return true;
}

// ---- Target answers ----

namespace {
int idOf(const std::shared_ptr<Creature>& unit) {
    return unit ? unit->m_objectId : 0;
}
}  // namespace

void AI::onEventS2CSelectTarget(NTF_SelectTarget* question) {
    auto role = m_role.lock();
    if (!role || question->roleId != role->m_objectId) return;
    BattleSvr* svr = battleSvr();
    auto battle = svr ? svr->findBattleOf(*role) : nullptr;
    auto skill = battle ? role->findSkill(question->skillId, false) : nullptr;
    if (!skill) return;
    // For TS_BOTH the computer picks the opposing side; any other selector is used directly as the
    // side number.
    int side = question->teamSelector == TS_BOTH ? role->m_side % 2 + 1 : question->teamSelector;
    // Starts as the type asked for with target 0; kinds that chooseTarget() does not handle are
    // answered just so.
    TargetAnswer answer{question->targetType, 0};
    if (!chooseTarget(*battle, *role, *skill, battle->getTeam(side), answer)) return;
    auto request = REQ_SelectTargetOk::create();
    request->roleId = role->m_objectId;
    request->targetType = answer.kind;
    request->target = answer.target;
    request->mode = question->mode;
    request->side = side;
    send(request);
}

// False means that no answer is sent at all. A missing creature or role is still answered, with id
// 0 from idOf().
bool AI::chooseTarget(const Battle& battle, const Role& role, const Skill& skill,
                      const std::shared_ptr<Team>& team, TargetAnswer& answer) {
    bool demo = role.m_demo != 0;
    switch (skill.m_targetKind) {
        case TK_MONSTER:
            if (!team) return false;
            answer = {TK_MONSTER, idOf(demo ? team->getCreatureByIndex(3) : team->getRandomCreature())};
            return true;
        case TK_ROLE:
            if (!team) return false;
            answer = {TK_ROLE, idOf(team->getRoleByIndex(0))};
            return true;
        case TK_CREATURE:
            if (!team) return false;
            answer = creatureOrMaster(*team, demo);
            return true;
        case TK_STONE:
            // Only the target is set; the kind stays the one the question asked for.
            answer.target = bestStone(battle);
            return true;
        case TK_SOMMON:
            return team && freeSlot(*team, answer);
        default:
            return true;
    }
}

AI::TargetAnswer AI::creatureOrMaster(const Team& team, bool demo) {
    if (demo) return {TK_MONSTER, idOf(team.getCreatureByIndex(1))};
    // With no creature on the team the answer falls back to its first role, and the kind changes
    // with it.
    if (auto creature = team.getRandomCreature()) return {TK_MONSTER, creature->m_objectId};
    return {TK_ROLE, idOf(team.getRoleByIndex(0))};
}

int AI::bestStone(const Battle& battle) {
    const auto& board = battle.getBoard();
    auto best = board.seekEliminateMaxXY();
    // Both cells of the swap must hold a stone, though only the first one's id is returned; 0
    // stands for no stone.
    if (!best || !board.getStone(best->x1, best->y1) || !board.getStone(best->x2, best->y2)) return 0;
    return board.getStone(best->x1, best->y1).oid;
}

bool AI::freeSlot(const Team& team, TargetAnswer& answer) {
    int slot = 0;
    while (slot < Team::s_slots && team.getCreatureByIndex(slot)) ++slot;
    if (slot == Team::s_slots) return false;
    // Here the target is a slot number, not an object id, so 0 is a real answer. With slots 0 and
    // 1 taken it is 2.
    answer = {TK_SOMMON, slot};
    return true;
}
