/*
 * Fills one fate line with its texts and partner heads, then judges it against the team. The
 * layout reader binds the named sprites, onNodeLoaded builds a head on each back sprite, and
 * setCardFateSingle relies on both having happened. Filling draws each partner from the creature
 * table at a fixed star and level. The presence check comes last and runs only when the parents
 * lead up to the team page, so a line has to be added to its row before it is filled. Anywhere
 * else the heads stay undimmed and the text white.
 */
#include "Client/CardMenu/CardFateSingle.h"

#include <memory>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardFateTriple.h"
#include "Client/CardMenu/CardFateView.h"
#include "Client/ClientLogic.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardFateSingle";
const engine::Color3B kFulfilled{0, 255, 0};
const engine::Color3B kMissing{255, 0, 0};

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

void transparent(engine::Node* node) {
    if (node) node->setOpacity(0);
}

}  // namespace

CardFateSingle* CardFateSingle::create() {
    return engine::create<CardFateSingle>();
}

CardFateSingle* CardFateSingle::Load() {
    return engine::LayoutReader::read<CardFateSingle>("CardFateSingle");
}

bool CardFateSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmText", m_lbmText);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDesc", m_labDesc);
    for (int i = 0; i < kPartners; ++i) {
        // Layout names count from 1 and the arrays from 0: sprBack1 lands in m_sprBack[0],
        // sprFrame4 in m_sprFrame[3].
        std::string n = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprBack" + n).c_str(), m_sprBack[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprPic" + n).c_str(), m_sprPic[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprMask" + n).c_str(), m_sprMask[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprFrame" + n).c_str(), m_sprFrame[i]);
    }
    return false;
}

void CardFateSingle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    for (int i = 0; i < kPartners; ++i) {
        transparent(m_sprPic[i].get());
        transparent(m_sprFrame[i].get());
        SmallHead* head = SmallHead::Load();
        m_heads[i] = head;
        // The head is a child of the back sprite, so the back is made transparent below and not
        // hidden: hiding it would take the head along.
        if (head && m_sprBack[i]) {
            const engine::Size& size = m_sprBack[i]->getContentSize();
            head->setAnchorPoint(engine::Point(0.5f, 0.5f));
            head->setPosition(size.width / 2, size.height / 2);
            m_sprBack[i]->addChild(head);
        }
        transparent(m_sprBack[i].get());
        if (head) head->setScale(kHeadScale);
        transparent(m_sprMask[i].get());
    }
}

void CardFateSingle::setCardFateSingle(const CardFateData& line) {
    // A line filled before starts again as read.
    for (int i = 0; i < kPartners; ++i) {
        for (engine::Sprite* part :
             {m_sprBack[i].get(), m_sprPic[i].get(), m_sprMask[i].get(), m_sprFrame[i].get()})
            show(part, true);
        // The mask is reset here because evaluate does not run outside the team page, and a reused
        // line would keep its old dimming there.
        if (m_heads[i]) {
            m_heads[i]->clearHead();
            m_heads[i]->setMask(SmallHead::kMaskNone);
        }
    }
    if (m_labDesc) m_labDesc->setColor(engine::Color3B::white());
    if (m_lbmText) m_lbmText->setString(line.m_name);
    if (m_labDesc) m_labDesc->setString(line.m_desc);
    int position = 0;
    for (int creatureId : line.m_creatureIds) {
        if (position >= kPartners) break;
        const TiXmlElement* data = GameRes::resFindCreatureData(creatureId);
        if (data) {
            // A creature made only for display. The table gives its kind, and the fixed values
            // keep the head independent of any card the player owns. Its five stars equal
            // kTeamPartnerStar, the star a partner in the saved team needs.
            auto partner = std::make_shared<Creature>();
            partner->import(data);
            partner->m_star = 5;
            partner->m_level = 1;
            partner->m_summonLevel = 1;
            partner->m_semiPentacle = 0;
            partner->m_stamina = 0;
            partner->m_awake = 0;
            partner->m_gbAttend = 0;
            if (engine::Sprite* picture = m_sprPic[position].get()) {
                if (engine::SpriteFrame* frame = findFrame(partner->m_pic + "tou.png"))
                    picture->setDisplayFrame(frame);
                picture->setVisible(true);
            }
            if (m_heads[position]) m_heads[position]->InitHead(partner, SmallHead::kEmptyIndex, false, true);
        }
        // An id without a table record still uses up its place, so the positions agree with those
        // evaluate counts. If the second id is unknown, the third partner still goes to index 2.
        ++position;
    }
    // Places after the last partner disappear: a line with two ids hides indices 2 and 3.
    for (int i = position; i < kPartners; ++i) {
        for (engine::Sprite* part :
             {m_sprBack[i].get(), m_sprPic[i].get(), m_sprMask[i].get(), m_sprFrame[i].get()})
            show(part, false);
        if (m_heads[i]) m_heads[i]->clearHead();
    }
    if (CardEquipPage* owner = page()) evaluate(line, owner);
}

// A missing parent or one of another type turns the rest of the chain into null, so a detached
// line is simply not judged.
CardEquipPage* CardFateSingle::page() const {
    auto* row = dynamic_cast<CardFateTriple*>(getParent());
    auto* view = row ? dynamic_cast<CardFateView*>(row->getParent()) : nullptr;
    auto* scroll = view ? dynamic_cast<engine::ScrollView*>(view->getParent()) : nullptr;
    return scroll ? dynamic_cast<CardEquipPage*>(scroll->getParent()) : nullptr;
}

// A partner is present if it is in one of the page's fate slots at any star, or in the role's
// saved deck with at least kTeamPartnerStar. A four-star card therefore counts from the page but
// not from the deck.
void CardFateSingle::evaluate(const CardFateData& line, CardEquipPage* page) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    std::shared_ptr<Role> role = logic->getLocalRole();
    const CardManager& cards = *logic->GetCardManager();
    // Starts true and is only ever lowered, so a line without partners ends up green.
    bool all = true;
    int position = 0;
    for (int creatureId : line.m_creatureIds) {
        bool present = false;
        for (int cardSlot : page->getFateSlots()) {
            std::shared_ptr<CardData> card = cardSlot == -1 ? nullptr : cards.FindLocalCard(cardSlot);
            if (card && card->m_cardIndex == creatureId) present = true;
        }
        if (role) {
            for (const auto& entry : role->m_deck) {
                const std::shared_ptr<CardData>& card = entry.second;
                if (card && card->m_cardIndex == creatureId && card->m_star >= kTeamPartnerStar)
                    present = true;
            }
        }
        all = all && present;
        // Lines name more partners than they show; all of them count.
        if (position < kPartners) {
            if (m_heads[position])
                m_heads[position]->setMask(present ? SmallHead::kMaskNone : SmallHead::kMaskDimmed);
            if (m_sprMask[position]) m_sprMask[position]->setVisible(!present);
        }
        ++position;
    }
    if (m_labDesc) m_labDesc->setColor(all ? kFulfilled : kMissing);
}
