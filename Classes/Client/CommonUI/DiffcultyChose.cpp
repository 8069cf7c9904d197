#include "Client/CommonUI/DiffcultyChose.h"

#include "Client/MainScene/MainScene.h"
#include "Client/StandInLog.h"

DiffcultyChose* DiffcultyChose::create() {
    return engine::create<DiffcultyChose>();
}

DiffcultyChose* DiffcultyChose::Load() {
    StandInLog::record("DiffcultyChose::Load");
    return create();
}

void DiffcultyChose::setOwner(MainScene* hub) {
    m_owner.reset(hub);
}

MainScene* DiffcultyChose::getOwner() const {
    return m_owner.get();
}
