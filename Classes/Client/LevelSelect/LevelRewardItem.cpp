/*
 * Shows one reward and opens its details on a tap. setLevelRewardItem() stores the type, id and
 * star, and a later tap works from these stored values: a card reward is turned into a throwaway
 * card for the card popup, another type goes to the tooltip. Details open when the direct parent
 * is the level selection, which is tested at the tap, so the tile needs no setting for other
 * screens.
 */
#include "Client/LevelSelect/LevelRewardItem.h"

#include <memory>

#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Model/CardData.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/LevelSelect/LevelRewardItem";

// The quality frames of stars 2 to 5; star 1 has none.
const char* qualityFrame(int star) {
    switch (star) {
        case 2:
            return "n_daojukuang2_guang.png";
        case 3:
            return "n_daojukuang3_guang.png";
        case 4:
            return "n_daojukuang4_guang.png";
        case 5:
            return "n_daojukuang5_guang.png";
        // Null tells setLevelRewardItem() to leave the frame as it is, both its picture and its
        // visibility. Star 1 never gets this far, since it is handled before the call.
        default:
            return nullptr;
    }
}

}  // namespace

LevelRewardItem* LevelRewardItem::create() {
    return engine::create<LevelRewardItem>();
}

bool LevelRewardItem::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

// The three values are stored even when no picture can be shown, so a tap follows the latest call.
void LevelRewardItem::setLevelRewardItem(int type, int id, const std::string& icon, int star) {
    m_type = type;
    m_id = id;
    m_star = star;
    if (!icon.empty() && m_sprLevelRewardItemIcon) {
        engine::Texture2D* texture = nullptr;
        // An item's icon is already a texture name, while a card's is a stem: "abc" becomes
        // "abctou.png". For another type, or a texture that is not found, the previous picture
        // stays.
        if (type == kItemReward) texture = findTexture2D(icon);
        if (type == kCardReward) texture = findTexture2D(icon + "tou.png");
        if (texture) m_sprLevelRewardItemIcon->setTexture(texture);
    }
    if (star == 1) {
        PopupSupport::show(m_sprLevelRewardItemIconColor, false);
    } else if (const char* frame = qualityFrame(star)) {
        PopupSupport::showFrame(m_sprLevelRewardItemIconColor.get(), frame);
        // Shown again explicitly, because an earlier reward of star 1 may have hidden it.
        PopupSupport::show(m_sprLevelRewardItemIconColor, true);
    }
}

void LevelRewardItem::setLevelRewardItemVisible(bool visible) {
    PopupSupport::show(m_sprLevelRewardItemBack, visible);
    PopupSupport::show(m_sprLevelRewardItemIcon, visible);
    PopupSupport::show(m_sprLevelRewardItemIconColor, visible);
}

// Builds a fresh level 1 card from the stored id and star, with no experience or awakening. The
// stamina equals the star, so a star 4 reward gets 4. setLevelRewardItem() has to come first, or
// the card is made from zeros.
void LevelRewardItem::createTemporaryCreCard() {
    auto card = std::make_shared<CardData>();
    card->m_cardIndex = m_id;
    card->m_star = m_star;
    card->m_level = 1;
    card->m_exp = 0;
    card->m_semiPentacle = 0;
    card->m_awake = 0;
    card->m_gbAttend = 0;
    card->m_stamina = m_star;
    m_card = CardManager::CreateCreCardByData(card, false, false);
}

void LevelRewardItem::onLevelRewardItemSelected() {
    // A null result covers both a tile with no parent and one embedded by another screen.
    auto* screen = dynamic_cast<LevelSelectScene*>(getParent());
    if (m_id == 0 || !screen) return;
    if (m_type == kCardReward) {
        createTemporaryCreCard();
        // The popup is handed a plain pointer; m_card holds the reference to the card, so it must
        // not be cleared while the popup uses it.
        CardInfo::_onShow(screen, screen->getCardInfo(), m_card.get(), engine::Selector<>(), "");
        return;
    }
    ItemTips* tips = ItemTips::Load();
    if (!tips) return;
    // The tooltip becomes a child of the screen, not of the tile, so its position is in the
    // screen's coordinates.
    screen->addChild(tips);
    tips->setPosition(kTipsX, kTipsY);
    tips->setItemTips(m_id);
}

bool LevelRewardItem::contains(const engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool LevelRewardItem::onTouchBegan(engine::Touch* touch) {
    return contains(touch);
}

void LevelRewardItem::onTouchEnded(engine::Touch* touch) {
    // A finger that slides off the tile before lifting opens nothing.
    if (contains(touch)) onLevelRewardItemSelected();
}

bool LevelRewardItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLevelRewardItemBack", m_sprLevelRewardItemBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLevelRewardItemIcon", m_sprLevelRewardItemIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLevelRewardItemIconColor",
                       m_sprLevelRewardItemIconColor);
    return false;
}
