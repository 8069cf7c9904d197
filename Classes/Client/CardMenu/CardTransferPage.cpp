#include "Client/CardMenu/CardTransferPage.h"

#include "Battle/Creature.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardPageLog.h"
#include "Client/StandInLog.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"

namespace {
constexpr const char* kSource = "Classes/Client/CardMenu/CardTransferPage";
}

CardTransferPage* CardTransferPage::create() {
    return engine::create<CardTransferPage>();
}

CardTransferPage* CardTransferPage::Load() {
    engine::registerClass<CardTransferPage, engine::LayerLoader>("CardTransfer");
    return engine::LayoutReader::read<CardTransferPage>("CardTransfer");
}

void CardTransferPage::cardBeTouched(CreatureCard* card) {
    CardPageLog::record("CardTransferPage::cardBeTouched", card);
}

bool CardTransferPage::putCard(int position, CreatureCard* card) {
    CardPageLog::record("CardTransferPage::putCard " + std::to_string(position), card);
    return true;
}

void CardTransferPage::removeCard(int position, const std::shared_ptr<Creature>& creature) {
    StandInLog::record("CardTransferPage::removeCard " + std::to_string(position) + " " +
                       (creature ? std::to_string(creature->m_creatureId) : "none"));
}

void CardTransferPage::initDragManager(CardDragManager* manager) {
    if (!manager) return;
    manager->addSlot(m_sprCardSourceTar.get());
    manager->addSlot(m_sprCardTargetTar.get());
    m_dragManager = manager;
}

void CardTransferPage::onExit() {
    if (m_dragManager) m_dragManager->clearnUp();
    m_dragManager = nullptr;
    engine::Layer::onExit();
}

bool CardTransferPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardSourceTar", m_sprCardSourceTar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardTargetTar", m_sprCardTargetTar);
    return false;
}
