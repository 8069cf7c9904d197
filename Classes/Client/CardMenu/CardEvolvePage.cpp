#include "Client/CardMenu/CardEvolvePage.h"

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardPageLog.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/NodeLoaderFor.h"

CardEvolvePage* CardEvolvePage::create() {
    return engine::create<CardEvolvePage>();
}

void CardEvolvePage::setOwner(CardMenuScene* owner) {
    m_owner.reset(owner);
}

CardMenuScene* CardEvolvePage::getOwner() const {
    return m_owner.get();
}

CardEvolvePage* CardEvolvePage::Load() {
    engine::registerClass<CardEvolvePage, engine::LayerLoader>("CardEvolve");
    return engine::LayoutReader::read<CardEvolvePage>("CardEvolve");
}

bool CardEvolvePage::cardBeTouched(CreatureCard* card) {
    CardPageLog::record("CardEvolvePage::cardBeTouched", card);
    return false;
}
