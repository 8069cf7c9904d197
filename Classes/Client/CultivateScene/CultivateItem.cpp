/*
 * Shows one training place as locked, empty or holding a card by switching the visibility and
 * frames of the sprites bound from the layout. setCultivateItem belongs after the layout has
 * loaded, because onNodeLoaded creates the experience bar from the bound holder. A touch is
 * claimed when it starts on the visible place, and its release on a locked place is passed on to
 * the parent CultivateScene.
 */
#include "Client/CultivateScene/CultivateItem.h"

#include <memory>
#include <string>

#include "Client/ActScene/ActPortraits.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CultivateScene/CultivateBar.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Model/CardData.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/CultivateScene/CultivateItem";

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

CultivateItem* CultivateItem::create() {
    return engine::create<CultivateItem>();
}

bool CultivateItem::init() {
    if (!engine::Touchable<engine::Sprite>::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void CultivateItem::setCultivateItem(int cardSlot, bool locked, int expNow, int expTotal) {
    m_locked = locked;
    show(m_sprPic.get(), !locked);
    show(m_lbbmExp.get(), !locked);
    show(m_sprExpBar.get(), !locked);
    show(m_sprLock.get(), locked);
    if (locked) return;
    // An empty place is open but has no card, so of the card's sprites only the plain ring stays.
    if (cardSlot < 0) {
        show(m_sprPic.get(), false);
        show(m_lbbmExp.get(), false);
        show(m_sprExpBar.get(), false);
        PopupSupport::showFrame(m_sprPicFrame.get(), kRing);
        return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<CardData> card = logic ? logic->GetCardManager()->FindLocalCard(cardSlot) : nullptr;
    const std::string head = card ? ActPortraits::cardHead(card->m_cardIndex) : "";
    if (head.empty()) return;
    PopupSupport::showFrame(m_sprPic.get(), head);
    if (m_lbbmExp) m_lbbmExp->setString("+" + std::to_string(expNow));
    if (m_bar) m_bar->setPercentage(CultivateBar::percent(expNow, expTotal));
    // With a total of 0 the head stays, but the label and bar holder made visible above are hidden
    // again.
    if (expTotal != 0) {
        PopupSupport::showFrame(m_sprPicFrame.get(), kTrainingRing);
    } else {
        show(m_lbbmExp.get(), false);
        show(m_sprExpBar.get(), false);
        PopupSupport::showFrame(m_sprPicFrame.get(), kRing);
    }
}

// The touch is compared in the parent's space, with the position taken as the centre: a 100 by 80
// place at (200, 150) covers x 150 to 250 and y 110 to 190.
bool CultivateItem::holds(engine::Touch* touch) const {
    if (!getParent()) return false;
    const engine::Point at = getParent()->convertToNodeSpace(touch->getLocation());
    const engine::Size& size = getContentSize();
    const engine::Point& centre = getPosition();
    return engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height)
        .containsPoint(at);
}

bool CultivateItem::onTouchBegan(engine::Touch* touch) {
    return isVisibleInTree() && holds(touch);
}

void CultivateItem::onTouchEnded(engine::Touch* touch) {
    // The finger must still be over the place on release, so sliding off it cancels the offer.
    if (!m_locked || !holds(touch)) return;
    if (auto* screen = dynamic_cast<CultivateScene*>(getParent())) screen->buyCultivateItem();
}

bool CultivateItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPicFrame", m_sprPicFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExp", m_lbbmExp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprExpBar", m_sprExpBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLock", m_sprLock);
    return false;
}

void CultivateItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    m_bar = CultivateBar::create(m_sprExpBar.get(), CultivateBar::kFrame);
    if (m_lbbmExp) m_lbbmExp->setString("");
}
