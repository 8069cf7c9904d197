/*
 * Turns an action's name into a new action object by the prototype pattern: registerKinds puts one
 * instance of each kind listed there into a registry, and createIns looks a name up and has the
 * prototype it finds create the action. The key is the prototype's own getName(), so a kind states
 * its name in one place. Registration, lookup and reset all reach the same static registry through
 * getInstance().
 */
#include "Battle/Actions/ActionFactory.h"

#include "Battle/Actions/AddAttackEffectAction.h"
#include "Battle/Actions/AddAttackToAction.h"
#include "Battle/Actions/AddEffectAction.h"
#include "Battle/Actions/AddKillEffectAction.h"
#include "Battle/Actions/AddPropertyAction.h"
#include "Battle/Actions/AddRatePropertyAction.h"
#include "Battle/Actions/AddTeamEffectAction.h"
#include "Battle/Actions/AttackAction.h"
#include "Battle/Actions/ChangeSkillAction.h"
#include "Battle/Actions/ChangeStoneAction.h"
#include "Battle/Actions/CheckUpgradeAction.h"
#include "Battle/Actions/CleanDebuffAction.h"
#include "Battle/Actions/ControlCreatureAction.h"
#include "Battle/Actions/DamageAction.h"
#include "Battle/Actions/DamageAllAction.h"
#include "Battle/Actions/DamageMasterAction.h"
#include "Battle/Actions/ExplodeStoneAction.h"
#include "Battle/Actions/GetManaAction.h"
#include "Battle/Actions/GroupAttackAction.h"
#include "Battle/Actions/HealAction.h"
#include "Battle/Actions/ManaBurnAction.h"
#include "Battle/Actions/ParticularCastSpellAction.h"
#include "Battle/Actions/RadomCastSpellAction.h"
#include "Battle/Actions/RemoveFireResistAction.h"
#include "Battle/Actions/RemoveTeamOneDebuffAction.h"
#include "Battle/Actions/SommonAction.h"
#include "Battle/Actions/StealSkillAction.h"
#include "Battle/Actions/TeamHealAction.h"
#include "Battle/Actions/ToCommonStoneAction.h"

namespace {
template <class Kind>
void add() {
    ActionFactory::registerEvent(std::make_shared<Kind>());
}
}  // namespace

// "DamageEnemyRole" exists but is not registered: no data can make it.
void ActionFactory::registerKinds() {
    // A new built-in kind needs its include above and a line here. Without them createIns returns
    // null for its name, unless something else calls registerEvent for it.
    add<SommonAction>();
    add<DamageAction>();
    add<AddEffectAction>();
    add<AddTeamEffectAction>();
    add<AddPropertyAction>();
    add<AddAttackToAction>();
    add<AttackAction>();
    add<ChangeStoneAction>();
    add<DamageMasterAction>();
    add<TeamHealAction>();
    add<HealAction>();
    add<DamageAllAction>();
    add<ManaBurnAction>();
    add<ControlCreatureAction>();
    add<StealSkillAction>();
    add<RadomCastSpellAction>();
    add<ToCommonStoneAction>();
    add<ExplodeStoneAction>();
    add<GroupAttackAction>();
    add<AddAttackEffectAction>();
    add<AddKillEffectAction>();
    add<GetManaAction>();
    add<CleanDebuffAction>();
    add<RemoveFireResistAction>();
    add<ParticularCastSpellAction>();
    add<RemoveTeamOneDebuffAction>();
    add<AddRatePropertyAction>();
    add<ChangeSkillAction>();
    add<CheckUpgradeAction>();
}

ActionFactory::Registry& ActionFactory::getInstance() {
    // Only the address of registerKinds is passed. That function comes back here through add and
    // registerEvent, so it must not run before s_registry is constructed: re-entering a local
    // static's initialisation is undefined behaviour.
    static Registry s_registry(&registerKinds);
    return s_registry;
}

bool ActionFactory::registerEvent(const std::shared_ptr<SkillAction>& proto) {
    // The null test has to come first, because the key is read from the prototype itself.
    return proto && getInstance().add(proto->getName(), proto);
}

std::shared_ptr<SkillAction> ActionFactory::createIns(const std::string& name) {
    auto* proto = getInstance().lookup(name);
    return proto ? proto->create() : nullptr;
}

void ActionFactory::reset() {
    getInstance().reset();
}
