/*
 * Fills one row of the damage ranking from an entry and picks its background by where the row
 * sits. The layout has to be read first, as that binds the labels and sprites written here. The
 * same row may be filled again for another entry, since each bound label gets a whole new text.
 */
#include "Client/ActScene/ActSceneItem.h"

#include "Client/ActScene/ActPortraits.h"
#include "Client/ActScene/ActScene.h"
#include "Client/ActScene/ActSceneData.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/ActScene/ActSceneItem";

}  // namespace

ActSceneItem* ActSceneItem::create() {
    return engine::create<ActSceneItem>();
}

ActSceneItem* ActSceneItem::Load() {
    return engine::LayoutReader::read<ActSceneItem>("ActSceneItem");
}

// Whether the row already has a parent matters here: one with no parent, or with a parent other
// than the map, takes the list background. The map's own row must therefore be on the map before
// it is filled.
void ActSceneItem::setActSceneItem(const ActSceneData& entry) {
    if (m_labName) m_labName->setString(entry.name);
    if (m_sprPic) {
        PopupSupport::showFrame(m_sprPic.get(), ActPortraits::classPortrait(entry.party));
        m_sprPic->setVisible(true);
    }
    // The caption and the number share one label, so the caption is fetched again on each fill.
    if (m_lbmDamage)
        m_lbmDamage->setString(GameRes::resGetUIMessage("ActSceneItem1", true) +
                               std::to_string(entry.damage));
    if (m_lbmRank)
        m_lbmRank->setString(GameRes::resGetUIMessage("ActSceneItem2", true) + std::to_string(entry.rank));
    // The sign is part of the text: 12 runestones read "+12", and a missing attribute reads "+0".
    if (m_lbmRunestoneNum) m_lbmRunestoneNum->setString("+" + std::to_string(entry.runestone));
    // List rows are filled before they are added; the map's own row sits
    // on the map itself.
    if (!dynamic_cast<ActScene*>(getParent())) PopupSupport::showFrame(m_sprBack.get(), kListBack);
}

bool ActSceneItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmDamage", m_lbmDamage);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmRank", m_lbmRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmRunestoneNum", m_lbmRunestoneNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack", m_sprBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprRunestone", m_sprRunestone);
    return false;
}

void ActSceneItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
