/*
 * Draws one gem socket and turns a tap on it into the right response. setEquipmentGems stores the
 * state and picks between lock, gem picture and bare socket; a tap that begins and ends on the
 * sprite then reads that state back. A locked socket gives a message, an empty one selects its
 * slot with a sound, and a filled one also opens the gem tips. The sprites are bound by name while
 * the layout loads, before any state is set.
 */
#include "Client/EquipmentScene/EquipmentGems.h"

#include <tinyxml.h>

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentGems";

}  // namespace

EquipmentGems* EquipmentGems::create() {
    return engine::create<EquipmentGems>();
}

bool EquipmentGems::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

// The values are stored ahead of the early returns, so a tap on a locked socket still finds its
// own state.
void EquipmentGems::setEquipmentGems(int gemId, bool locked, int part, int slot, const std::string& gemGUID) {
    m_gemId = gemId;
    m_locked = locked;
    m_part = part;
    m_slot = slot;
    m_gemGUID = gemGUID;
    if (locked) {
        PopupSupport::show(m_icon, false);
        PopupSupport::show(m_lock, true);
        return;
    }
    PopupSupport::show(m_lock, false);
    if (!m_icon) return;
    // Visibility follows the id alone: a gem without item data or picture keeps the texture shown
    // before.
    m_icon->setVisible(gemId != 0);
    if (gemId == 0) return;
    const TiXmlElement* item = GameRes::resFindItemData(gemId);
    const char* icon = item ? item->Attribute("icon") : nullptr;
    if (icon && *icon) {
        if (engine::Texture2D* texture = findTexture2D(icon)) m_icon->setTexture(texture);
    }
}

void EquipmentGems::onEquipmentGemsSelected() {
    engine::Node* parent = getParent();
    // Tested again here because the socket may have been hidden since the touch began.
    if (!isVisibleInTree() || !parent) return;
    if (m_locked) {
        MessageBox2::onSetMessage(GameRes::resGetUIMessage("EquipmentGemReplaceError1", true), this, false,
                                  "", nullptr);
        return;
    }
    auto* screen = dynamic_cast<EquipmentScene*>(parent);
    // Comes before the empty test, so an empty socket selects its slot too.
    if (screen) screen->setSlotGemSelectedState(m_slot, true);
    if (m_gemId == 0) {
        engine::Audio::getInstance()->playEffect(kEmptySound);
        return;
    }
    EquipmentGemTips* tips = EquipmentGemTips::Load();
    if (!tips) return;
    tips->setEquipmentGemTips(m_gemId, m_gemGUID, m_part, m_slot);
    tips->setPosition(EquipmentScene::kPopupCentre);
    if (screen) screen->setGemTips(tips);
    parent->addChild(tips);
}

bool EquipmentGems::contains(engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

// A socket the crafting tab hides takes no taps.
bool EquipmentGems::onTouchBegan(engine::Touch* touch) {
    return isVisibleInTree() && contains(touch);
}

void EquipmentGems::onTouchEnded(engine::Touch* touch) {
    // A finger that slid off the socket before lifting selects nothing.
    if (contains(touch)) onEquipmentGemsSelected();
}

bool EquipmentGems::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemsBack", m_back);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemsIcon", m_icon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemsLock", m_lock);
    return false;
}

void EquipmentGems::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    PopupSupport::show(m_icon, false);
}
