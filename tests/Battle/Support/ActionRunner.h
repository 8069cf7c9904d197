#pragma once

#include <memory>
#include <string>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Actions/SkillAction.h"
#include "Battle/Support/FakeTables.h"

// An action made from one XML element by its name, as the data readers do.
inline std::shared_ptr<SkillAction> makeAction(const std::string& xml) {
    auto doc = FakeTables::parse(xml);
    auto action = ActionFactory::createIns(doc->RootElement()->ValueStr());
    if (action) action->import(doc->RootElement());
    return action;
}
