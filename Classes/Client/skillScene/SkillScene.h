#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The skill learning screen; it stands in for the screen until the skill
// screens are built. The skill popup calls back into it.
class SkillScene : public StandInScreen<ClientLogic::Screen::Skill> {
public:
    static SkillScene* create();
    static SkillScene* Load();
    static engine::Scene* scene();

    // Learn, equip or unequip the skill, by op.
    virtual void onDescOk(int skillId, int op);
    // The skill popup closed.
    virtual void onDescClosed();

    // Entering at step 40 or below restores the tutorial once after a
    // login: 24 at 24 or 25, 32 at 32 or 33, else the step itself.
    void onEnter() override;

protected:
    SkillScene() = default;
};
