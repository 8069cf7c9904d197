/*
 * Turns the card part of a growth answer into changed game state in three steps: find the Card
 * element, write it into the owned record, copy that record onto a visible widget. The steps are
 * separate calls made in that order, and the first two yield null when there is nothing to work
 * on.
 */
#include "Client/CardMenu/CardAnswer.h"

#include <string>

#include "Battle/Creature.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/WebAnswer.h"
#include "Model/CardData.h"

// The element is part of the tree parsed into doc, so the caller's doc has to outlive its use.
const TiXmlElement* CardAnswer::cardOf(const TiXmlElement* root, const char* name, TiXmlDocument& doc) {
    const TiXmlElement* nested = WebAnswer::nested(root, name, doc);
    if (!nested) return nullptr;
    if (std::string(nested->Value()) == "Card") return nested;
    return nested->FirstChildElement("Card");
}

std::shared_ptr<CardData> CardAnswer::updateOwned(const TiXmlElement* card) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!card || !logic) return nullptr;
    // Stays -1 when the attribute is missing.
    int slot = -1;
    card->QueryIntAttribute("slot", &slot);
    std::shared_ptr<CardData> owned = logic->GetCardManager()->FindLocalCard(slot);
    if (!owned) return nullptr;
    const struct {
        const char* name;
        int CardData::*field;
    } kFields[] = {{"cardIndex", &CardData::m_cardIndex},
                   {"start", &CardData::m_star},
                   {"level", &CardData::m_level},
                   {"exp", &CardData::m_exp},
                   {"semiPentacle", &CardData::m_semiPentacle},
                   {"stamina", &CardData::m_stamina},
                   {"awake", &CardData::m_awake},
                   {"gbAttend", &CardData::m_gbAttend}};
    // An absent attribute leaves its field untouched, so a partial record keeps the old values:
    // with just level="7", the level alone changes.
    for (const auto& field : kFields) card->QueryIntAttribute(field.name, &(owned.get()->*field.field));
    return owned;
}

void CardAnswer::refreshWidget(CreatureCard* widget, const CardData& record) {
    if (!widget || !widget->getCreature()) return;
    Creature& creature = *widget->getCreature();
    creature.m_level = record.m_level;
    creature.m_summonLevel = record.m_level;
    creature.m_semiPentacle = record.m_semiPentacle;
    creature.m_stamina = record.m_stamina;
    creature.m_awake = record.m_awake;
    creature.m_gbAttend = record.m_gbAttend;
    creature.recover(-1);
    widget->updateCreatureInfo();
    widget->updateAwake();
    widget->updatePentacle();
    widget->updateRare();
}
