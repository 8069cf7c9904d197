/*
 * Ties a list row to its inform and, on a tap, passes that inform to the detail popup. The row
 * holds no pointer to the screen; it looks it up from the running scene at each tap, so a tap
 * under another scene does nothing.
 */
#include "Client/AvengeScene/AvengeInformItem.h"

#include "Client/AvengeScene/Avenge.h"
#include "Client/AvengeScene/AvengeCheck.h"
#include "Client/AvengeScene/AvengeInformData.h"
#include "Model/GameRes.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/AvengeScene/AvengeInformItem";

}  // namespace

AvengeInformItem* AvengeInformItem::create() {
    return engine::create<AvengeInformItem>();
}

AvengeInformItem* AvengeInformItem::Load() {
    return engine::LayoutReader::read<AvengeInformItem>("AvengeInformItem");
}

void AvengeInformItem::setAvengeInformItem(const std::shared_ptr<const AvengeInformData>& inform) {
    // Shared ownership keeps the inform alive for this row even after the screen's list drops it.
    // A null inform leaves the old headline standing and makes the check button do nothing.
    m_inform = inform;
    if (m_inform && m_labTheme) m_labTheme->setString(m_inform->theme);
}

void AvengeInformItem::onCheck(engine::Ref*) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The child count is tested first because front() needs a non-empty list.
    if (!scene || scene->getChildrenCount() == 0 || !m_inform) return;
    // Relies on the screen being the scene's first child, as Avenge::scene() builds it; with
    // another node in front the cast gives null and the popup stays closed.
    auto* screen = dynamic_cast<Avenge*>(scene->getChildren().front());
    if (screen && screen->getAvengeCheck()) screen->getAvengeCheck()->setAvengeCheck(*m_inform);
}

bool AvengeInformItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labTheme", m_labTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCheck", m_lbbmCheck);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCheck", m_btnCheck);
    return false;
}

engine::Selector<engine::Ref*> AvengeInformItem::resolveControlSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    if (selectorName == "onCheck") return engine::selector(this, &AvengeInformItem::onCheck);
    return {};
}

void AvengeInformItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_lbbmCheck) m_lbbmCheck->setString(GameRes::resGetUIMessage("AvengeInformItem1", true));
}
