#include "Client/CardMenu/CardInfo.h"

#include "Client/BattleScene/CreatureCard.h"
#include "Client/StandInLog.h"

CardInfo* CardInfo::create() {
    return engine::create<CardInfo>();
}

bool CardInfo::init() {
    if (!engine::Layer::init()) return false;
    m_btnOk = engine::ControlButton::create();
    addChild(m_btnOk.get());
    return true;
}

CardInfo* CardInfo::Load() {
    StandInLog::record("CardInfo::Load");
    return create();
}

void CardInfo::SetShowType(int type) {
    StandInLog::record("CardInfo::SetShowType " + std::to_string(type));
    m_showType = type;
}

void CardInfo::_onShow(engine::Node*, CardInfo* popup, CreatureCard* card, const engine::Selector<>&,
                       const std::string& key) {
    if (!popup || !card) return;
    StandInLog::record("CardInfo::_onShow " + key);
    popup->m_card.reset(card);
    popup->setVisible(true);
}

void CardInfo::setEffDesc(const std::string& text) {
    StandInLog::record("CardInfo::setEffDesc " + text);
}
