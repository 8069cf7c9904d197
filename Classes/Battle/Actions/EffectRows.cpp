/*
 * Serves the display rows of one effect that the constructor reads once and keeps, so count, desc
 * and value work on the same object. Each row is resolved by rowAction to an action that supplies
 * the text or number.
 */
#include "Battle/Actions/EffectRows.h"

#include <iterator>

#include "Battle/Actions/SkillAction.h"
#include "Battle/DataTables.h"
#include "Battle/SkillEffect.h"

EffectRows::EffectRows(int effectId) {
    TiXmlElement* data = DataTables::get().effect(effectId);
    // Without data m_effect stays null, and the methods then answer 0 or empty text.
    if (!data) return;
    m_effect = std::make_shared<SkillEffect>();
    m_effect->import(data);
}

int EffectRows::count() const {
    if (!m_effect) return 0;
    return static_cast<int>(m_effect->m_active.size() + m_effect->m_activePerRound.size());
}

namespace {
// The action of a 1-based row and whether it is a per-round one.
std::shared_ptr<SkillAction> rowAction(const SkillEffect& effect, int row, bool& perRound) {
    int index = row - 1;
    int active = static_cast<int>(effect.m_active.size());
    // An index at or past the active count belongs to the per-round list: with 1 active action,
    // row 2 has index 1 and becomes position 0 there.
    perRound = index >= active;
    const auto& list = perRound ? effect.m_activePerRound : effect.m_active;
    int position = perRound ? index - active : index;
    if (index < 0 || position >= static_cast<int>(list.size())) return nullptr;
    return *std::next(list.begin(), position);
}
}  // namespace

std::string EffectRows::desc(int row) const {
    if (!m_effect) return std::string();
    bool perRound = false;
    auto action = rowAction(*m_effect, row, perRound);
    if (!action) return std::string();
    std::string text = action->getSkillEffDesc(1);
    // The prefix goes before the action's own text, so a per-round action with no text still shows
    // it.
    return perRound ? DataTables::get().uiMessage("desPerRound") + text : text;
}

int EffectRows::value(Creature* unit, SkillActionContex& ctx, int row) const {
    if (!m_effect) return 0;
    bool perRound = false;
    auto action = rowAction(*m_effect, row, perRound);
    return action ? action->getSkillEffValue(unit, ctx, row) : 0;
}
