/*
 * Keeps a weak static reference to the popup that entered last, while the matchmaking calls only
 * leave log records.
 */
#include "Client/PvPScene/PvP.h"

#include "Client/StandInLog.h"

engine::WeakRef<PvP> PvP::s_pvp;

PvP* PvP::create() {
    return engine::create<PvP>();
}

void PvP::onSetPvP(engine::Node*, bool) {
    StandInLog::record("PvP::onSetPvP");
}

void PvP::pvpLeaveWithError() {
    StandInLog::record("PvP::pvpLeaveWithError");
}

void PvP::resetPvP() {
    if (!s_pvp) return;
    StandInLog::record("PvP::resetPvP");
}

void PvP::onEnter() {
    engine::Layer::onEnter();
    s_pvp.reset(this);
}

void PvP::onExit() {
    // Another popup may have entered meanwhile, and its registration must survive this exit.
    if (s_pvp.get() == this) s_pvp.reset();
    engine::Layer::onExit();
}
