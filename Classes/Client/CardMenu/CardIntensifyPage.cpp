#include "Client/CardMenu/CardIntensifyPage.h"

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardPageLog.h"
#include "platform/layout/LayoutReader.h"

CardIntensifyPage* CardIntensifyPage::create() {
    return engine::create<CardIntensifyPage>();
}

void CardIntensifyPage::setOwner(CardMenuScene* owner) {
    m_owner.reset(owner);
}

CardMenuScene* CardIntensifyPage::getOwner() const {
    return m_owner.get();
}

CardIntensifyPage* CardIntensifyPage::Load() {
    return engine::LayoutReader::read<CardIntensifyPage>("CardIntensify");
}

void CardIntensifyPage::CardBeTouched(CreatureCard* card) {
    CardPageLog::record("CardIntensifyPage::CardBeTouched", card);
}
