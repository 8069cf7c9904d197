/*
 * Fills and shows one material cell of the evolve page and opens an item tooltip when the cell is
 * tapped. The layout's child nodes are bound in assignMember and hidden in onNodeLoaded, so the
 * cell stays blank until the page shows and fills it. A touch that starts and ends on the cell
 * reaches onCardEvolveMaterialsSelected, which finds the card menu through the parent page.
 */
#include "Client/CardMenu/CardEvolveMaterials.h"

#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardEvolvePage.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/ItemTips.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardEvolveMaterials";
constexpr const char* kGlows[] = {"n_daojukuang2_guang.png", "n_daojukuang3_guang.png",
                                  "n_daojukuang4_guang.png", "n_daojukuang5_guang.png"};
const engine::Color3B kEnoughColour{255, 204, 102};
const engine::Color3B kShortColour{255, 0, 0};

}  // namespace

const engine::Point CardEvolveMaterials::kTipsPosition(480, 320);

CardEvolveMaterials* CardEvolveMaterials::create() {
    return engine::create<CardEvolveMaterials>();
}

bool CardEvolveMaterials::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(0);
    setSwallowsTouches(false);
    return true;
}

bool CardEvolveMaterials::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardEvolveMaterialsIcon", m_sprCardEvolveMaterialsIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardEvolveMaterialsIconColor",
                       m_sprCardEvolveMaterialsIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMCardEvolveMaterialsNum",
                       m_labBMCardEvolveMaterialsNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardEvolveMaterialsMask", m_sprCardEvolveMaterialsMask);
    return false;
}

void CardEvolveMaterials::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setCardEvolveMaterialsVisible(false);
}

// Hides the parts, not the cell itself. The icon's visibility then doubles as the sign that the
// cell holds a material, which onTouchBegan reads.
void CardEvolveMaterials::setCardEvolveMaterialsVisible(bool visible) {
    for (engine::Node* part : {static_cast<engine::Node*>(m_sprCardEvolveMaterialsIcon.get()),
                               static_cast<engine::Node*>(m_sprCardEvolveMaterialsIconColor.get()),
                               static_cast<engine::Node*>(m_labBMCardEvolveMaterialsNum.get()),
                               static_cast<engine::Node*>(m_sprCardEvolveMaterialsMask.get())}) {
        if (part) part->setVisible(visible);
    }
}

void CardEvolveMaterials::setCardEvolveMaterials(int type, int id, const std::string& icon, int star,
                                                 const std::string& text, bool enough) {
    m_type = type;
    m_id = id;
    // For a card, icon is a base name: "abc" becomes "abctou.png". An item's icon is used as it
    // stands.
    std::string picture = type == kCard ? icon + "tou.png" : icon;
    // Looking a picture up costs file checks; the one shown stays.
    if (!icon.empty() && m_sprCardEvolveMaterialsIcon && picture != m_picture) {
        if (engine::Texture2D* texture = findTexture2D(picture)) {
            m_sprCardEvolveMaterialsIcon->setTexture(texture);
            // Noted only once a texture was found, so a failed lookup keeps the old picture and is
            // tried again on the next call.
            m_picture = picture;
        }
    }
    if (m_labBMCardEvolveMaterialsNum) {
        // An empty text keeps the count already shown, while the colour still follows enough.
        if (!text.empty()) m_labBMCardEvolveMaterialsNum->setString(text);
        m_labBMCardEvolveMaterialsNum->setColor(enough ? kEnoughColour : kShortColour);
    }
    if (m_sprCardEvolveMaterialsMask) m_sprCardEvolveMaterialsMask->setOpacity(enough ? 0 : kShortShade);
    if (!m_sprCardEvolveMaterialsIconColor) return;
    // One star has no glow. Stars 2 to 5 pick entries 0 to 3 of kGlows, so a star of 4 takes
    // kGlows[2], "n_daojukuang4_guang.png".
    if (star == 1) m_sprCardEvolveMaterialsIconColor->setVisible(false);
    if (star >= 2 && star <= 5) {
        if (engine::SpriteFrame* frame = findFrame(kGlows[star - 2]))
            m_sprCardEvolveMaterialsIconColor->setDisplayFrame(frame);
        m_sprCardEvolveMaterialsIconColor->setVisible(true);
    }
}

bool CardEvolveMaterials::contains(engine::Touch* touch) const {
    if (!touch || !getParent()) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space, not the cell's own.
    return getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()));
}

bool CardEvolveMaterials::onTouchBegan(engine::Touch* touch) {
    // Hidden parts: no material here now.
    return m_sprCardEvolveMaterialsIcon && m_sprCardEvolveMaterialsIcon->isVisible() && contains(touch);
}

void CardEvolveMaterials::onTouchEnded(engine::Touch* touch) {
    // Lifting the finger outside the cell drops the tap.
    if (contains(touch)) onCardEvolveMaterialsSelected();
}

void CardEvolveMaterials::onCardEvolveMaterialsSelected() {
    // Tooltips exist for items only; an id of 0 means that the cell was never filled.
    if (m_id == 0 || m_type == kCard) return;
    // The cell has to be a direct child of the page: under another parent the cast gives null and
    // the tap does nothing.
    auto* page = dynamic_cast<CardEvolvePage*>(getParent());
    CardMenuScene* menu = page ? page->getOwner() : nullptr;
    if (!menu) return;
    ItemTips* tips = ItemTips::Load();
    if (!tips) return;
    tips->setPosition(kTipsPosition);
    menu->addChild(tips);
    tips->setItemTips(m_id);
    // The menu keeps hold of the tooltip so that CardEvolvePage::onCardEvolve can find it and take
    // it down.
    menu->setItemTips(tips);
}
