/*
 * Fills a gem tile with the icon, count and quality glow of one item, and turns a tap on it into a
 * gem tips popup. The tile has no gem while its id is 0, and hiding it sets the id back to 0, so
 * the same tile can be filled and emptied repeatedly. The stored id and GUID are what a tap later
 * hands to the popup, which is added to the tile's own parent.
 */
#include "Client/EquipmentScene/EquipmentGemSingle.h"

#include <tinyxml.h>

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentGemSingle";

}  // namespace

EquipmentGemSingle* EquipmentGemSingle::create() {
    return engine::create<EquipmentGemSingle>();
}

EquipmentGemSingle* EquipmentGemSingle::Load() {
    return engine::LayoutReader::read<EquipmentGemSingle>("EquipmentGemSingle");
}

bool EquipmentGemSingle::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // The tile watches a touch without claiming it, so other touch handlers can still act on the
    // same finger.
    setSwallowsTouches(false);
    return true;
}

void EquipmentGemSingle::setEquipmentGemSingle(int gemId, int count, const std::string& gemGUID) {
    setEquipmentGemSingleVisible(true);
    m_gemId = gemId;
    m_count = count;
    m_gemGUID = gemGUID;
    const TiXmlElement* item = GameRes::resFindItemData(gemId);
    const char* icon = item ? item->Attribute("icon") : nullptr;
    if (icon && *icon && m_icon) {
        if (engine::Texture2D* texture = findTexture2D(icon)) m_icon->setTexture(texture);
    }
    if (m_num) m_num->setString(std::to_string(count));
    int star = 0;
    // TinyXML leaves star alone when the attribute is missing, so such an item is drawn with
    // quality 0.
    if (item) item->QueryIntAttribute("star", &star);
    ItemQuality::show(star, nullptr, m_iconColor.get());
}

void EquipmentGemSingle::setEquipmentGemSingleVisible(bool visible) {
    PopupSupport::show(m_icon, visible);
    PopupSupport::show(m_num, visible);
    // Showing stops here and leaves the glow to ItemQuality::show, since its look depends on the
    // star of the gem being filled in.
    if (visible) return;
    m_gemId = 0;
    m_count = 0;
    PopupSupport::show(m_iconColor, false);
}

bool EquipmentGemSingle::isShown() const {
    return m_gemId != 0 && isVisibleInTree() && m_icon && m_icon->isVisible();
}

void EquipmentGemSingle::onEquipmentGemSingleSelected() {
    engine::Node* parent = getParent();
    if (m_gemId == 0 || !parent) return;
    EquipmentGemTips* tips = EquipmentGemTips::Load();
    if (!tips) return;
    // Part 0 with slot 0 tells the popup that the gem lies in the bag and not in a socket.
    tips->setEquipmentGemTips(m_gemId, m_gemGUID, 0, 0);
    tips->setPosition(EquipmentScene::kPopupCentre);
    if (auto* screen = dynamic_cast<EquipmentScene*>(parent)) screen->setGemTips(tips);
    parent->addChild(tips);
}

bool EquipmentGemSingle::contains(engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

// A tile the shown tab hides takes no taps.
bool EquipmentGemSingle::onTouchBegan(engine::Touch* touch) {
    return isVisibleInTree() && contains(touch);
}

void EquipmentGemSingle::onTouchEnded(engine::Touch* touch) {
    // The finger must also lift inside the tile, so sliding off it before release cancels the tap.
    if (contains(touch)) onEquipmentGemSingleSelected();
}

bool EquipmentGemSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemSingleIcon", m_icon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemSingleIconColor", m_iconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemSingleNum", m_num);
    return false;
}

void EquipmentGemSingle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    PopupSupport::show(m_icon, false);
    PopupSupport::show(m_num, false);
}
