#pragma once

#include <boost/container/small_vector.hpp>

#include <list>
#include <memory>
#include <string>

#include "Battle/RecordText.h"

class Creature;
class SkillAction;
class TiXmlElement;

// A buff or debuff from the effect table, held by a unit or by a team. Each
// stack has its own count of remaining rounds.
class SkillEffect {
public:
    // An effect's lists hold one action or none nearly always: held in place,
    // a copy of the effect makes none.
    using ActionList = boost::container::small_vector<std::shared_ptr<SkillAction>, 1>;

    virtual ~SkillEffect() = default;

    // 1 read; 0 without an element or at the first unknown action name.
    int import(const TiXmlElement* element);
    // Adds a stack (or renews the oldest timer at the cap).
    void onActive(Creature* holder, const std::shared_ptr<SkillEffect>& tmpl);
    void doEffectAction(Creature* unit);
    void timePass(int rounds);
    bool hasPassed() const;
    bool isEnd() const;
    void setEnd();
    bool removePassMutiple();
    bool removeFirstMutiple();
    // Drops the expired stacks, undoing the Active actions once for each.
    void onRemove(Creature* holder);
    void setActionPerRound();
    void onCreatureDie(Creature* unit);

    bool isBuff() const { return (m_isBuff & 1) != 0; }
    bool isDebuff() const { return (m_isBuff & 2) != 0; }

    int m_id = 0;
    RecordText m_name = "testEffect";
    RecordText m_desc;
    int m_duration = 0;
    // Remaining rounds per stack, oldest first.
    std::list<int> m_timers;
    RecordText m_pic;
    int m_stacks = 0;
    int m_maxCount = 1;
    bool m_removeWhenAttack = false;
    int m_casterId = 0;
    int m_casterAp = 0;
    int m_casterAd = 0;
    int m_effectRate = 100;
    int m_isBuff = 0;
    int m_isAura = 0;
    int m_raceOnly = 0;
    int m_raceExcept = 0;
    int m_addAnimation = 0;
    int m_triggerAnimation = 0;
    RecordText m_addsoundeff;
    RecordText m_triggersoundeff;
    ActionList m_active;
    ActionList m_activePerRound;
    ActionList m_deathActive;
    // Not owned: the unit the actions run on.
    Creature* m_holder = nullptr;

private:
    void run(const ActionList& actions, Creature* unit, bool undo);
};
