#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Support/EventsOfType.h"
#include "Battle/Support/FakeTables.h"
#include "Battle/Team.h"
#include "Model/Events/Events.h"
#include "Model/IRoleController.h"
#include "platform/base/Random.h"

// A controller that keeps every notice its role receives.
class RecordingController : public IRoleController {
public:
    explicit RecordingController(int pid) : m_pid(pid) {}
    int getType() override { return 0; }
    int getPID() override { return m_pid; }
    void notify(const std::shared_ptr<GameEvent>& event) override { m_events.push_back(event); }
    void controlRole(std::shared_ptr<Role>) override {}
    void resetRole() override {}

    template <class T>
    std::vector<std::shared_ptr<T>> all() const {
        return eventsOfType<T>(m_events);
    }
    template <class T>
    std::shared_ptr<T> last() const {
        auto found = all<T>();
        return found.empty() ? nullptr : found.back();
    }
    void clear() { m_events.clear(); }

    std::vector<std::shared_ptr<GameEvent>> m_events;

private:
    int m_pid;
};

// A two-sided battle with one recording hero per side: side 1's hero is
// object 1 and side 2's object 2. Creatures join through place().
class BattleFixture : public ::testing::Test {
protected:
    BattleFixture() {
        m_battle = std::make_shared<Battle>(7, 1);
        m_hero1 = std::make_shared<Role>();
        m_hero2 = std::make_shared<Role>();
        m_hero1->setControl(&m_recorder);
        m_hero2->setControl(&m_enemyRecorder);
        m_battle->addRole(1, m_hero1, false);
        m_battle->addRole(2, m_hero2, false);
        m_hero1->recover(-1);
        m_hero2->recover(-1);
    }
    ~BattleFixture() override {
        engine::Random::reset();
        ActionFactory::reset();
    }

    // A creature of the given attack and HP, bound to the battle in a slot of
    // the side, with the next object id.
    std::shared_ptr<Creature> place(int side, int slot, int ad = 10, int hp = 100) {
        auto creature = std::make_shared<Creature>();
        creature->m_ad = ad;
        creature->m_maxHpAdd = hp;
        creature->m_hp = hp;
        creature->m_objectId = ++m_battle->m_lastObjectId;
        creature->m_battle = m_battle.get();
        m_battle->getTeam(side)->sommon(creature, nullptr, slot);
        return creature;
    }

    ScopedTables m_tables;
    RecordingController m_recorder{1};
    RecordingController m_enemyRecorder{2};
    std::shared_ptr<Battle> m_battle;
    std::shared_ptr<Role> m_hero1;
    std::shared_ptr<Role> m_hero2;
};
