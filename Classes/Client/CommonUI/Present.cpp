#include "Client/CommonUI/Present.h"

#include "Client/MainScene/MainScene.h"
#include "Client/StandInLog.h"

std::string Present::s_inviteCode;

Present* Present::create() {
    return engine::create<Present>();
}

Present* Present::Load() {
    StandInLog::record("Present::Load");
    return create();
}

void Present::setInviteCode(const std::string& code) {
    StandInLog::record("Present::setInviteCode " + code);
    s_inviteCode = code;
}

void Present::setOwner(MainScene* hub) {
    m_owner.reset(hub);
}

MainScene* Present::getOwner() const {
    return m_owner.get();
}
