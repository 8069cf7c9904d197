#include "Client/CardMenu/CardConstructPage.h"

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/NodeLoaderFor.h"

CardConstructPage* CardConstructPage::create() {
    return engine::create<CardConstructPage>();
}

CardConstructPage::~CardConstructPage() = default;

CardConstructPage* CardConstructPage::Load() {
    engine::registerClass<CardConstructPage, engine::LayerLoader>("CardConstruct");
    return engine::LayoutReader::read<CardConstructPage>("CardConstruct");
}

engine::Scene* CardConstructPage::scene(CardMenuScene* owner) {
    CardConstructPage* page = Load();
    if (page) page->m_owner = owner;
    return screenScene(page);
}

void CardConstructPage::onClose(engine::Ref*) {
    if (m_owner) m_owner->backToLastPage();
    PopupSupport::playButtonSound();
    engine::Director::getInstance()->popScene();
}

engine::Selector<engine::Ref*> CardConstructPage::resolveControlSelector(engine::Ref*,
                                                                         const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &CardConstructPage::onClose);
    return {};
}
