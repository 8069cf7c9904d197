/*
 * Checks how an AI plays a computer role: the mana advice and the demo script through static
 * functions, the rest by handing notices straight to an AI object. The fixture seats a computer
 * battle without starting it, so a case that needs a turn calls computersTurn() first, while
 * questions about targets work on the seated teams alone. Answers are caught from the server's
 * events in m_answers, and what the player is shown lands in m_network.sent. Results are read
 * right after notify() returns, so the AI has to act inside that call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "Battle/Skill.h"
#include "Server/AI.h"
#include "Server/BattleServerFixture.h"

namespace {
std::shared_ptr<Skill> skillCosting(std::map<int, int> costs, int targetKind = 0) {
    auto skill = std::make_shared<Skill>();
    skill->m_costs = std::move(costs);
    skill->m_targetKind = targetKind;
    return skill;
}
}  // namespace

TEST(AIAdviceTest, ColourAdviceIsTheManaStillNeeded) {
    struct Row {
        const char* name;
        std::vector<std::map<int, int>> costs;
        ColourValues mana;
        ColorAdvice expected;
    };
    const int red = Role::s_red;
    const int blue = Role::s_blue;
    // Each skill adds its own shortfall per colour, and at least 1 even when the mana covers the
    // cost. Costs of 5 and 4 red against 3 mana give 2 + 1 = 3, and 1 blue against 4 still gives
    // 1. In the last row red stops at INT_MAX instead of overflowing, and the two negative blue
    // costs give 1 + 1 = 2.
    for (const Row& row : {
             Row{"short of red", {{{red, 5}}}, {{red, 2}}, {{red, 3}}},
             Row{"blue already there", {{{blue, 1}}}, {{blue, 4}}, {{blue, 1}}},
             Row{"two skills add up", {{{red, 5}}, {{red, 4}, {blue, 2}}}, {{red, 3}}, {{red, 3}, {blue, 2}}},
             Row{"no skills", {}, {{red, 3}}, {}},
             Row{"extreme amounts saturate",
                 {{{red, INT_MAX}, {blue, INT_MIN}}, {{red, INT_MAX}, {blue, INT_MIN}}},
                 {{red, INT_MIN}, {blue, INT_MAX}},
                 {{red, INT_MAX}, {blue, 2}}},
         }) {
        Role role;
        int slot = 1;
        for (const auto& costs : row.costs) role.m_skills[slot++] = skillCosting(costs);
        role.m_mana = row.mana;
        EXPECT_EQ(AI::colorAdvice(role), row.expected) << row.name;
    }
}

TEST(AIAdviceTest, DemoScriptByRound) {
    struct Row {
        int round;
        std::vector<int> held;
        int expected;
    };
    // A round can have a second choice: round 1 takes 110, or 507 when 110 is not held. Zero means
    // that no held skill fits the round, as with 510 in round 4.
    for (const Row& row :
         {Row{1, {110, 507}, 110}, Row{1, {507}, 507}, Row{2, {308, 210}, 308}, Row{2, {210}, 210},
          Row{3, {510}, 510}, Row{4, {310}, 310}, Row{4, {510}, 0}, Row{5, {110, 310}, 0}}) {
        Role role;
        int slot = 1;
        for (int id : row.held) {
            auto skill = std::make_shared<Skill>();
            skill->m_id = id;
            role.m_skills[slot++] = skill;
        }
        EXPECT_EQ(AI::scriptedSkill(row.round, role), row.expected) << "round " << row.round;
    }
}

// A computer battle against the role table's opponent, seated but not
// started, with the computer's turn set up by hand.
class AITest : public BattleServerFixture {
protected:
    AITest()
        : m_answers([this](const EventCallback& cb) { m_server.installRemoteEventHandle(cb); },
                    {REQ_SelectTargetOk::s_eventId}) {
        // The hero must be selected before create(), because a battle made without one leaves side
        // 1 empty. The first battle of a server has id 1.
        m_pid = enter();
        m_hero = hero(m_pid);
        create(m_pid, 0, 101);
        m_battle = m_svr->findBattle(1);
        m_computer = m_battle->getTeam(2)->getRoleByIndex(0);
        // Computer opponents are keyed by object id, and at() throws if none is registered for
        // this role.
        m_ai = m_svr->getComputerOpponents().at(m_computer->m_objectId);
        // No start request is sent, so the board is filled here.
        m_battle->getBoard().fixedInit(10101);
    }

    // Puts side 2 on the move whatever initBattle() decided. Clearing the record comes last, so
    // that later checks see only what the computer's turn sends.
    void computersTurn() {
        m_battle->initBattle();
        m_battle->m_currentSide = 2;
        m_battle->m_currentRoleIndex = 0;
        m_computer->m_acted = false;
        m_network.sent.clear();
    }

    // Takes the next id from the battle's own counter, so the creature cannot share an id with a
    // seated role. Slots count from 0.
    std::shared_ptr<Creature> place(int side, int slot) {
        auto creature = std::make_shared<Creature>();
        creature->m_objectId = ++m_battle->m_lastObjectId;
        creature->m_battle = m_battle.get();
        m_battle->getTeam(side)->sommon(creature, nullptr, slot);
        return creature;
    }

    // Appends behind the skills already held. Slots start at 1, so the first skill goes to 0 + 1 =
    // 1.
    void hold(int skillId, int targetKind) {
        auto skill = std::make_shared<Skill>();
        skill->m_id = skillId;
        skill->m_targetKind = targetKind;
        m_computer->m_skills[static_cast<int>(m_computer->m_skills.size()) + 1] = skill;
    }

    // Puts a question to the AI and returns its answer, or null when it gave none. A roleId of 0
    // stands for the computer's own role.
    std::shared_ptr<REQ_SelectTargetOk> ask(int skillId, int kind, int selector, int roleId = 0) {
        auto question = NTF_SelectTarget::create();
        question->targetType = kind;
        question->mode = 1;
        question->teamSelector = selector;
        question->roleId = roleId ? roleId : m_computer->m_objectId;
        question->skillId = skillId;
        // Earlier answers stay in the recorder, so a grown count is what tells that this question
        // was answered.
        size_t before = m_answers.seen.size();
        m_ai->notify(question);
        if (m_answers.seen.size() == before) return nullptr;
        return std::dynamic_pointer_cast<REQ_SelectTargetOk>(m_answers.seen.back().event);
    }

    std::vector<unsigned short> idsToPlayer() const { return idsOf(sentTo(m_pid)); }

    BusRecorder m_answers;
    int m_pid = 0;
    std::shared_ptr<Role> m_hero;
    std::shared_ptr<Battle> m_battle;
    std::shared_ptr<Role> m_computer;
    std::shared_ptr<AI> m_ai;
};

TEST_F(AITest, TargetAnswersByTheSkillsTargetKind) {
    hold(9001, 64);
    hold(9002, 1);
    hold(9003, 3);
    hold(9004, 2);
    place(2, 0);
    place(2, 1);
    // Kind 64 asks for a free creature slot: 0 and 1 are taken, so the answer is 2.
    auto answer = ask(9001, 64, 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->targetType, 64);
    EXPECT_EQ(answer->target, 2);
    EXPECT_EQ(answer->side, 2);
    EXPECT_EQ(answer->roleId, m_computer->m_objectId);
    EXPECT_EQ(answer->pid, -1);

    answer = ask(9003, 3, 1);  // the player's side has no creature: its master
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->targetType, 2);
    EXPECT_EQ(answer->target, m_hero->m_objectId);

    auto first = place(1, 0);
    auto second = place(1, 2);
    {
        // A draw of 1 picks the second of the two creatures. The block keeps the scripted draw
        // away from later questions.
        engine::ScriptedRandom draw{1};
        answer = ask(9002, 1, 1);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->targetType, 1);
    EXPECT_EQ(answer->target, second->m_objectId);

    answer = ask(9004, 2, 3);  // both sides: the computer's opposing side
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->side, 1);
    EXPECT_EQ(answer->target, m_hero->m_objectId);

    m_computer->m_demo = 1;
    answer = ask(9002, 1, 1);  // a demo role aims at slot 3, empty here
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->target, 0);
    auto third = place(1, 1);
    answer = ask(9003, 3, 1);  // and at slot 1 for creature-or-role
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->targetType, 1);
    EXPECT_EQ(answer->target, third->m_objectId);
}

TEST_F(AITest, StoneTargetIsTheFirstCellOfTheBestHorizontalSwap) {
    hold(9005, 32);
    auto answer = ask(9005, 32, 2);
    ASSERT_TRUE(answer);
    // Answering leaves the board as it was, so the same search finds the same swap. The target is
    // the stone's oid, not its coordinates.
    auto best = m_battle->getBoard().seekEliminateMaxXY();
    ASSERT_TRUE(best);
    EXPECT_EQ(answer->targetType, 32);
    EXPECT_EQ(answer->target, m_battle->getBoard().getStone(best->x1, best->y1).oid);
}

TEST_F(AITest, QuestionsItCannotAnswerGetNoAnswer) {
    hold(9001, 64);
    for (int slot = 0; slot < 4; ++slot) place(2, slot);
    EXPECT_FALSE(ask(9001, 64, 2)) << "no free slot";
    EXPECT_FALSE(ask(9001, 64, 0)) << "no such side";
    EXPECT_FALSE(ask(4242, 64, 2)) << "skill not held";
    EXPECT_FALSE(ask(9001, 64, 2, m_hero->m_objectId)) << "another role";
}

TEST_F(AITest, TurnNoticeForAnotherOrADeadRoleIsIgnored) {
    computersTurn();
    auto notice = NTF_ChangeTurn::create();
    notice->roleId = m_hero->m_objectId;
    m_ai->notify(notice);
    EXPECT_TRUE(m_network.sent.empty());
    notice->roleId = m_computer->m_objectId;
    m_computer->m_hp = 0;
    m_ai->notify(notice);
    EXPECT_TRUE(m_network.sent.empty());
    // With hp restored the same notice makes the role play, so the silence before came from its
    // hp.
    m_computer->recover(-1);
    m_ai->notify(notice);
    EXPECT_FALSE(all<NTF_BBAnalysis>(m_pid).empty());
}

TEST_F(AITest, WithoutItsRoleItNeitherPlaysNorAnswers) {
    computersTurn();
    hold(9001, 64);
    auto turn = NTF_ChangeTurn::create();
    turn->roleId = m_computer->m_objectId;
    // One AI was never given a role and the other loses it below; both must stay silent on a
    // notice that names the computer.
    auto unseated = std::make_shared<AI>(&m_server);
    unseated->notify(turn);
    m_ai->resetRole();
    m_ai->notify(turn);
    EXPECT_FALSE(ask(9001, 64, 2));
    EXPECT_TRUE(m_network.sent.empty());
}

TEST_F(AITest, ExtraMoveSwapsAgainBeforeTheOtherSideIsTold) {
    computersTurn();
    m_computer->m_mag_g = 200;  // the green draw always grants its one extra move
    auto notice = NTF_ChangeTurn::create();
    notice->roleId = m_computer->m_objectId;
    m_ai->notify(notice);
    auto ids = idsToPlayer();
    auto turn = std::find(ids.begin(), ids.end(), NTF_ChangeTurn::s_eventId);
    ASSERT_NE(turn, ids.end());
    // Two swap notices ahead of the first turn notice mean that the extra move was played before
    // the turn passed on.
    EXPECT_GE(std::count(ids.begin(), turn, NTF_BBAnalysis::s_eventId), 2);
    EXPECT_EQ(all<NTF_ChangeTurn>(m_pid).front()->roleId, m_hero->m_objectId);
    // Every computer move shows its swap wave to the player.
    for (const auto& moves : all<NTF_BBAnalysis>(m_pid)) EXPECT_EQ(moves->waves[0][0].type, AT_SWAP);
}

TEST_F(AITest, DemoRoleCastsItsScriptedSkillOncePerRound) {
    computersTurn();
    m_computer->m_demo = 1;
    m_computer->equipSkillById(110, 0);
    m_computer->equipSkillById(507, 0);
    m_computer->equipSkillById(308, 0);
    m_computer->m_mana[Role::s_white] = 20;
    m_computer->m_mana[Role::s_dark] = 20;
    m_computer->m_mana[Role::s_blue] = 20;
    // Plays one computer turn and returns the skills cast in it. It then clears the record and
    // gives the turn back to side 2, so that the next call can play again.
    auto cast = [&] {
        auto notice = NTF_ChangeTurn::create();
        notice->roleId = m_computer->m_objectId;
        m_ai->notify(notice);
        std::vector<int> skills;
        for (const auto& used : all<NTF_UseSkill>(m_pid)) skills.push_back(used->skillId);
        m_network.sent.clear();
        m_battle->m_currentSide = 2;
        m_computer->m_acted = false;
        return skills;
    };
    EXPECT_EQ(cast(), (std::vector<int>{110}));
    // 507 is still held and is the second choice of round 1, but the round's one scripted cast is
    // spent.
    EXPECT_TRUE(cast().empty()) << "a second move in round 1";
    m_battle->m_round = 2;
    EXPECT_EQ(cast(), (std::vector<int>{308}));
}
