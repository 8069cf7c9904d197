#include "Client/CardMenu/CardExtractPage.h"

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardPageLog.h"
#include "platform/layout/LayoutReader.h"

CardExtractPage* CardExtractPage::create() {
    return engine::create<CardExtractPage>();
}

void CardExtractPage::setOwner(CardMenuScene* owner) {
    m_owner.reset(owner);
}

CardMenuScene* CardExtractPage::getOwner() const {
    return m_owner.get();
}

CardExtractPage* CardExtractPage::Load() {
    return engine::LayoutReader::read<CardExtractPage>("CardExtract");
}

int CardExtractPage::CardBeTouched(CreatureCard* card) {
    CardPageLog::record("CardExtractPage::CardBeTouched", card);
    return 0;
}
