#include "Client/Guild/GBAttend.h"

#include "Battle/Creature.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardFilter.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardStoreView.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Model/CardData.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"

namespace {
constexpr const char* kSource = "Classes/Client/Guild/GBAttend";
constexpr const char* kHeadNames[GBAttend::kHeads] = {"card1", "card2", "card3", "card4"};
}  // namespace

GBAttend* GBAttend::create() {
    return engine::create<GBAttend>();
}

GBAttend* GBAttend::load() {
    engine::registerClass<GBAttend, engine::LayerLoader>("GBAttend");
    engine::registerClass<CardStoreView, engine::LayerLoader>("CardStoreView");
    return engine::LayoutReader::read<GBAttend>("GBAttend");
}

void GBAttend::updateSceneData(const std::shared_ptr<GuildBattleSceneData>& scene) {
    m_scene = scene;
}

bool GBAttend::putCard(int, CreatureCard* card) {
    if (card && card->getCardData()) m_total += card->getCardData()->getBattlePoint();
    showTotal();
    return true;
}

void GBAttend::removeCard(int, const std::shared_ptr<Creature>& creature) {
    if (creature) m_total -= creature->getBattlePoint();
    showTotal();
}

void GBAttend::showTotal() {
    if (m_bmlBP) m_bmlBP->setString(std::to_string(m_total));
}

void GBAttend::initDragManager(CardDragManager* manager) {
    if (!manager) return;
    for (const engine::RefPtr<SmallHead>& head : m_heads) manager->addSlot(head.get());
    m_dragManager = manager;
}

void GBAttend::onEnter() {
    engine::Layer::onEnter();
    CardMenuScene* menu = m_dragManager ? m_dragManager->getOwner() : nullptr;
    if (!m_scene || !menu) return;
    auto filter = std::make_shared<CardFilter>(kFilterName);
    filter->m_minBattlePoint = m_scene->m_bpReq;
    filter->m_noGuildBattle = true;
    menu->addFilter(filter);
    menu->GetLocalCards();
}

bool GBAttend::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int i = 0; i < kHeads; ++i) ENGINE_BIND_MEMBER(kSource, memberName, node, kHeadNames[i], m_heads[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlBP", m_bmlBP);
    return false;
}
