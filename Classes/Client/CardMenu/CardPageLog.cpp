/*
 * Joins a call name and a card's slot number into one text, for a null card too.
 */
#include "Client/CardMenu/CardPageLog.h"

#include "Client/BattleScene/CreatureCard.h"
#include "Client/StandInLog.h"
#include "Model/CardData.h"

void CardPageLog::record(const std::string& call, const CreatureCard* card) {
    const bool known = card && card->getCardData();
    StandInLog::record(call + " " + (known ? std::to_string(card->getCardData()->m_slot) : "none"));
}
