#include "Client/CardMenu/CardAwakePage.h"

#include "Battle/Creature.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardPageLog.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/StandInLog.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"

namespace {
constexpr const char* kSource = "Classes/Client/CardMenu/CardAwakePage";
constexpr const char* kHeadNames[CardAwakePage::kHeads] = {"spMainCard", "subCard1", "subCard2", "subCard3"};
}  // namespace

CardAwakePage* CardAwakePage::create() {
    return engine::create<CardAwakePage>();
}

CardAwakePage* CardAwakePage::Load() {
    engine::registerClass<CardAwakePage, engine::LayerLoader>("CardAwake");
    engine::registerClass<SmallHead, engine::NodeLoader>("SmallHead");
    return engine::LayoutReader::read<CardAwakePage>("CardAwake");
}

bool CardAwakePage::putCard(int position, CreatureCard* card) {
    CardPageLog::record("CardAwakePage::putCard " + std::to_string(position), card);
    return true;
}

void CardAwakePage::removeCard(int position, const std::shared_ptr<Creature>& creature) {
    StandInLog::record("CardAwakePage::removeCard " + std::to_string(position) + " " +
                       (creature ? std::to_string(creature->m_creatureId) : "none"));
}

void CardAwakePage::initDragManager(CardDragManager* manager) {
    if (!manager) return;
    for (const engine::RefPtr<SmallHead>& head : m_heads) manager->addSlot(head.get());
    m_dragManager = manager;
    manager->setTouchEnabled(false);
}

void CardAwakePage::onExit() {
    if (m_dragManager) m_dragManager->clearnUp();
    m_dragManager = nullptr;
    engine::Layer::onExit();
}

bool CardAwakePage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int i = 0; i < kHeads; ++i) ENGINE_BIND_MEMBER(kSource, memberName, node, kHeadNames[i], m_heads[i]);
    return false;
}
