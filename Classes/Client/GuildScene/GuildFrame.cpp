/*
 * Creates a bare guild frame and records each call to Load.
 */
#include "Client/GuildScene/GuildFrame.h"

#include "Client/StandInLog.h"

GuildFrame* GuildFrame::create() {
    return engine::create<GuildFrame>();
}

GuildFrame* GuildFrame::Load() {
    StandInLog::record("GuildFrame::Load");
    return create();
}
