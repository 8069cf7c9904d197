/*
 * Shows one recipe material and opens its tooltip on a tap. The layout reader binds the parts
 * through assignMember, and onNodeLoaded then hides them until the crafting screen makes them
 * visible and fills them with setGemMaterials. That call also stores the item id, which
 * onTouchEnded later uses for the tooltip.
 */
#include "Client/GemScene/GemMaterials.h"

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/EquipmentScene/EquipmentMaterials.h"
#include "Client/GemScene/GemScene.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/GemScene/GemMaterials";

}  // namespace

GemMaterials* GemMaterials::create() {
    return engine::create<GemMaterials>();
}

bool GemMaterials::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

// Parts the layout did not bind are skipped. An empty icon or count, an icon without a texture, or
// a star outside 1 to 5 leaves the former picture, text or frame in place, so a reused tile should
// be given full data.
void GemMaterials::setGemMaterials(int id, const std::string& icon, int star, const std::string& count,
                                   bool enough) {
    m_materialId = id;
    if (!icon.empty() && m_gemMaterialsIcon) {
        if (engine::Texture2D* texture = findTexture2D(icon)) m_gemMaterialsIcon->setTexture(texture);
    }
    if (m_gemMaterialsNum) {
        if (!count.empty()) m_gemMaterialsNum->setString(count);
        m_gemMaterialsNum->setColor(enough ? EquipmentMaterials::kEnoughColour
                                           : EquipmentMaterials::kShortColour);
    }
    if (m_gemMaterialsMask)
        m_gemMaterialsMask->setOpacity(enough ? 0 : EquipmentMaterials::kShortMaskOpacity);
    if (star >= 1 && star <= 5 && m_gemMaterialsIconFrame)
        PopupSupport::showFrame(m_gemMaterialsIconFrame.get(), GemScene::qualityFrame(star));
    ItemQuality::show(star, nullptr, m_gemMaterialsIconColor.get());
}

void GemMaterials::setGemMaterialsVisible(bool visible) {
    // The casts give the list one element type, as the parts are sprites and a label.
    for (engine::Node* node : {static_cast<engine::Node*>(m_gemMaterialsIcon.get()),
                               static_cast<engine::Node*>(m_gemMaterialsIconFrame.get()),
                               static_cast<engine::Node*>(m_gemMaterialsIconColor.get()),
                               static_cast<engine::Node*>(m_gemMaterialsMask.get()),
                               static_cast<engine::Node*>(m_gemMaterialsNum.get())}) {
        if (node) node->setVisible(visible);
    }
}

bool GemMaterials::contains(engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    // The touch is converted to the tile's own space, so the rectangle starts at 0, 0 wherever the
    // tile stands.
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool GemMaterials::onTouchBegan(engine::Touch* touch) {
    return contains(touch);
}

void GemMaterials::onTouchEnded(engine::Touch* touch) {
    // A finger that slid off the tile before lifting opens nothing, nor does a tile whose id is
    // still 0. The parent is needed because the tooltip is attached to it.
    if (!contains(touch) || m_materialId == 0 || !getParent()) return;
    ItemTips* tips = ItemTips::Load();
    if (!tips) return;
    getParent()->addChild(tips);
    tips->setItemTips(m_materialId);
    // Read in the parent's coordinates, not the tile's.
    tips->setPosition(GemScene::kPopupCentre);
}

bool GemMaterials::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemMaterialsIcon", m_gemMaterialsIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemMaterialsIconFrame", m_gemMaterialsIconFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemMaterialsIconColor", m_gemMaterialsIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemMaterialsMask", m_gemMaterialsMask);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemMaterialsNum", m_gemMaterialsNum);
    return false;
}

void GemMaterials::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Keeps the layout's placeholder parts out of sight until a recipe uses the tile.
    setGemMaterialsVisible(false);
}
