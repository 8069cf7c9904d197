#include "Battle/Actions/ActionFactory.h"

#include "Battle/Actions/AddPropertyAction.h"
#include "Battle/Actions/AddRatePropertyAction.h"

namespace {
template <class Kind>
void add(ActionFactory::Registry& registry) {
    auto proto = std::make_shared<Kind>();
    registry[proto->getName()] = proto;
}
}  // namespace

void ActionFactory::registerKinds(Registry& registry) {
    add<AddPropertyAction>(registry);
    add<AddRatePropertyAction>(registry);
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
