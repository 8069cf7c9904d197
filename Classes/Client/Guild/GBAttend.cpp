/*
 * Lets the player send up to four cards into a guild-battle scene. updateSceneData supplies the
 * scene and initDragManager the link to the card menu; both must come before onEnter, which
 * filters the menu's cards by that scene. Putting and removing cards keeps the running total
 * m_total, from which the label and the state bar are redrawn. onAttend sends the four slots, and
 * a successful answer closes the page, refreshes the scene on the map and marks the cards that
 * went.
 */
#include "Client/Guild/GBAttend.h"

#include <tinyxml.h>

#include "Battle/Creature.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardFilter.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardStoreView.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/Guild/GBStateBar.h"
#include "Client/Guild/GuildBattle.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/TolerantFormat.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GBAttend";
// Shares its index with kSlotFields and m_heads: head 0 is the node "card1" and is sent as
// "slot1".
constexpr const char* kHeadNames[GBAttend::kHeads] = {"card1", "card2", "card3", "card4"};
constexpr const char* kSlotFields[GBAttend::kHeads] = {"slot1", "slot2", "slot3", "slot4"};
// These answer fields carry card indexes to look up.
constexpr const char* kCardAnswers[GBAttend::kHeads] = {"_card1", "_card2", "_card3", "_card4"};
// The owner's cards count double on the defence.
constexpr int kDefenceFactor = 2;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

GBAttend* GBAttend::create() {
    return engine::create<GBAttend>();
}

GBAttend* GBAttend::load() {
    // The page and the two classes nested in its layout must all be known before the read.
    engine::registerClass<GBAttend, engine::LayerLoader>("GBAttend");
    engine::registerClass<CardStoreView, engine::LayerLoader>("CardStoreView");
    engine::registerClass<GBStateBar, engine::SpriteLoader>("GBStateBar");
    return engine::LayoutReader::read<GBAttend>("GBAttend");
}

bool GBAttend::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool GBAttend::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int i = 0; i < kHeads; ++i) ENGINE_BIND_MEMBER(kSource, memberName, node, kHeadNames[i], m_heads[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCards", m_lbbmCards);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCardsNum", m_lbbmCardsNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "battleState", m_battleState);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlNameLeft", m_bmlNameLeft);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlNameR", m_bmlNameR);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlOurArmy", m_bmlOurArmy);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlOwner", m_bmlOwner);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAttend", m_btnAttend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlAttend", m_bmlAttend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlReq", m_bmlReq);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bgMask", m_bgMask);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlBP", m_bmlBP);
    return false;
}

engine::Selector<engine::Ref*> GBAttend::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    if (selectorName == "onAttend") return engine::selector(this, &GBAttend::onAttend);
    if (selectorName == "onClose") return engine::selector(this, &GBAttend::onClose);
    return {};
}

void GBAttend::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    for (const auto* button : {&m_btnAttend, &m_btnClose}) {
        if (*button) (*button)->setTouchPriority(kControlPriority);
    }
    if (m_bmlAttend) m_bmlAttend->setString(uiText("GBLaunch"));
    if (m_bmlNameLeft) m_bmlNameLeft->setString(uiText("Defender"));
    if (m_bmlNameR) m_bmlNameR->setString(uiText("Attacker"));
    // No scene is normally set yet at this point, so the line shows 0 until updateSceneData writes
    // it again.
    showRequirement();
}

void GBAttend::showRequirement() {
    if (m_bmlReq)
        m_bmlReq->setString(tolerantFormat("%s%d", uiText("needBP"), m_scene ? m_scene->m_bpReq : 0));
}

void GBAttend::updateSceneData(const std::shared_ptr<GuildBattleSceneData>& scene) {
    m_scene = scene;
    // The bar starts with no reinforcement on either side; putCard and removeCard bring in the
    // total later.
    if (m_battleState) m_battleState->updateSceneState(scene, 0, 0);
    showRequirement();
}

CardMenuScene* GBAttend::menu() const {
    // Null until initDragManager has run, so each caller tests the result.
    return m_dragManager ? m_dragManager->getOwner() : nullptr;
}

void GBAttend::onEnter() {
    engine::Layer::onEnter();
    CardMenuScene* cards = menu();
    // Without a scene there is no minimum to filter by, and without a menu nothing to filter; the
    // page still opens.
    if (!m_scene || !cards) return;
    auto filter = std::make_shared<CardFilter>(kFilterName);
    // Only cards that reach the scene's required battle points are to be offered.
    filter->m_minBattlePoint = m_scene->m_bpReq;
    filter->m_noGuildBattle = true;
    cards->addFilter(filter);
    // Comes after addFilter so that the filter is already in place when the cards are fetched.
    cards->GetLocalCards();
}

// ---- The slots ----

void GBAttend::initDragManager(CardDragManager* manager) {
    if (!manager) return;
    // Added in index order, the same order in which onAttend reads the heads.
    for (const engine::RefPtr<SmallHead>& head : m_heads) manager->addSlot(head.get());
    m_dragManager = manager;
}

bool GBAttend::putCard(int, CreatureCard* card) {
    // The sum stops at the limit of its type instead of wrapping round. A card without data adds
    // nothing but is still accepted.
    if (card && card->getCardData()) m_total = saturatedAdd(m_total, card->getCardData()->getBattlePoint());
    showTotal();
    updateStateBar();
    return true;
}

void GBAttend::removeCard(int, const std::shared_ptr<Creature>& creature) {
    // The mirror of putCard: after cards of 120 and 80 points, taking out the second leaves 120.
    // The total stays right only while each removal matches an earlier put.
    if (creature) m_total = saturatedAdd(m_total, -creature->getBattlePoint());
    showTotal();
    updateStateBar();
}

void GBAttend::showTotal() {
    if (m_bmlBP) m_bmlBP->setString(std::to_string(m_total));
}

void GBAttend::updateStateBar() {
    if (!m_scene || !m_battleState) return;
    std::shared_ptr<ClientLogic> logic = DC();
    // The player's guild owning the scene decides the side: 300 points show as 600 on the defence,
    // or as 300 on the attack. Without a ClientLogic the attack side is used.
    if (logic && m_scene->m_ownerGuild == logic->getGuildId()) {
        // Widened before doubling, since twice a large int would overflow; the result is then
        // brought back into int range.
        m_battleState->updateSceneState(m_scene, 0,
                                        clampToInt(static_cast<long long>(m_total) * kDefenceFactor));
    } else {
        m_battleState->updateSceneState(m_scene, m_total, 0);
    }
}

// ---- Touches: the page's area drags through the card menu ----

bool GBAttend::onTouchBegan(engine::Touch* touch) {
    // A hidden page must not claim touches, because its mask still has a rectangle.
    if (!m_bgMask || !isVisibleInTree()) return false;
    const engine::Size& size = m_bgMask->getContentSize();
    const engine::Rect area(0, 0, size.width * m_bgMask->getScaleX(), size.height * m_bgMask->getScaleY());
    // Only a touch the page keeps goes on: one outside reaches the card
    // menu's own handler, which must not see it twice.
    if (!area.containsPoint(m_bgMask->convertTouchToNodeSpace(touch))) return false;
    // The menu's own reply is ignored: the page claims the touch either way, so the moves and the
    // end come here too and can be passed on.
    if (CardMenuScene* cards = menu()) cards->onTouchBegan(touch);
    return true;
}

void GBAttend::onTouchMoved(engine::Touch* touch) {
    // No area test here: a drag that began on the page may leave it and must still reach the menu.
    if (CardMenuScene* cards = menu()) cards->onTouchMoved(touch);
}

void GBAttend::onTouchEnded(engine::Touch* touch) {
    if (CardMenuScene* cards = menu()) cards->onTouchEnded(touch);
}

// ---- Sending ----

void GBAttend::onAttend(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!m_scene || !logic) return;
    WebRequest request(WebRequest::Host::Game, "guildService.asmx", "renforceGuildBattle");
    request.field("uid", logic->getUserId()).field("scene", m_scene->m_sceneId);
    // All four slots are sent, an empty one or a missing head as kEmptyIndex, so the request has
    // the same fields each time.
    for (int i = 0; i < kHeads; ++i)
        request.field(kSlotFields[i], m_heads[i] ? m_heads[i]->getCardIndex() : SmallHead::kEmptyIndex);
    PopupSupport::playButtonSound();
    request.overlayOnRunningScene().send(this, &GBAttend::onAttendResult);
}

void GBAttend::onClose(engine::Ref*) {
    // Nothing has been sent at this point, so leaving simply drops the chosen cards.
    engine::Director::getInstance()->popScene();
}

void GBAttend::onAttendResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    int result = -1;
    // A missing or non-zero result leaves the page open with its cards still in the slots.
    if (!WebAnswer::childInt(answer.root(), "_result", result) || result != 0) return;
    // Popping the scene may release this page while the two steps after it still run on it.
    engine::RefPtr<GBAttend> keep(this);
    // The overlay was laid on the running scene, so it is closed before that scene is popped.
    answer.closeOverlay(true);
    engine::Director::getInstance()->popScene();
    reloadScene(answer);
    markCards(answer);
}

// A scene the map does not hold, or a state that does not parse, changes
// nothing.
void GBAttend::reloadScene(WebAnswer& answer) {
    // An answer without a scene state is acceptable and passes without a log line.
    if (!answer.root()->FirstChildElement("sceneState")) return;
    // Owns the parsed elements, so it has to live as long as element is used.
    TiXmlDocument doc;
    const TiXmlElement* element = WebAnswer::nested(answer.root(), "sceneState", doc);
    GuildBattle* map = GuildBattle::s_ins.get();
    int sceneId = 0;
    if (!element || !GuildDocument::intAttribute(*element, "sceneId", sceneId) || !map || !map->getState()) {
        engine::log("renforceGuildBattle: scene state not applied");
        return;
    }
    auto found = map->getState()->m_scenes.find(sceneId);
    // Loaded into the existing object, not a new one, so everyone who shares the pointer sees the
    // fresh state.
    if (found != map->getState()->m_scenes.end() && found->second) found->second->load(element);
}

void GBAttend::markCards(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !logic->GetCardManager()) return;
    for (const char* name : kCardAnswers) {
        int slot = 0;
        // A field that is absent is skipped, and the remaining ones are still handled.
        if (!WebAnswer::childInt(answer.root(), name, slot)) continue;
        // Marks the local copy at once, without fetching the cards again; an index with no local
        // card is passed over.
        if (std::shared_ptr<CardData> card = logic->GetCardManager()->FindLocalCard(slot))
            card->m_gbAttend = 1;
    }
}
