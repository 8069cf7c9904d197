#include "Client/CardMenu/CardEquipPage.h"

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardPageLog.h"
#include "Client/StandInLog.h"
#include "platform/layout/LayoutReader.h"

CardEquipPage* CardEquipPage::create() {
    return engine::create<CardEquipPage>();
}

void CardEquipPage::setOwner(CardMenuScene* owner) {
    m_owner.reset(owner);
}

CardMenuScene* CardEquipPage::getOwner() const {
    return m_owner.get();
}

CardEquipPage* CardEquipPage::Load() {
    return engine::LayoutReader::read<CardEquipPage>("CardEquip");
}

void CardEquipPage::CardBeTouched(CreatureCard* card) {
    CardPageLog::record("CardEquipPage::CardBeTouched", card);
}

void CardEquipPage::cardMovedEnded(engine::Touch*, CreatureCard* card) {
    CardPageLog::record("CardEquipPage::cardMovedEnded", card);
}

void CardEquipPage::cardMovedEndedEx(engine::Touch*, CreatureCard* card) {
    CardPageLog::record("CardEquipPage::cardMovedEndedEx", card);
}

void CardEquipPage::updateEquipCard() {
    StandInLog::record("CardEquipPage::updateEquipCard");
}

void CardEquipPage::setFateCard() {
    StandInLog::record("CardEquipPage::setFateCard");
}
