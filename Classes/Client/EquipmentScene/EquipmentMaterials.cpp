/*
 * Shows one required material and opens its tooltip on a tap. The equipment screen fills a tile
 * through setEquipmentMaterials and switches its parts through setEquipmentMaterialsVisible; the
 * two are separate, so filling a tile does not bring back a hidden picture, count or mask. The
 * item id kept by the fill is what the tap later hands to ItemTips.
 */
#include "Client/EquipmentScene/EquipmentMaterials.h"

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentMaterials";

}  // namespace

EquipmentMaterials* EquipmentMaterials::create() {
    return engine::create<EquipmentMaterials>();
}

bool EquipmentMaterials::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // Touches are not swallowed, so a tap on a tile can also reach other touch targets.
    setSwallowsTouches(false);
    return true;
}

// An empty icon or count leaves the former picture or text in place, while colour, mask and
// quality glow are renewed on each call.
void EquipmentMaterials::setEquipmentMaterials(int id, const std::string& icon, int star,
                                               const std::string& count, bool enough) {
    m_itemId = id;
    if (!icon.empty() && m_equipmentMaterialsIcon) {
        if (engine::Texture2D* texture = findTexture2D(icon)) m_equipmentMaterialsIcon->setTexture(texture);
    }
    if (m_equipmentMaterialsNum) {
        if (!count.empty()) m_equipmentMaterialsNum->setString(count);
        m_equipmentMaterialsNum->setColor(enough ? kEnoughColour : kShortColour);
    }
    // Too few held gives a mask opacity of 120; enough gives 0, which leaves the mask in place but
    // unseen.
    if (m_equipmentMaterialsMask) m_equipmentMaterialsMask->setOpacity(enough ? 0 : kShortMaskOpacity);
    ItemQuality::show(star, nullptr, m_equipmentMaterialsIconColor.get());
}

// The glow is only ever hidden here. Whether it shows depends on the star, so turning it on is
// left to ItemQuality::show in setEquipmentMaterials.
void EquipmentMaterials::setEquipmentMaterialsVisible(bool visible) {
    for (engine::Node* node : {static_cast<engine::Node*>(m_equipmentMaterialsIcon.get()),
                               static_cast<engine::Node*>(m_equipmentMaterialsNum.get()),
                               static_cast<engine::Node*>(m_equipmentMaterialsMask.get())}) {
        if (node) node->setVisible(visible);
    }
    if (!visible && m_equipmentMaterialsIconColor) m_equipmentMaterialsIconColor->setVisible(false);
}

void EquipmentMaterials::onEquipmentMaterialsSelected() {
    // Id 0 means the tile was never filled; isVisible catches a tile hidden together with its
    // panel.
    if (m_itemId == 0 || !isVisible()) return;
    auto* screen = dynamic_cast<EquipmentScene*>(getParent());
    ItemTips* tips = ItemTips::Load();
    if (!tips || !getParent()) return;
    getParent()->addChild(tips);
    tips->setItemTips(m_itemId);
    tips->setPosition(EquipmentScene::kPopupCentre);
    // The screen removes the tooltip it held before and keeps this one, so that setAllTipsClosed
    // can find it.
    if (screen) screen->setItemTips(tips);
}

bool EquipmentMaterials::contains(engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool EquipmentMaterials::onTouchBegan(engine::Touch* touch) {
    return contains(touch);
}

void EquipmentMaterials::onTouchEnded(engine::Touch* touch) {
    if (contains(touch)) onEquipmentMaterialsSelected();
}

bool EquipmentMaterials::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentMaterialsIcon", m_equipmentMaterialsIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentMaterialsIconColor",
                       m_equipmentMaterialsIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentMaterialsNum", m_equipmentMaterialsNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentMaterialsMask", m_equipmentMaterialsMask);
    return false;
}

void EquipmentMaterials::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    PopupSupport::show(m_equipmentMaterialsIcon, false);
    PopupSupport::show(m_equipmentMaterialsNum, false);
    PopupSupport::show(m_equipmentMaterialsMask, false);
}
