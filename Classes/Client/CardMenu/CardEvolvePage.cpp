/*
 * Lets the player choose a card, previews its next half star and sends the evolve request. A
 * tapped card goes through cardBeTouched to the info popup, whose OK runs cardBeTouchedOk; that
 * places a widget of the card and calls preview for the materials and figures. onCardEvolve sends
 * the request, and onCardEvolveResult stores the answer and starts a sparkle, whose end rebuilds
 * the page for the following step. These steps share m_target, the placed card, and
 * m_materialCards, the cards picked by preview, which must last until the answer comes.
 */
#include "Client/CardMenu/CardEvolvePage.h"

#include <algorithm>
#include <cstdlib>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardAnswer.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/Sequence.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardEvolvePage";
constexpr const char* kCaptionKeys[] = {"CardEvolve8", "CardEvolve4", "CardEvolve5", "CardEvolve6"};
// The result code for success; codes 1 to 3 are refusals with a message of their own.
constexpr int kEvolved = 0;
// The first preview moves the tutorial from 58 to 59, and a successful evolve moves it from 59 to
// 60.
constexpr int kPreviewStep = 58;
constexpr int kEvolvedStep = 59;

std::string message(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

void setText(engine::LabelBMFont* label, int value) {
    if (label) label->setString(std::to_string(value));
}

// The preview walks the whole evolve table: a plain decimal read, no scanf.
int intOf(const TiXmlElement* element, const char* name) {
    // A missing element or attribute reads as 0, so callers can pass on the result of a failed
    // table lookup unchecked.
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

std::string textOf(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

int levelCap(int halfStars) {
    // Ten levels plus five for each half star: 3 half stars give 25 and 4 give 30, as long as
    // kMaxLevel is not lower.
    return std::min(CardEvolvePage::kMaxLevel, 5 * halfStars + 10);
}

}  // namespace

CardEvolvePage* CardEvolvePage::create() {
    return engine::create<CardEvolvePage>();
}

CardEvolvePage* CardEvolvePage::Load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // Both loaders must be registered before the read, which creates the page and its material
    // cells through them.
    library->registerNodeLoader("CardEvolve", CardEvolvePageLoader::loader());
    library->registerNodeLoader("CardEvolveMaterials", CardEvolveMaterialsLoader::loader());
    return engine::LayoutReader::read<CardEvolvePage>("CardEvolve");
}

CardEvolvePage::~CardEvolvePage() {
    // Takes the event registration away if onExit has not done so, since it points to this page.
    // After onExit the call does nothing.
    listen(false);
}

void CardEvolvePage::setOwner(CardMenuScene* owner) {
    m_owner.reset(owner);
}

CardMenuScene* CardEvolvePage::getOwner() const {
    return m_owner.get();
}

bool CardEvolvePage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardEvolveTar", m_sprCardEvolveTar);
    // Layout names count from 1 and the arrays from 0: "cardEvolveMaterials1" goes to
    // m_materials[0]. The loops below do the same.
    for (int i = 0; i < kMaterials; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("cardEvolveMaterials" + std::to_string(i + 1)).c_str(),
                           m_materials[i]);
    for (int i = 0; i < 5; ++i) {
        std::string star = "sprPentacle" + std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, (star + "Back").c_str(), m_starBacks[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, star.c_str(), m_stars[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAttack", m_lbbmAttack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAttackTo", m_lbbmAttackTo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmHealth", m_lbbmHealth);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmHealthTo", m_lbbmHealthTo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv", m_lbbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLvTo", m_lbbmLvTo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCost", m_lbbmCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCoin", m_sprCoin);
    for (int i = 0; i < 4; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbbm" + std::to_string(i + 1)).c_str(),
                           m_captions[i]);
    for (int i = 0; i < 3; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprArrow" + std::to_string(i + 1)).c_str(),
                           m_arrows[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEvolve", m_btnEvolve);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmEvolve", m_lbbmEvolve);
    return false;
}

engine::Selector<engine::Ref*> CardEvolvePage::resolveControlSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "onCardEvolve") return engine::selector(this, &CardEvolvePage::onCardEvolve);
    return {};
}

void CardEvolvePage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    for (int i = 0; i < 4; ++i) {
        if (m_captions[i]) m_captions[i]->setString(message(kCaptionKeys[i]));
    }
    if (m_lbbmEvolve) m_lbbmEvolve->setString(message("CardEvolve7"));
    // Nothing is chosen yet, so the figures and stars stay hidden until preview shows them.
    setCardEvolveResultVisible(false);
}

void CardEvolvePage::setCardEvolveResultVisible(bool visible) {
    // Covers only what depends on a chosen card. The captions and the evolve button are left out
    // and keep their state.
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_lbbmAttack.get()), static_cast<engine::Node*>(m_lbbmAttackTo.get()),
          static_cast<engine::Node*>(m_lbbmHealth.get()), static_cast<engine::Node*>(m_lbbmHealthTo.get()),
          static_cast<engine::Node*>(m_lbbmLv.get()), static_cast<engine::Node*>(m_lbbmLvTo.get()),
          static_cast<engine::Node*>(m_lbbmCost.get()), static_cast<engine::Node*>(m_sprCoin.get())})
        show(node, visible);
    for (int i = 0; i < 5; ++i) {
        show(m_starBacks[i].get(), visible);
        show(m_stars[i].get(), visible);
    }
    for (const engine::RefPtr<engine::Sprite>& arrow : m_arrows) show(arrow.get(), visible);
}

bool CardEvolvePage::cardBeTouched(CreatureCard* card) {
    CardMenuScene* owner = m_owner.get();
    if (!card || !card->getCardData() || !owner) return false;
    // Compared by slot number, since the list and this page show the same card with different
    // widgets. The answer is kept for cardBeTouchedOk, which runs later, from the popup's button.
    m_targetTapped =
        m_target && m_target->getCardData() && m_target->getCardData()->m_slot == card->getCardData()->m_slot;
    const char* key = card->getCardData()->m_semiPentacle >= kMaxHalfStars ? ""
                      : m_targetTapped                                     ? "UnEquip"
                                                                           : "Select";
    CardInfo::_onShow(owner, owner->getCardInfo(), card,
                      engine::Selector<>(this, &CardEvolvePage::cardBeTouchedOk), key);
    return false;
}

// Empties the page: unmarks the card in the list, removes its widget and hides the cells and
// figures. The unmarking comes first because it needs the record that m_target leads to.
// m_materialCards is left alone; preview clears it.
void CardEvolvePage::unLoadCard() {
    if (m_target) {
        if (CardMenuScene* owner = m_owner.get(); owner && m_target->getCardData())
            owner->SetCardSelected(m_target->getCardData()->m_slot, false);
        m_target->setAnimationManager(nullptr);
        m_target->removeFromParentAndCleanup(true);
        m_target = nullptr;
    }
    for (const engine::RefPtr<CardEvolveMaterials>& material : m_materials) {
        if (material) material->setCardEvolveMaterialsVisible(false);
    }
    setCardEvolveResultVisible(false);
}

void CardEvolvePage::cardBeTouchedOk() {
    if (m_target) m_target->setAnimationManager(nullptr);
    bool leaves = m_targetTapped;
    unLoadCard();
    // OK on the card that was already placed only takes it off the page.
    if (leaves) return;
    CardMenuScene* owner = m_owner.get();
    // The callback carries no card, so the chosen one is read back from the popup.
    CreatureCard* shown = owner && owner->getCardInfo() ? owner->getCardInfo()->getCard() : nullptr;
    if (!shown || !shown->getCardData()) return;
    std::shared_ptr<CardData> record = shown->getCardData();
    place(record);
    preview(record);
    if (GameRes::resFindCreatureData(record->m_cardIndex) && Tutorial::getTutorialStep() == kPreviewStep)
        Tutorial::onSetTutorial(getParent(), kPreviewStep + 1);
}

// Expects an empty page: m_target is overwritten without removing an old widget, so both callers
// run unLoadCard first. If no widget can be made, m_target stays null and the card is not marked.
void CardEvolvePage::place(const std::shared_ptr<CardData>& record) {
    CreatureCard* widget = CardManager::CreateCreCardByData(record, false, false);
    if (!widget) return;
    CardMenuScene::PosCardOnBack(m_sprCardEvolveTar.get(), widget);
    m_target = widget;
    if (CardMenuScene* owner = m_owner.get()) owner->SetCardSelected(record->m_slot, true);
}

void CardEvolvePage::preview(const std::shared_ptr<CardData>& record) {
    // Cleared before the early return below, so that a failed preview leaves no cards of an
    // earlier target for onCardEvolveResult to use up.
    m_materialCards.clear();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!logic || !record) return;
    const int halfStars = record->m_semiPentacle;
    // Neither the target itself nor a card counted for another material.
    std::list<int> excluded{record->m_slot};
    int cost = 0;
    int shown = 0;
    for (const auto& entry : GameRes::s_evolveRes) {
        const TiXmlElement* evolve = entry.second;
        // A row describes the step to its semiPentacle: a card with 4 half stars needs the row of
        // its creature with 5.
        if (intOf(evolve, "creatureID") != record->m_cardIndex ||
            intOf(evolve, "semiPentacle") != halfStars + 1)
            continue;
        cost = intOf(evolve, "fuseCost");
        shown = 0;
        const TiXmlElement* materials = evolve->FirstChildElement("materials");
        // The limit counts filled cells, not elements read, so an element of unknown type does not
        // use up a cell.
        for (const TiXmlElement* material = materials ? materials->FirstChildElement("material") : nullptr;
             material && shown < kMaterials; material = material->NextSiblingElement("material")) {
            int type = intOf(material, "type");
            int id = intOf(material, "id");
            int star = intOf(material, "star");
            CardEvolveMaterials* widget = m_materials[shown].get();
            if (type == CardEvolveMaterials::kItem) {
                const TiXmlElement* item = GameRes::resFindItemData(id);
                // Without a role or a bag the player counts as having none, and the cell shows as
                // short.
                int have = role && role->m_items ? role->m_items->findItemNum(id) : 0;
                int needed = intOf(material, "num");
                if (widget) {
                    widget->setCardEvolveMaterialsVisible(true);
                    widget->setCardEvolveMaterials(type, id, textOf(item, "icon"), intOf(item, "star"),
                                                   std::to_string(have) + "/" + std::to_string(needed),
                                                   have >= needed);
                }
            } else if (type == CardEvolveMaterials::kCard) {
                // The search skips the slots in excluded. If the target is in slot 3 and two
                // materials ask for the same creature, the first may take slot 7; the second then
                // searches with 3 and 7 excluded, so one card cannot serve twice.
                std::shared_ptr<CardData> candidate =
                    logic->GetCardManager()->FindLocalCard2(id, star, &excluded);
                // A card that is equipped does not count as material: the cell shows "0/1" and the
                // card is not added to m_materialCards.
                int have = candidate && !CardManager::IsCardBeEquiped(role, candidate) ? 1 : 0;
                if (have) {
                    m_materialCards.push_back(candidate);
                    excluded.push_back(candidate->m_slot);
                }
                if (widget) {
                    widget->setCardEvolveMaterialsVisible(true);
                    widget->setCardEvolveMaterials(type, id, textOf(GameRes::resFindCreatureData(id), "pic"),
                                                   star, std::to_string(have) + "/1", have == 1);
                }
            } else {
                continue;
            }
            ++shown;
        }
    }
    // Hides the cells that a previous target with more materials may have left filled.
    for (int i = shown; i < kMaterials; ++i) {
        if (m_materials[i]) m_materials[i]->setCardEvolveMaterialsVisible(false);
    }
    setCardEvolveResultVisible(true);
    // The star row shows the state after evolving, two half stars to a star. With next at 7, stars
    // 0 to 2 are full, star 3 is half and star 4 is hidden; with next at 6, three are full and
    // none is half.
    int next = halfStars + 1;
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* star = m_stars[i].get();
        if (!star) continue;
        bool full = i < next / 2;
        bool half = i == next / 2 && next % 2 == 1;
        if (full || half) {
            if (engine::SpriteFrame* frame = findFrame(full ? "qt_pinzhixing.png" : "qt_pinzhixingban.png"))
                star->setDisplayFrame(frame);
        }
        star->setVisible(full || half);
    }
    // The figures on the "before" side come from the creature of the placed widget, so place has
    // to run ahead of preview.
    if (m_target && m_target->getCreature()) {
        setText(m_lbbmHealth.get(), m_target->getCreature()->getHp());
        setText(m_lbbmAttack.get(), m_target->getCreature()->getDamage(0, 1.0f));
    }
    setText(m_lbbmLv.get(), levelCap(halfStars));
    const TiXmlElement* data = GameRes::resFindCreatureData(record->m_cardIndex);
    if (!data) return;
    // The "after" figures come from a temporary creature with the record's own values and only the
    // half stars raised, so both sides use the same getHp and getDamage. The import comes first,
    // so that the table's values do not replace those of the record.
    auto evolved = std::make_shared<Creature>();
    evolved->import(data);
    evolved->m_level = record->m_level;
    evolved->m_summonLevel = record->m_level;
    evolved->m_star = record->m_star;
    evolved->m_semiPentacle = next;
    evolved->m_stamina = record->m_stamina;
    evolved->m_awake = record->m_awake;
    evolved->m_gbAttend = record->m_gbAttend;
    evolved->recover(-1);
    setText(m_lbbmHealthTo.get(), evolved->getHp());
    setText(m_lbbmAttackTo.get(), evolved->getDamage(0, 1.0f));
    setText(m_lbbmLvTo.get(), levelCap(next));
    // Stays 0 when the table has no row for the next step.
    setText(m_lbbmCost.get(), cost);
}

void CardEvolvePage::onCardEvolve(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    // While m_sending is set, further taps are ignored, so one request is out at a time. The
    // materials are not checked here: a refusal comes back as a result code.
    if (!m_target || !m_target->getCardData() || !logic || m_sending) return;
    // A tooltip opened from a material cell would stay over the menu. The menu's pointer is
    // cleared along with it.
    if (CardMenuScene* owner = m_owner.get(); owner && owner->getItemTips()) {
        owner->getItemTips()->removeFromParent();
        owner->setItemTips(nullptr);
    }
    m_sending = true;
    // Only the user and the target's slot are sent; the cards that preview picked are not part of
    // the request.
    WebRequest(WebRequest::Host::Game, "CardService.asmx", "evolveCard")
        .field("uid", logic->getUserId())
        .field("cardSlot", m_target->getCardData()->m_slot)
        .overlay(this)
        .send(this, &CardEvolvePage::onCardEvolveResult);
}

void CardEvolvePage::onCardEvolveResult(WebAnswer& answer) {
    // Reset before the first return, or an unreadable answer would leave the button dead.
    m_sending = false;
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    int result = -1;
    if (WebAnswer::childInt(root, "result", result) && role) {
        if (result == kEvolved) {
            int gold = 0;
            // The answer gives the new total, so it replaces the money instead of being subtracted
            // from it.
            if (WebAnswer::childInt(root, "gold", gold)) role->m_money = gold;
            // The nested elements live in this document, so it has to outlast the use of items.
            // The same goes for doc below.
            TiXmlDocument bag;
            if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role->m_items)
                role->m_items->fillData(items);
            TiXmlDocument doc;
            std::shared_ptr<CardData> record =
                CardAnswer::updateOwned(CardAnswer::cardOf(root, "cardR", doc));
            if (record && m_target) {
                engine::Audio::getInstance()->playEffect(kDoneSound);
                engine::Sprite* sparkle = engine::Sprite::create();
                const engine::Size& size = m_target->getContentSize();
                sparkle->setPosition(size.width / 2, size.height / 2);
                m_target->addChild(sparkle);
                bool loops = false;
                // The rebuild waits for the animation to end: it removes the target's widget, and
                // the sparkle, being its child, would go with it.
                sparkle->runAction(engine::Sequence::create(
                    GameAnimationManager::getInstance().getAnimation(kEvolveAnimation, nullptr, sparkle,
                                                                     &loops),
                    engine::CallFuncND::create(this, &CardEvolvePage::removeChildCallBack,
                                               static_cast<void*>(sparkle))));
                // Works on the list from the latest preview, which this answer clears further down
                // so that no later answer handles the same cards again.
                for (const std::shared_ptr<CardData>& material : m_materialCards)
                    logic->GetCardManager()->MoveLocalCard(material->m_slot);
                CardAnswer::refreshWidget(m_target.get(), *record);
            }
            if (record) {
                if (CardMenuScene* owner = m_owner.get()) owner->UpdateMoney();
                if (Tutorial::getTutorialStep() == kEvolvedStep)
                    Tutorial::onSetTutorial(getParent(), kEvolvedStep + 1);
            }
        } else if (result >= 1 && result <= 3) {
            // Builds keys such as "CardEvolveError2". Other codes pass without a message.
            WebAnswer::showMessage("CardEvolveError" + std::to_string(result), this);
        }
    }
    m_materialCards.clear();
    CardMenuScene* owner = m_owner.get();
    if (!owner) return;
    // Done for refusals too. After a success, place marks the card again when the sparkle has
    // ended, unless the card has reached kMaxHalfStars.
    if (m_target && m_target->getCardData()) owner->SetCardSelected(m_target->getCardData()->m_slot, false);
    owner->GetLocalCards();
}

void CardEvolvePage::removeChildCallBack(engine::Node*, void* sprite) {
    auto* node = static_cast<engine::Node*>(sprite);
    if (node) {
        // The sparkle hangs under the target's widget, not under the page, so it is removed
        // through its own parent.
        if (node->getParent()) {
            node->removeFromParentAndCleanup(true);
        } else {
            removeChild(node, true);
        }
    }
    refreshCardBeTouchedOK();
}

void CardEvolvePage::refreshCardBeTouchedOK() {
    if (!m_target || !m_target->getCardData()) return;
    // Holds the record across unLoadCard, which drops m_target and with it the page's way to the
    // card.
    std::shared_ptr<CardData> record = m_target->getCardData();
    // A card at the limit has no next step to preview, so the page is left empty.
    if (record->m_semiPentacle >= kMaxHalfStars) {
        unLoadCard();
        return;
    }
    unLoadCard();
    place(record);
    preview(record);
}

// A purchase that settles meanwhile may change what the player has: the
// preview of the target (not of the card the popup last showed) is redone.
void CardEvolvePage::onUpdateDiamend(EV_UpdateDiamend*) {
    // The placed widget stays as it is; only the cells, stars and figures are worked out again.
    if (m_target && m_target->getCardData()) preview(m_target->getCardData());
}

void CardEvolvePage::listen(bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    // The flag keeps installs and uninstalls in pairs, so repeated calls are harmless. Without a
    // ClientLogic it is left unchanged, and a later call can still do the work.
    if (m_listening == install || !logic) return;
    m_listening = install;
    // Built anew on each call, with the same object and method both times, so that the uninstall
    // names the entry that was installed.
    EventCallback registration(this, &CardEvolvePage::onUpdateDiamend);
    if (install) {
        logic->installLocalEventHandle(registration);
    } else {
        logic->uninstallLocalEventHandle(registration);
    }
}

void CardEvolvePage::onEnter() {
    engine::Layer::onEnter();
    listen(true);
}

void CardEvolvePage::onExit() {
    // Stops the event before the page leaves the scene, so that a purchase settling later does not
    // redo the preview of a page that is off screen. onEnter installs it again.
    listen(false);
    if (CardMenuScene* owner = m_owner.get()) owner->unSelectAll();
    engine::Layer::onExit();
}
