/*
 * Shows one reward in the confirmation dialog and opens its details on a tap. setCardExtractItem
 * stores what the row stands for and draws it, and hiding the row clears its id, which is what
 * turns its taps off. A touch that begins and ends inside the row leads to
 * onCardExtractItemSelected, which climbs to the card menu and puts either an item tooltip or a
 * card detail there.
 */
#include "Client/CardMenu/CardExtractItem.h"

#include <memory>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/CardData.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardExtractItem";
const engine::Point kPopupCentre(480, 320);

// The card menu the confirmation stands on.
CardMenuScene* menuOf(engine::Node* node) {
    // Starts at the parent and climbs until a CardMenuScene turns up, so the row may sit at any
    // depth in the dialog. Gives null when the row is not under a menu.
    for (engine::Node* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
        if (auto* menu = dynamic_cast<CardMenuScene*>(up)) return menu;
    }
    return nullptr;
}

}  // namespace

CardExtractItem* CardExtractItem::create() {
    return engine::create<CardExtractItem>();
}

bool CardExtractItem::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

void CardExtractItem::setCardExtractItem(int kind, int id, const std::string& picture, int star, int count) {
    m_kind = kind;
    m_id = id;
    m_star = star;
    m_count = count;
    setCardExtractItemVisible(true);
    if (m_lbbmNum) m_lbbmNum->setString(std::to_string(count));
    if (!picture.empty() && m_sprIcon) {
        // Cards use a separate picture made from the base name: "abc" becomes "abctou.png", while
        // an item's picture name is used as it is. If no texture is found, the icon keeps the one
        // it had.
        if (engine::Texture2D* texture = findTexture2D(kind == kCard ? picture + "tou.png" : picture))
            m_sprIcon->setTexture(texture);
    }
    ItemQuality::show(star, nullptr, m_sprIconColor.get());
}

void CardExtractItem::setCardExtractItemVisible(bool visible) {
    PopupSupport::show(m_sprBack, visible);
    PopupSupport::show(m_sprIcon, visible);
    PopupSupport::show(m_lbbmNum, visible);
    // The colour frame is only hidden here; showing it is left to ItemQuality::show, which depends
    // on the star. Setting the id to 0 marks the row as empty.
    if (!visible) {
        PopupSupport::show(m_sprIconColor, false);
        m_id = 0;
    }
}

void CardExtractItem::onCardExtractItemSelected() {
    CardMenuScene* menu = menuOf(this);
    // A hidden row can still receive touches, since only its inner sprites are hidden, so the zero
    // id is what stops it here.
    if (m_id == 0 || !menu) return;
    if (m_kind == kItem) {
        ItemTips* tips = ItemTips::Load();
        if (!tips) return;
        menu->setItemTips(tips);
        tips->setPosition(kPopupCentre);
        menu->addChild(tips);
        tips->setItemTips(m_id);
        return;
    }
    // A possible reward is not a card the player owns, so a temporary record is made for the
    // detail view: level 1, with the reward's star also used as its stamina.
    auto record = std::make_shared<CardData>();
    record->m_cardIndex = m_id;
    record->m_star = m_star;
    record->m_level = 1;
    record->m_stamina = m_star;
    // Kept in a member because the detail view is given a raw pointer; a local reference would be
    // dropped when this method returns. The next tap on a card replaces it.
    m_card = CardManager::CreateCreCardByData(record, false, false);
    if (m_card) CardInfo::_onShow(menu, menu->getCardInfo(), m_card.get(), engine::Selector<>(), "");
}

bool CardExtractItem::contains(engine::Touch* touch) const {
    // The touch is converted to the row's own space, so the rectangle starts at 0,0 wherever the
    // row stands.
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool CardExtractItem::onTouchBegan(engine::Touch* touch) {
    return isVisibleInTree() && contains(touch);
}

void CardExtractItem::onTouchEnded(engine::Touch* touch) {
    // Checked again on release, so sliding the finger off the row cancels the tap.
    if (contains(touch)) onCardExtractItemSelected();
}

bool CardExtractItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack", m_sprBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprIcon", m_sprIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprIconColor", m_sprIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmNum", m_lbbmNum);
    return false;
}

void CardExtractItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
