/*
 * Copies the deck of an accepted answer into the local role one slot at a time, looking each card
 * up in the owned collection.
 */
#include "Client/CardMenu/EquipCardAnswer.h"

#include <memory>
#include <string>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/WebAnswer.h"

bool EquipCardAnswer::readDeck(const TiXmlElement* root) {
    if (!root || WebAnswer::childInt(root, "result") != kAccepted) return false;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return false;
    for (int slot = 0; slot < kDeckSlots; ++slot) {
        const TiXmlElement* named = root->FirstChildElement(("card" + std::to_string(slot + 1)).c_str());
        if (!WebAnswer::hasText(named)) continue;
        int number = WebAnswer::number(named);
        std::shared_ptr<CardData> card = logic->GetCardManager()->FindLocalCard(number);
        // A number of 0 or more that finds no card is skipped; -1 goes on to SetEquipCard, which
        // is how a slot gets emptied.
        if (number >= 0 && !card) continue;
        role->SetEquipCard(slot, card);
    }
    return true;
}
