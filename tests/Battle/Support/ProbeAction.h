#pragma once

#include <string>
#include <vector>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Actions/SkillAction.h"
#include "Battle/Creature.h"

// An action kind for tests: records every run with the unit's object id, the
// context kind and whether it was an undo.
class ProbeAction : public SkillActionKind<ProbeAction> {
public:
    static constexpr const char* s_name = "Probe";
    struct Run {
        int unitId;
        int kind;
        int targetType;
        int targetId;
        bool undo;
    };

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override {
        runs().push_back({unit ? unit->m_objectId : 0, ctx.kind, targetType, targetId, undo});
    }
    int import(const TiXmlElement* element) override { return element ? 1 : 0; }

    static std::vector<Run>& runs() {
        static std::vector<Run> s_runs;
        return s_runs;
    }
    static int count(bool undo) {
        int n = 0;
        for (const auto& run : runs()) n += run.undo == undo;
        return n;
    }
    // Registers the kind and forgets earlier runs.
    static void install() {
        runs().clear();
        ActionFactory::registerEvent(std::make_shared<ProbeAction>());
    }
};
