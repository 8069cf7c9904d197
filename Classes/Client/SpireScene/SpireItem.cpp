/*
 * Shows one tower slot and remembers which card it holds. setSpireItem() finds the card, fills the
 * pictures and labels, and uses showSpireItem() for visibility. Hiding also resets the stored
 * slots, so a slot without a card and a hidden slot are the same state. The layout binds the child
 * nodes by name before onNodeLoaded() puts the slot into that empty state.
 */
#include "Client/SpireScene/SpireItem.h"

#include "Client/ActScene/ActPortraits.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/SpireScene/SpireScene.h"
#include "Model/CardData.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/SpireScene/SpireItem";
constexpr engine::Color3B kRested{255, 255, 255};
constexpr engine::Color3B kExhausted{150, 50, 50};
// Indexed by star - 1, so it needs one entry for each of the kPips star values.
constexpr const char* kStarFrames[] = {"zh_zhaohuanhui.png", "zh_zhaohuanlv.png", "zh_zhaohuanlan.png",
                                       "zh_zhaohuanzi.png", "zh_zhaohuancheng.png"};

}  // namespace

SpireItem* SpireItem::create() {
    return engine::create<SpireItem>();
}

void SpireItem::setSpireItem(int spireSlot, int cardSlot, bool isFriend) {
    std::shared_ptr<CardData> card;
    if (isFriend) {
        // The friend's card is reached through the parent, so the slot must be a direct child of
        // the SpireScene. cardSlot is not used to look it up.
        auto* tower = dynamic_cast<SpireScene*>(getParent());
        if (tower && tower->getFriendCard()) card = tower->getFriendCard()->getCardData();
    } else if (std::shared_ptr<ClientLogic> logic = DC()) {
        card = logic->GetCardManager()->FindLocalCard(cardSlot);
    }
    if (!card) {
        showSpireItem(false);
        return;
    }
    const std::string head = ActPortraits::cardHead(card->m_cardIndex);
    // These stay 0 when the card has no head picture; the slot then shows level 0 and the
    // exhausted tint.
    int battlePoint = 0, star = 0, level = 0, stamina = 0;
    if (!head.empty()) {
        battlePoint = card->getBattlePoint();
        star = card->m_star;
        level = card->m_level;
        stamina = card->m_stamina;
        PopupSupport::showFrame(m_sprPic.get(), head);
    }
    PopupSupport::showFrame(m_sprFrame.get(), isFriend ? kFriendFrame : kOwnFrame);
    if (m_sprPic) m_sprPic->setColor(stamina != 0 ? kRested : kExhausted);
    // A star outside 1 to kPips would index past the frame table, so the old frame is left in
    // place.
    if (star >= 1 && star <= kPips) PopupSupport::showFrame(m_sprPicFrame.get(), kStarFrames[star - 1]);
    if (m_lbbmLv) m_lbbmLv->setString(std::to_string(level));
    if (m_lbbmForce) m_lbbmForce->setString(std::to_string(battlePoint));
    // Has to be set before showSpireItem(), which reads it to decide whether the battle point and
    // stamina appear.
    m_isFriend = isFriend;
    showSpireItem(true);
    // Runs after showSpireItem(true), which turns on all pips of an own card. This narrows them:
    // star 3 with stamina 1 leaves backs 1 to 3 and only pip 1.
    for (int k = 1; k <= kPips; ++k) {
        PopupSupport::show(m_staminaBacks[k - 1], !isFriend && k <= star);
        PopupSupport::show(m_staminaPips[k - 1], !isFriend && k <= stamina);
    }
    m_spireSlot = spireSlot;
    m_cardSlot = cardSlot;
    m_isFriend = isFriend;
}

void SpireItem::showSpireItem(bool shown) {
    const bool stats = shown && !m_isFriend;
    PopupSupport::show(m_sprPic, shown);
    PopupSupport::show(m_sprPicFrame, shown);
    PopupSupport::show(m_lbbmLv, shown);
    PopupSupport::show(m_lbbmForce, stats);
    for (int k = 0; k < kPips; ++k) {
        PopupSupport::show(m_staminaBacks[k], stats);
        PopupSupport::show(m_staminaPips[k], stats);
    }
    // Showing changes visibility alone. Hiding goes on to reset the slot, and the -1 makes
    // holdsCard() false.
    if (shown) return;
    PopupSupport::showFrame(m_sprFrame.get(), kOwnFrame);
    m_spireSlot = 0;
    m_cardSlot = -1;
    m_isFriend = false;
}

bool SpireItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv", m_lbbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmForce", m_lbbmForce);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFrame", m_sprFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPicFrame", m_sprPicFrame);
    // Layout names count from 1 and the arrays from 0: "sprStamina1" goes to m_staminaPips[0].
    for (int k = 0; k < kPips; ++k) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprStaminaBack" + std::to_string(k + 1)).c_str(),
                           m_staminaBacks[k]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprStamina" + std::to_string(k + 1)).c_str(),
                           m_staminaPips[k]);
    }
    return false;
}

void SpireItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    showSpireItem(false);
}
