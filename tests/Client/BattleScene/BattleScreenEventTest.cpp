/*
 * Delivers single battle events to an open screen and checks whether each is played, queued or
 * dropped. Events that need a presentation wait in the board's queue behind the one being shown,
 * so the tests block it with a turn change to see what applies at once and what comes later.
 * Letting the screen settle drains the queue, after which the battle's data and the widgets are
 * compared. Events that refer to unknown units or roles must leave the queue free, or everything
 * behind them would wait too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/StandInLog.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Support/BattleScreenFixture.h"
#include "platform/base/Log.h"

using namespace engine;

namespace {

// Every test starts from a fresh battle with its screen already open, and the battle is made first
// because the screen shows it.
class BattleScreenEventTest : public BattleScreenFixture {
protected:
    void SetUp() override {
        makeBattle();
        openScreen();
    }
    // Holds the queue for a second: a turn change plays its banner.
    void holdQueue() {
        auto turn = NTF_ChangeTurn::create();
        turn->roleId = kHeroId;
        turn->round = 1;
        deliver(turn);
    }
    // Refers to the live queue, not a snapshot, so each call sees what has been added or played
    // since.
    const std::deque<std::shared_ptr<CNventCache>>& queued() const {
        return m_screen->getBoard()->getNventCache();
    }
};

TEST_F(BattleScreenEventTest, AfterAHeroDiedTurnChangesAreDroppedButTheEndIsQueued) {
    auto death = EV_RoleDie::create();
    death->roleId = kEnemyId;
    deliver(death);
    // Would normally occupy the queue; with a hero dead it must leave no trace, so the turn's role
    // id stays 0.
    holdQueue();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(m_screen->getTurnRoleId(), 0) << "the turn change was neither shown nor queued";
    // The end record has to pass where turn changes do not, or the battle would never reach its
    // result.
    auto end = NTF_BattleEnd::create();
    end->winner = kHeroId;
    deliver(end);
    EXPECT_EQ(m_screen->getPendingWinner(), kHeroId) << "the end record played";
}

TEST_F(BattleScreenEventTest, QueuedRecordsHoldTheirOwnCopies) {
    holdQueue();
    auto change = EV_PropertyChange::create();
    change->objId = kHeroId;
    change->name = "m_criticleChance";
    change->value = "20";
    change->pid = 3;
    deliver(change);
    // Changes the event after its delivery. If the queue had kept the sender's object, the checks
    // below would find these new values.
    change->name = "m_dodgeChance";
    change->value = "99";
    // The turn change being shown still counts as the first entry, so the property change is the
    // second and stands at the back.
    ASSERT_EQ(queued().size(), 2u);
    const std::shared_ptr<EV_PropertyChange>& copy = queued().back()->m_propertyChange;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), change.get());
    EXPECT_EQ(copy->name, "m_criticleChance");
    EXPECT_EQ(copy->value, "20");
    // The pid of 3 is not carried over; the copy holds -1.
    EXPECT_EQ(copy->pid, -1);
    settle();
    // The value travels as text and becomes the number 20 when the record is played.
    EXPECT_EQ(hero()->m_criticleChance, 20) << "played into the client's battle";
}

TEST_F(BattleScreenEventTest, ADuelHostsSecondEndIsDropped) {
    // The counts below run over the whole log, so calls left from earlier must go first.
    StandInLog::reset();
    for (int i = 0; i < 2; ++i) {
        auto end = NTF_BattleEnd::create();
        end->winner = kEnemyId;
        deliver(end);
    }
    // Long enough for the end delay to pass, so a second end that had been accepted would show up
    // as a second result.
    seconds(2.2f);
    const std::vector<std::string>& calls = StandInLog::calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RewardView::clearRewardView"), 1) << "one end";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RewardView::onSetFailed lost -1"), 1) << "one result";
    // This fixture has no teardown that resets the view, so the test does it itself.
    RewardView::reset();
}

TEST_F(BattleScreenEventTest, RecordsTheScreenCannotPresentAreReleasedAtOnce) {
    struct Case {
        const char* name;
        // A function instead of a finished event, so each event is built when its own case runs.
        std::function<std::shared_ptr<GameEvent>()> make;
        // Text expected in the log, or null where the case checks no message.
        const char* logged;
    };
    auto summonInto = [](int roleId, int slot) {
        auto summon = NTF_Sommon::create();
        summon->roleId = roleId;
        summon->slot = slot;
        // The creature is present and has an id, so the role or the slot is what makes these
        // summons fail.
        summon->creature = std::make_shared<Creature>();
        summon->creature->m_objectId = 9;
        return summon;
    };
    const Case cases[] = {
        {"a summon into slot 4", [&] { return summonInto(kHeroId, 4); }, "dropped"},
        {"a summon into slot -1", [&] { return summonInto(kHeroId, -1); }, "dropped"},
        {"a summon by an unknown role", [&] { return summonInto(99, 0); }, "dropped"},
        {"an attack by an unknown unit",
         [] {
             auto attack = EV_Attack::create();
             attack->attackerId = 99;
             attack->targetId = kHeroId;
             return attack;
         },
         "runAttack creatureDie"},
        {"an attack on an unknown unit",
         [] {
             auto attack = EV_Attack::create();
             attack->attackerId = kEnemyId;
             attack->targetId = 99;
             return attack;
         },
         nullptr},
        {"a cast by an unknown unit",
         [] {
             auto cast = NTF_UseSkill::create();
             cast->casterId = 99;
             cast->skillId = 102;
             return cast;
         },
         nullptr},
        {"an effect on an unknown unit",
         [] {
             auto added = NTF_AddEffect::create();
             added->targetId = 99;
             added->effectId = 2;
             return added;
         },
         nullptr},
        {"an effect the table does not hold",
         [] {
             auto added = NTF_AddEffect::create();
             added->targetId = kHeroId;
             added->effectId = 987654;
             added->stacks = 1;
             return added;
         },
         nullptr},
        {"a removal from an unknown unit",
         [] {
             auto removed = NTF_RemoveEffect::create();
             removed->creatureId = 99;
             return removed;
         },
         nullptr},
        {"a property of an unknown unit",
         [] {
             auto change = EV_PropertyChange::create();
             change->objId = 99;
             change->name = "m_hp";
             change->value = "1";
             return change;
         },
         nullptr},
        {"a trigger on an unknown unit",
         [] {
             auto trigger = NTF_TrigerEffect::create();
             trigger->creatureId = 99;
             return trigger;
         },
         nullptr},
        {"a turn of an unknown role",
         [] {
             auto turn = NTF_ChangeTurn::create();
             turn->roleId = 99;
             return turn;
         },
         "no such role"},
        {"a backup without a backup role",
         [] {
             auto backup = EV_FriendBackup::create();
             backup->fallenRoleId = kHeroId;
             backup->backupRoleId = 7;
             return backup;
         },
         "no backup role"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a message of an earlier case from satisfying this one.
        LogCapture log;
        deliver(c.make());
        // A second event follows to show that the queue still moves: had the first one stuck, this
        // one would be waiting behind it. Its creature is unknown as well, so it has nothing of
        // its own to show.
        auto after = EV_CreatureDie::create();
        after->creatureId = 98;
        deliver(after);
        EXPECT_TRUE(queued().empty()) << "nothing waits for a presentation that cannot come";
        if (c.logged) EXPECT_TRUE(log.contains(c.logged));
    }
    // Checked once after all the cases, since none of them may have left a mark on the cards, the
    // hero's effects or the teams.
    EXPECT_EQ(m_screen->getCreatureCard(0, 0)->getSelectionType(), SECETION_EMPTY_SLOT) << "no summon shown";
    EXPECT_FALSE(hero()->findEffect(987654)) << "no empty effect stored";
    EXPECT_EQ(logic().getLocalRole(), logic().getOwnRole()) << "no backup took over";
    EXPECT_EQ(battle()->m_team1->m_roles.size(), 1u);
}

TEST_F(BattleScreenEventTest, ATargetRequestOfAnUnknownKindStartsNothing) {
    auto request = NTF_SelectTarget::create();
    request->targetType = 16;
    request->teamSelector = 2;
    deliver(request);
    EXPECT_FALSE(m_screen->getSelectControl().isSelecting());
    // The same request with just its kind changed now starts a selection, so the kind was what
    // stopped it before.
    request->targetType = SECETION_CREATURE;
    deliver(request);
    EXPECT_TRUE(m_screen->getSelectControl().isSelecting());
}

TEST_F(BattleScreenEventTest, ASkillChangeReplacesTheLivingCreaturesSkills) {
    summon(kEnemyId, 0, 5);
    auto skill = std::make_shared<Skill>();
    skill->m_id = 301;
    auto change = EV_SkillChange::create();
    change->creatureId = 5;
    // The map key is separate from the skill's id. The new map replaces the creature's old skills
    // as a whole, which is why exactly one is left.
    change->skills[1] = skill;
    deliver(change);
    std::shared_ptr<Creature> unit = battle()->findCreature(5, false);
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->m_skills.size(), 1u);
    EXPECT_EQ(unit->m_skills.begin()->second->m_id, 301);
    EXPECT_TRUE(queued().empty()) << "nothing is shown";
}

TEST_F(BattleScreenEventTest, AFriendsBackupTakesTheFallenHerosPlaceOnTheLeft) {
    auto friendRole = std::make_shared<Role>();
    friendRole->import(GameRes::resFindRoleData(3));
    friendRole->recover(-1);
    // The event brings ids and no role, so the role must already be stored here; without it the
    // backup is dropped.
    logic().getOwnRole()->m_backupRole = friendRole;
    // Blocking the queue separates the two halves of the change: the friend takes over and joins
    // the team at once, while the fallen hero leaves when the record is played.
    holdQueue();
    auto backup = EV_FriendBackup::create();
    backup->fallenRoleId = kHeroId;
    backup->backupRoleId = 7;
    backup->backupPlayerId = 55;
    deliver(backup);
    EXPECT_EQ(logic().getLocalRole(), friendRole) << "at once";
    EXPECT_EQ(friendRole->m_objectId, 7);
    EXPECT_EQ(friendRole->m_pid, 55);
    // Both heroes are in the team while the record waits, so the count goes from 2 to 1 after
    // settling.
    EXPECT_EQ(battle()->m_team1->m_roles.size(), 2u);
    settle();
    ASSERT_EQ(battle()->m_team1->m_roles.size(), 1u) << "the fallen hero left team 1";
    EXPECT_EQ(battle()->m_team1->m_roles[0], friendRole);
    EXPECT_EQ(m_screen->getHeroCard(0)->getCreature(), friendRole);
    EXPECT_EQ(m_screen->getNameLabel(0)->getString(), "Test Guest");
}

}  // namespace
