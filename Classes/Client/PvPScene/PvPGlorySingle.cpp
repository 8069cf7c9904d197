/*
 * Builds one title row from its layout and writes its title, points and locked look. The labels
 * and the mark are bound by name while the layout loads, so the setters have nothing to write to
 * before that, and they skip a node that is not bound.
 */
#include "Client/PvPScene/PvPGlorySingle.h"

#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/PvPScene/PvPGlorySingle";

}  // namespace

PvPGlorySingle* PvPGlorySingle::create() {
    return engine::create<PvPGlorySingle>();
}

PvPGlorySingle* PvPGlorySingle::Load() {
    return engine::LayoutReader::read<PvPGlorySingle>("PvPGlorySingle");
}

void PvPGlorySingle::SetTitle(const std::string& text) {
    if (m_gloryTitle_LBBM) m_gloryTitle_LBBM->setString(text);
}

void PvPGlorySingle::SetGlory(int points) {
    if (m_glory1_LBBM)
        m_glory1_LBBM->setString(GameRes::resGetUIMessage("PvPGlory1", true) + " " + std::to_string(points));
}

void PvPGlorySingle::SetLock(bool lock) {
    // Locking works one way: false does not bring back the mark or the colours, so a reached title
    // needs a freshly loaded row.
    if (!lock) return;
    if (m_glory1_SPR) m_glory1_SPR->setVisible(false);
    if (m_gloryTitle_LBBM) m_gloryTitle_LBBM->setColor(kLockedColour);
    if (m_glory1_LBBM) m_glory1_LBBM->setColor(kLockedColour);
}

bool PvPGlorySingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gloryTitle_LBBM", m_gloryTitle_LBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "glory1_LBBM", m_glory1_LBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "glory1_SPR", m_glory1_SPR);
    return false;
}

void PvPGlorySingle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
