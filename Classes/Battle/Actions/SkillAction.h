#pragma once

#include <boost/container/small_vector.hpp>

#include <memory>
#include <string>

#include "Battle/Actions/SkillActionContex.h"

class Creature;
class TiXmlElement;

// One data-driven step of a skill, a status effect or a unit's ability, made
// from its XML element by name (ActionFactory).
class SkillAction {
public:
    virtual ~SkillAction() = default;

    virtual void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) = 0;
    // 1 read, 0 no element.
    virtual int import(const TiXmlElement* element) = 0;
    virtual std::string getName() const = 0;
    virtual std::shared_ptr<SkillAction> create() const = 0;
    // A copy in the state this action is in (a prototype read from the data
    // gives a fresh action as its import would).
    virtual std::shared_ptr<SkillAction> clone() const = 0;
    // Whether exec changes the action itself (what it added, for its undo).
    // Such an action is copied for every holder of a record; the others only
    // read their fields and are shared between the copies.
    virtual bool keepsState() const { return false; }
    virtual std::string getSkillEffDesc(int row);
    virtual int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row);
    virtual int getRowCount() { return 1; }
    // Reads "bShow"; a shown action makes its trigger key the unit's awake key.
    virtual int checkNeedShow(const TiXmlElement* element, Creature* unit);
    virtual std::string getTrigerKey() { return getName(); }

    bool m_show = false;
};

// An action list as it was, for runs whose actions can change the list they
// came from. Lists hold a few actions, so the copy stays off the heap.
using ActionSnapshot = boost::container::small_vector<std::shared_ptr<SkillAction>, 8>;

// The name and prototype plumbing of one action kind.
template <class Derived, class Base = SkillAction>
class SkillActionKind : public Base {
public:
    std::string getName() const override { return Derived::s_name; }
    std::shared_ptr<SkillAction> create() const override { return std::make_shared<Derived>(); }
    std::shared_ptr<SkillAction> clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};
