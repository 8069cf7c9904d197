/*
 * Answers display questions about an effect by asking the actions inside it. Each call builds the
 * effect anew through effect(), rowAction turns the row number into one of its actions, and that
 * action supplies the text or the value. Nothing is kept between calls.
 */
#include "Battle/Actions/EffectDisplayAction.h"

#include <iterator>

#include "Battle/ImportedRecords.h"
#include "Battle/SkillEffect.h"
#include "Model/DataTables.h"

namespace {
// The action of a 1-based row and whether it is a per-round one.
std::shared_ptr<SkillAction> rowAction(const SkillEffect& effect, int row, bool& perRound) {
    // With 2 active and 3 per-round actions, row 2 is the last active one and row 4 has index 3,
    // so position 1 in the per-round list. Row 0 and row 6 give null.
    int index = row - 1;
    int active = static_cast<int>(effect.m_active.size());
    perRound = index >= active;
    const auto& list = perRound ? effect.m_activePerRound : effect.m_active;
    int position = perRound ? index - active : index;
    if (index < 0 || position >= static_cast<int>(list.size())) return nullptr;
    return *std::next(list.begin(), position);
}
}  // namespace

std::shared_ptr<SkillEffect> EffectDisplayAction::effect() const {
    TiXmlElement* data = DataTables::get().effect(m_effectId);
    return ImportedRecords::newEffect(data);
}

int EffectDisplayAction::getRowCount() {
    auto shown = effect();
    return shown ? static_cast<int>(shown->m_active.size() + shown->m_activePerRound.size()) : 0;
}

std::string EffectDisplayAction::getSkillEffDesc(int row) {
    auto shown = effect();
    bool perRound = false;
    auto action = shown ? rowAction(*shown, row, perRound) : nullptr;
    if (!action) return std::string();
    // The inner action is asked for its first row only, as getRowCount allows one row per action.
    std::string text = action->getSkillEffDesc(1);
    return perRound ? DataTables::get().uiMessage("desPerRound") + text : text;
}

int EffectDisplayAction::getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) {
    auto shown = effect();
    bool perRound = false;
    auto action = shown ? rowAction(*shown, row, perRound) : nullptr;
    return action ? action->getSkillEffValue(unit, ctx, row) : 0;
}
