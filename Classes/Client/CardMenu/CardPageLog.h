#pragma once

#include <string>

class CreatureCard;

// What the stand-ins of the card pages record (StandInLog): a call with the
// slot number of the card it names ("CardEquipPage::CardBeTouched 7";
// "none" without a card record).
class CardPageLog {
public:
    static void record(const std::string& call, const CreatureCard* card);
};
