#pragma once

#include <memory>
#include <string>

#include "Model/PrototypeRegistry.h"

class SkillAction;

// The action kinds by XML element name: one prototype each, registered on
// first use.
class ActionFactory {
public:
    using Registry = PrototypeRegistry<std::string, SkillAction>;

    static Registry& getInstance();
    // False for an empty prototype; an earlier kind of that name is replaced.
    static bool registerEvent(const std::shared_ptr<SkillAction>& proto);
    // A fresh action of that kind; none for an unknown name.
    static std::shared_ptr<SkillAction> createIns(const std::string& name);
    // Tests: back to the built-in kinds.
    static void reset();

private:
    static void registerKinds();
};
