/*
 * Draws one reward tile and reacts to taps on it. setTaskRewardItem stores the reward's type, id,
 * star and level and fills the icon, quality frame and count; the nodes it fills are bound by name
 * through assignMember while the layout loads. A touch is accepted when it falls inside the tile
 * and the parent row says the tile lies within the list, and on release select reads the stored
 * fields again. The row leads to the screen, which supplies the shared card popup and serves as
 * parent for the item tooltip. A tile without such a row or screen still draws but ignores taps.
 */
#include "Client/TaskScene/TaskRewardItem.h"

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Model/CardData.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/TaskScene/TaskRewardItem";
constexpr const char* kQualityFrames[] = {"n_daojukuang2_guang.png", "n_daojukuang3_guang.png",
                                          "n_daojukuang4_guang.png", "n_daojukuang5_guang.png"};

}  // namespace

TaskRewardItem* TaskRewardItem::create() {
    return engine::create<TaskRewardItem>();
}

bool TaskRewardItem::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

// The four fields are stored even if no picture or icon node exists, because select builds its
// popup from them and not from what is drawn.
void TaskRewardItem::setTaskRewardItem(int type, int id, int level, int count, const std::string& picture,
                                       int star) {
    m_type = type;
    m_id = id;
    m_star = star;
    m_level = level;
    if (!picture.empty() && m_sprTaskRewardItemIcon) {
        engine::Texture2D* texture = nullptr;
        // An item's picture is used as a complete file name, while a card's is a stem: "abc"
        // becomes "abctou.png". For other types, or if no texture is found, the icon keeps its
        // current one.
        if (type == kItem) texture = findTexture2D(picture);
        if (type == kCard) texture = findTexture2D(picture + "tou.png");
        if (texture) m_sprTaskRewardItemIcon->setTexture(texture);
    }
    if (star == 1) {
        PopupSupport::show(m_sprTaskRewardItemIconColor, false);
    } else if (star >= 2 && star <= 5 && m_sprTaskRewardItemIconColor) {
        // Stars 2 to 5 map to entries 0 to 3, so star 3 takes "n_daojukuang3_guang.png". A star
        // outside 1 to 5 leaves the frame as the previous call left it.
        PopupSupport::showFrame(m_sprTaskRewardItemIconColor.get(), kQualityFrames[star - 2]);
        m_sprTaskRewardItemIconColor->setVisible(true);
    }
    if (m_labBMTaskRewardItemNum) m_labBMTaskRewardItemNum->setString(std::to_string(count));
}

// Passing true shows the quality frame too, so for a one-star reward setTaskRewardItem has to run
// afterwards to hide it again.
void TaskRewardItem::setTaskRewardItemVisible(bool visible) {
    PopupSupport::show(m_sprTaskRewardItemBack, visible);
    PopupSupport::show(m_sprTaskRewardItemIcon, visible);
    PopupSupport::show(m_sprTaskRewardItemIconColor, visible);
    PopupSupport::show(m_labBMTaskRewardItemNum, visible);
}

TaskItem* TaskRewardItem::row() const {
    return dynamic_cast<TaskItem*>(getParent());
}

bool TaskRewardItem::contains(const engine::Touch* touch) const {
    // The touch is converted to the tile's own space, so the test rectangle starts at 0,0 wherever
    // the list has scrolled.
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

// A tile of a row scrolled out of the list is not there to be tapped.
bool TaskRewardItem::onTouchBegan(engine::Touch* touch) {
    TaskItem* item = row();
    return contains(touch) && item && item->isInsideList(this);
}

void TaskRewardItem::onTouchEnded(engine::Touch* touch) {
    // The position is tested again on release, so sliding the finger off the tile cancels the tap.
    if (contains(touch)) select();
}

void TaskRewardItem::select() {
    TaskItem* item = row();
    TaskScene* screen = item ? item->getScreen() : nullptr;
    // An id of 0 is the initial value and means there is no reward to show.
    if (m_id == 0 || !screen) return;
    if (m_type == kCard) {
        // The popup needs a full card, so a temporary one is built from the stored fields, with
        // stamina set to the star count. The popup receives a bare pointer; m_card holds the
        // reference on the tile's side.
        auto card = std::make_shared<CardData>();
        card->m_cardIndex = m_id;
        card->m_star = m_star;
        card->m_level = m_level;
        card->m_stamina = m_star;
        m_card = CardManager::CreateCreCardByData(card, false, false);
        CardInfo::_onShow(screen, screen->getDetailPopup(), m_card.get(), engine::Selector<>(), "");
        return;
    }
    ItemTips* tips = ItemTips::Load();
    if (!tips) return;
    tips->setPosition(kTooltipX, kTooltipY);
    screen->addChild(tips);
    tips->setItemTips(m_id);
}

bool TaskRewardItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTaskRewardItemBack", m_sprTaskRewardItemBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTaskRewardItemIcon", m_sprTaskRewardItemIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTaskRewardItemIconColor", m_sprTaskRewardItemIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMTaskRewardItemNum", m_labBMTaskRewardItemNum);
    return false;
}

void TaskRewardItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
