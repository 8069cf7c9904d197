/*
 * Shows a modal popup with the gem effects of one hero. The hero is chosen through a static target
 * card, which has to be set before Load, because the list is filled as soon as the layout is
 * loaded. The view inside the scroll view builds the rows and reports their height, and the popup
 * sizes the scroll view to it. Closing or leaving the scene clears the target, so the next popup
 * falls back to the local role unless a card is set again.
 */
#include "Client/EquipmentScene/EquipmentGemEffect.h"

#include <memory>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/ClientLogic.h"
#include "Client/EquipmentScene/EquipmentGemEffectView.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

// Shared by all popups of this class, not kept per instance.
engine::WeakRef<CreatureCard> EquipmentGemEffect::s_targetCard;

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentGemEffect";

}  // namespace

EquipmentGemEffect* EquipmentGemEffect::create() {
    return engine::create<EquipmentGemEffect>();
}

EquipmentGemEffect* EquipmentGemEffect::Load() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("EquipmentGemEffect",
                                                                 EquipmentGemEffectLoader::loader());
    return engine::LayoutReader::read<EquipmentGemEffect>("EquipmentGemEffect");
}

void EquipmentGemEffect::setTargetCard(CreatureCard* card) {
    s_targetCard.reset(card);
}

CreatureCard* EquipmentGemEffect::getTargetCard() {
    return s_targetCard.get();
}

void EquipmentGemEffect::reset() {
    s_targetCard.reset();
}

bool EquipmentGemEffect::init() {
    if (!engine::Sprite::init()) return false;
    // The popup swallows touches at -20, so its close button and scroll view get -21 in
    // onNodeLoaded to be asked before it.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

// Modal: every touch that begins while the popup is up is its own.
bool EquipmentGemEffect::onTouchBegan(engine::Touch*) {
    return true;
}

// Can be called again to rebuild the list while the popup is up.
void EquipmentGemEffect::setScrollViewEff() {
    engine::Audio::getInstance()->playEffect(kOpenSound);
    std::shared_ptr<Role> role;
    if (CreatureCard* card = s_targetCard.get()) {
        // A card whose creature is no Role leaves role null and the list empty; the local role
        // steps in only when there is no card.
        role = std::dynamic_pointer_cast<Role>(card->getCreature());
    } else if (std::shared_ptr<ClientLogic> logic = DC()) {
        role = logic->getLocalRole();
    }
    // Stays 0 if the scroll view's container is not the expected view.
    int height = 0;
    if (m_view) m_view->setEquipmentGemEffectView(height, role);
    if (!m_scrollViewEff) return;
    m_scrollViewEff->setContentSize(
        engine::Size(m_scrollViewEff->getContentSize().width, static_cast<float>(height)));
    // The first row has the highest y, so the list opens at the minimum offset, asked for after
    // the new size is set.
    m_scrollViewEff->setContentOffset(engine::Point(0, m_scrollViewEff->minContainerOffset().y));
}

void EquipmentGemEffect::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kCloseSound);
    onEquipmentGemEffectClosed();
}

void EquipmentGemEffect::onEquipmentGemEffectClosed() {
    // The screen's release and the removal may drop the last references, yet getParent is still
    // called in between.
    engine::RefPtr<EquipmentGemEffect> keep(this);
    if (auto* screen = dynamic_cast<EquipmentScene*>(getParent())) screen->releaseEffectPopup(this);
    if (getParent()) removeFromParentAndCleanup(true);
    s_targetCard.reset();
}

// The target card is for this popup only, however it leaves.
void EquipmentGemEffect::onExit() {
    s_targetCard.reset();
    engine::Touchable<engine::Sprite>::onExit();
}

bool EquipmentGemEffect::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTheme", m_lbbmTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewEff", m_scrollViewEff);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOnClose", m_btnOnClose);
    return false;
}

engine::Selector<engine::Ref*> EquipmentGemEffect::resolveControlSelector(engine::Ref*,
                                                                          const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &EquipmentGemEffect::onClose);
    return {};
}

void EquipmentGemEffect::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_lbbmTheme) m_lbbmTheme->setString(GameRes::resGetUIMessage("Equipment11", true));
    if (m_btnOnClose) m_btnOnClose->setTouchPriority(kControlPriority);
    if (m_scrollViewEff) {
        m_scrollViewEff->setTouchPriority(kControlPriority);
        // The rows are built by the container, so without this cast succeeding the list stays
        // unfilled.
        m_view = dynamic_cast<EquipmentGemEffectView*>(m_scrollViewEff->getContainer());
    }
    setScrollViewEff();
}
