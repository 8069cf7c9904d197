#include "Client/CardMenu/CardMenuScene.h"

#include <string>

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"
#include "platform/director/Director.h"

int CardMenuScene::s_initialPage = 0;

CardMenuScene* CardMenuScene::create() {
    return engine::create<CardMenuScene>();
}

engine::Scene* CardMenuScene::scene() {
    StandInLog::record("CardMenuScene::scene");
    CardMenuScene* menu = create();
    menu->m_startPage = s_initialPage;
    s_initialPage = 0;
    engine::Scene* scene = screenScene(menu);
    if (menu->m_startPage == kDrawPage) engine::Director::getInstance()->pushScene(scene);
    return scene;
}

void CardMenuScene::setInitialPage(int page) {
    StandInLog::record("CardMenuScene::setInitialPage " + std::to_string(page));
    s_initialPage = page;
}
