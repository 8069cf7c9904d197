/*
 * Shows one gem effect as a line of name, description and progress. Load makes the row from its
 * layout, assignMember binds the three labels, and setEquipmentGemEffectSingle then fills them
 * with values that the caller has already worked out.
 */
#include "Client/EquipmentScene/EquipmentGemEffectSingle.h"

#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentGemEffectSingle";

}  // namespace

EquipmentGemEffectSingle* EquipmentGemEffectSingle::create() {
    return engine::create<EquipmentGemEffectSingle>();
}

EquipmentGemEffectSingle* EquipmentGemEffectSingle::Load() {
    return engine::LayoutReader::read<EquipmentGemEffectSingle>("EquipmentGemEffectSingle");
}

void EquipmentGemEffectSingle::setEquipmentGemEffectSingle(const std::string& name, const std::string& desc,
                                                           int amount, int next, bool inactive) {
    setVisible(true);
    // An empty name or description leaves the label's present text in place.
    if (m_equipmentGemEffect1 && !name.empty()) m_equipmentGemEffect1->setString(name);
    if (m_equipmentGemEffect2 && !desc.empty()) m_equipmentGemEffect2->setString(desc);
    // A total of 7 with the next level at 10 reads "7/10"; with next 0 it reads "7/MAX".
    if (m_equipmentGemEffect)
        m_equipmentGemEffect->setString(std::to_string(amount) + "/" +
                                        (next == 0 ? "MAX" : std::to_string(next)));
    // Only the description turns red. The colour is not set back here, which fits a list that
    // loads new rows on each rebuild.
    if (inactive && m_equipmentGemEffect2) m_equipmentGemEffect2->setColor(kInactiveColour);
}

bool EquipmentGemEffectSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemEffect1", m_equipmentGemEffect1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemEffect", m_equipmentGemEffect);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemEffect2", m_equipmentGemEffect2);
    return false;
}

void EquipmentGemEffectSingle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
