#include "Client/CommonUI/Present.h"

#include "Client/StandInLog.h"

std::string Present::s_inviteCode;

Present* Present::create() {
    return engine::create<Present>();
}

void Present::setInviteCode(const std::string& code) {
    StandInLog::record("Present::setInviteCode " + code);
    s_inviteCode = code;
}
