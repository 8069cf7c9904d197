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
void add(ActionFactory::Registry& registry) {
    auto proto = std::make_shared<Kind>();
    registry[proto->getName()] = proto;
}
}  // namespace

// "DamageEnemyRole" exists but is not registered: no data can make it.
void ActionFactory::registerKinds(Registry& registry) {
    add<SommonAction>(registry);
    add<DamageAction>(registry);
    add<AddEffectAction>(registry);
    add<AddTeamEffectAction>(registry);
    add<AddPropertyAction>(registry);
    add<AddAttackToAction>(registry);
    add<AttackAction>(registry);
    add<ChangeStoneAction>(registry);
    add<DamageMasterAction>(registry);
    add<TeamHealAction>(registry);
    add<HealAction>(registry);
    add<DamageAllAction>(registry);
    add<ManaBurnAction>(registry);
    add<ControlCreatureAction>(registry);
    add<StealSkillAction>(registry);
    add<RadomCastSpellAction>(registry);
    add<ToCommonStoneAction>(registry);
    add<ExplodeStoneAction>(registry);
    add<GroupAttackAction>(registry);
    add<AddAttackEffectAction>(registry);
    add<AddKillEffectAction>(registry);
    add<GetManaAction>(registry);
    add<CleanDebuffAction>(registry);
    add<RemoveFireResistAction>(registry);
    add<ParticularCastSpellAction>(registry);
    add<RemoveTeamOneDebuffAction>(registry);
    add<AddRatePropertyAction>(registry);
    add<ChangeSkillAction>(registry);
    add<CheckUpgradeAction>(registry);
}

ActionFactory::Registry& ActionFactory::getInstance() {
    static Registry s_registry = [] {
        Registry registry;
        registerKinds(registry);
        return registry;
    }();
    return s_registry;
}

bool ActionFactory::registerEvent(const std::shared_ptr<SkillAction>& proto) {
    if (!proto) return false;
    getInstance()[proto->getName()] = proto;
    return true;
}

std::shared_ptr<SkillAction> ActionFactory::createIns(const std::string& name) {
    auto& registry = getInstance();
    auto it = registry.find(name);
    if (it == registry.end() || !it->second) return nullptr;
    return it->second->create();
}

void ActionFactory::reset() {
    auto& registry = getInstance();
    registry.clear();
    registerKinds(registry);
}
