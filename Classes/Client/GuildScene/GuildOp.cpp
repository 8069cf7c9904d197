/*
 * Creates a bare popup, records each call to Load, and keeps the chosen member's uid and name.
 */
#include "Client/GuildScene/GuildOp.h"

#include "Client/StandInLog.h"

GuildOp* GuildOp::create() {
    return engine::create<GuildOp>();
}

GuildOp* GuildOp::Load() {
    StandInLog::record("GuildOp::Load");
    return create();
}

void GuildOp::setMember(const std::string& uid, const std::string& name) {
    m_uid = uid;
    m_name = name;
}
