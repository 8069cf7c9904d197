/*
 * Runs the transfer of values between two cards that the drag manager drops into two slots.
 * putCard and removeCard keep m_source and m_target, the value labels, the button and the menu's
 * list filter in step; refreshPage works out the preview from both. onTransfer sends the two slot
 * numbers, and transferCardResult writes the returned records back to the collection, the widgets
 * and the role's diamonds. initDragManager must run before the page can reach its menu, and onExit
 * drops that link again after taking the filter off the list.
 */
#include "Client/CardMenu/CardTransferPage.h"

#include <algorithm>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardAnswer.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardFilter.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/GameAnimationManager.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardTransferPage";
constexpr const char* kValueNames[] = {"lv", "star", "awake"};
constexpr const char* kCaptionNames[] = {"labLv", "labStar", "labAwake"};
constexpr const char* kCaptionKeys[] = {"TransferLV", "TransferStar", "TransferAwake"};
constexpr int kTransferred = 0;
const engine::Color3B kShort{255, 0, 0};

std::string message(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

void setText(engine::LabelTTF* label, const std::string& text) {
    if (label) label->setString(text);
}

const CardData* recordOf(const CreatureCard* card) {
    // The pointer does not own the record, so callers use it at once and do not keep it; it is
    // null for an empty slot or a widget without a record.
    return card ? card->getCardData().get() : nullptr;
}

// Level, half stars and awakening, in the order of the value labels.
int valueOf(const CardData& card, int value) {
    switch (value) {
        case 0:
            return card.m_level;
        case 1:
            return card.m_semiPentacle;
        default:
            return card.m_awake;
    }
}

}  // namespace

CardTransferPage* CardTransferPage::create() {
    return engine::create<CardTransferPage>();
}

CardTransferPage* CardTransferPage::Load() {
    engine::registerClass<CardTransferPage, engine::LayerLoader>("CardTransfer");
    return engine::LayoutReader::read<CardTransferPage>("CardTransfer");
}

CardTransferPage::~CardTransferPage() {
    // Covers a page destroyed without onExit, so that no registration is left pointing at a dead
    // object; after a normal exit it does nothing.
    listen(false);
}

// A star outside 1 to 5 costs 0, so putCard shows "0" for it.
int CardTransferPage::costOf(int star) {
    switch (star) {
        case 1:
            return 10;
        case 2:
            return 20;
        case 3:
            return 30;
        case 4:
            return 50;
        case 5:
            return 100;
        default:
            return 0;
    }
}

bool CardTransferPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardSourceTar", m_sprCardSourceTar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCardTargetTar", m_sprCardTargetTar);
    for (int position = 0; position < 2; ++position) {
        // Layout names count positions from 1 while the arrays count from 0: "fromlv2" is
        // m_from[1][0], the target's present level.
        std::string n = std::to_string(position + 1);
        for (int value = 0; value < 3; ++value) {
            ENGINE_BIND_MEMBER(kSource, memberName, node, (kCaptionNames[value] + n).c_str(),
                               m_captions[position][value]);
            ENGINE_BIND_MEMBER(kSource, memberName, node,
                               ("from" + std::string(kValueNames[value]) + n).c_str(),
                               m_from[position][value]);
            ENGINE_BIND_MEMBER(kSource, memberName, node,
                               ("to" + std::string(kValueNames[value]) + n).c_str(), m_to[position][value]);
        }
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labMsg", m_labMsg);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCostTitle", m_labCostTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCost", m_labCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnTransfer", m_btnTransfer);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "TransferText", m_TransferText);
    return false;
}

engine::Selector<engine::Ref*> CardTransferPage::resolveControlSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    if (selectorName == "onTransfer") return engine::selector(this, &CardTransferPage::onTransfer);
    return {};
}

void CardTransferPage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    for (int position = 0; position < 2; ++position) {
        for (int value = 0; value < 3; ++value)
            setText(m_captions[position][value].get(), message(kCaptionKeys[value]));
    }
    if (m_labMsg) m_labMsg->setString(message("TransferMsg"));
    if (m_labCostTitle) m_labCostTitle->setString(message("TransferCost"));
    if (m_labCost) m_labCost->setString("0");
    if (m_TransferText) m_TransferText->setString(message("CardTransfer"));
    // Both slots start empty with their value labels hidden. Before initDragManager owner() is
    // null, so this does not touch the card list.
    removeCard(kSourceSlot, nullptr);
    removeCard(kTargetSlot, nullptr);
    if (m_btnTransfer) m_btnTransfer->setEnabled(false);
}

void CardTransferPage::initDragManager(CardDragManager* manager) {
    if (!manager) return;
    // The order gives the positions: source first as 0, target second as 1, matching the Slot
    // values that putCard and removeCard receive.
    manager->addSlot(m_sprCardSourceTar.get());
    manager->addSlot(m_sprCardTargetTar.get());
    m_dragManager = manager;
}

CardMenuScene* CardTransferPage::owner() const {
    // Null before initDragManager and after onExit, so callers test it each time.
    return m_dragManager ? m_dragManager->getOwner() : nullptr;
}

void CardTransferPage::cardBeTouched(CreatureCard*) {}

void CardTransferPage::showValues(int position, bool on) {
    for (int value = 0; value < 3; ++value) {
        show(m_from[position][value].get(), on);
        show(m_to[position][value].get(), on);
    }
}

bool CardTransferPage::putCard(int position, CreatureCard* card) {
    if (!card || (position != kSourceSlot && position != kTargetSlot)) return false;
    (position == kSourceSlot ? m_source : m_target) = card;
    if (const CardData* record = recordOf(card)) {
        for (int value = 0; value < 3; ++value)
            setText(m_from[position][value].get(), std::to_string(valueOf(*record, value)));
    }
    showValues(position, true);
    // Only the target sets the price. A 4-star target costs 50, so with 40 diamonds the number
    // turns red; without a role it stays white. The colour is a hint and does not affect the
    // button.
    if (position == kTargetSlot && m_labCost && card->getCreature()) {
        int star = recordOf(card) ? recordOf(card)->m_star : card->getCreature()->m_star;
        int cost = costOf(star);
        m_labCost->setString(std::to_string(cost));
        std::shared_ptr<ClientLogic> logic = DC();
        std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
        m_labCost->setColor(role && role->m_diamond < cost ? kShort : engine::Color3B::white());
    }
    refreshPage();
    if (CardMenuScene* menu = owner(); menu && card->getCreature()) {
        // GetLocalCards follows addFilter so that the list is gathered with the new filter in
        // place.
        auto filter = std::make_shared<CardFilter>(kFilterName);
        filter->m_creatureIds.push_back(card->getCreature()->m_creatureId);
        menu->addFilter(filter);
        menu->GetLocalCards();
    }
    return true;
}

void CardTransferPage::removeCard(int position, const std::shared_ptr<Creature>&) {
    if (position == kSourceSlot) m_source = nullptr;
    if (position == kTargetSlot) m_target = nullptr;
    if (position == kSourceSlot || position == kTargetSlot) showValues(position, false);
    // The filter stays while one slot is still filled, so a partner for the remaining card is
    // picked from the same creature.
    if (!m_source && !m_target) {
        if (CardMenuScene* menu = owner()) {
            menu->removeFilterByName(kFilterName);
            menu->GetLocalCards();
        }
    }
    // One empty slot is enough to block a transfer; refreshPage turns the button on again once
    // both are filled.
    if (m_btnTransfer) m_btnTransfer->setEnabled(false);
}

void CardTransferPage::refreshPage() {
    const CardData* target = recordOf(m_target.get());
    if (!m_target) return;
    const CardData* source = recordOf(m_source.get());
    if (m_source && m_btnTransfer) m_btnTransfer->setEnabled(true);
    // A lone target previews its own values. With a source, each value is compared separately: a
    // target with level 30 and 2 half stars and a source with 20 and 5 give 30 and 5.
    for (int value = 0; value < 3; ++value) {
        std::string text;
        if (!m_source && target) text = std::to_string(valueOf(*target, value));
        if (m_source && target && source)
            text = std::to_string(std::max(valueOf(*target, value), valueOf(*source, value)));
        setText(m_to[kTargetSlot][value].get(), text);
    }
}

void CardTransferPage::onTransfer(engine::Ref*) {
    const CardData* source = recordOf(m_source.get());
    const CardData* target = recordOf(m_target.get());
    std::shared_ptr<ClientLogic> logic = DC();
    // While an answer is due, m_sending turns a second tap away, so one transfer is not sent
    // twice. The diamonds are not compared here; the answer's result code decides.
    if (!source || !target || !logic || m_sending) return;
    m_sending = true;
    WebRequest(WebRequest::Host::Game, "CardService.asmx", "transferCard")
        .field("uid", logic->getUserId())
        .field("cardSlotFrom", source->m_slot)
        .field("cardSlotTo", target->m_slot)
        .overlay(this)
        .send(this, &CardTransferPage::transferCardResult);
}

void CardTransferPage::transferCardResult(WebAnswer& answer) {
    // Cleared before any return, or an unreadable answer would block onTransfer for good.
    m_sending = false;
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    int result = 0;
    if (!WebAnswer::childInt(root, "result", result)) {
        if (CardMenuScene* menu = owner()) menu->GetLocalCards();
        return;
    }
    if (result == 1) WebAnswer::showMessage("CardTransferError1", this);
    if (result == 2) WebAnswer::showMessage("CardTransferError2", this);
    if (result != kTransferred && result != 1 && result != 2)
        WebAnswer::showMessage("CardTransferError", this);
    if (result == kTransferred) {
        std::shared_ptr<ClientLogic> logic = DC();
        std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
        int diamonds = 0;
        // The answer carries the new total, not the amount spent, so it replaces the role's count,
        // and the event tells other listeners.
        if (role && logic && WebAnswer::childInt(root, "diamond", diamonds)) {
            role->m_diamond = diamonds;
            auto event = EV_UpdateDiamend::create();
            event->diamond = diamonds;
            logic->notify(event);
        }
        // Both records go in before refreshPage, which reads the widgets' records for the new
        // preview.
        applyRecord(root, "cardRFrom", m_source.get());
        applyRecord(root, "cardRTo", m_target.get());
        refreshPage();
    }
    if (CardMenuScene* menu = owner()) menu->GetLocalCards();
}

void CardTransferPage::applyRecord(const TiXmlElement* root, const char* name, CreatureCard* widget) {
    TiXmlDocument doc;
    // The collection is updated before the widget is tested, so the record is kept even when the
    // slot no longer holds a card.
    std::shared_ptr<CardData> record = CardAnswer::updateOwned(CardAnswer::cardOf(root, name, doc));
    if (!record || !widget) return;
    engine::Audio::getInstance()->playEffect(kDoneSound);
    GameAnimationManager::PlayEffectOnce(widget, kTransferAnimation, 0, 0, 0);
    CardAnswer::refreshWidget(widget, *record);
}

void CardTransferPage::onUpdateDiamend(EV_UpdateDiamend*) {}

void CardTransferPage::listen(bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Without logic the flag stays as it was, so a later call can still do the work; a repeated
    // call with the same state returns at once.
    if (m_listening == install || !logic) return;
    m_listening = install;
    // Built from the same object and method for both directions, so that the removal names the
    // entry that the install added.
    EventCallback registration(this, &CardTransferPage::onUpdateDiamend);
    if (install) {
        logic->installLocalEventHandle(registration);
    } else {
        logic->uninstallLocalEventHandle(registration);
    }
}

void CardTransferPage::onEnter() {
    engine::Layer::onEnter();
    listen(true);
}

void CardTransferPage::onExit() {
    // The filter goes first, while owner() can still reach the menu through the drag manager; left
    // in place, it would go on narrowing the menu's list.
    if (CardMenuScene* menu = owner()) menu->removeFilterByName(kFilterName);
    if (m_dragManager) m_dragManager->clearnUp();
    m_dragManager = nullptr;
    listen(false);
    engine::Layer::onExit();
}
