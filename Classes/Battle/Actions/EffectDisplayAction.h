#pragma once

#include <memory>
#include <string>

#include "Battle/Actions/SkillAction.h"

class SkillEffect;

// The base of the actions that give an effect: their display rows are the
// effect's Active actions first, then its per-round ones.
class EffectDisplayAction : public SkillAction {
public:
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;
    int getRowCount() override;

    int m_effectId = 0;

private:
    // A fresh effect of the data row; none without data.
    std::shared_ptr<SkillEffect> effect() const;
};
