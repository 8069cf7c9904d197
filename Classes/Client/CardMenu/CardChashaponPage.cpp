#include "Client/CardMenu/CardChashaponPage.h"

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"

CardChashaponPage* CardChashaponPage::create() {
    return engine::create<CardChashaponPage>();
}

CardChashaponPage::~CardChashaponPage() = default;

CardChashaponPage* CardChashaponPage::Load() {
    return engine::LayoutReader::read<CardChashaponPage>("CardCashapon");
}

engine::Scene* CardChashaponPage::scene(CardMenuScene* owner) {
    CardChashaponPage* page = Load();
    if (page) page->m_owner = owner;
    return screenScene(page);
}

void CardChashaponPage::onClose(engine::Ref*) {
    if (m_owner) m_owner->backToLastPage();
    PopupSupport::playButtonSound();
    engine::Director::getInstance()->popScene();
}

void CardChashaponPage::onExit() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::CardMenu, false);
    engine::Layer::onExit();
}

engine::Selector<engine::Ref*> CardChashaponPage::resolveControlSelector(engine::Ref*,
                                                                         const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &CardChashaponPage::onClose);
    return {};
}
