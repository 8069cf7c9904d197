#pragma once

#include "platform/base/WeakRef.h"
#include "platform/nodes/Layer.h"

// The live-duel matchmaking popup; it stands in for the popup until the
// PvP screens are built. It is the open popup while it is in the running
// scene.
class PvP : public engine::Layer {
public:
    static PvP* create();
    // Opens the popup on the node (addToNode) or on its parent.
    static void onSetPvP(engine::Node* node, bool addToNode);

    // The open popup, or null.
    static PvP* getPvP() { return s_pvp.get(); }
    // Leaves the matchmaking with the "PvPError1" box.
    void pvpLeaveWithError();
    // Re-enters the queue of the open popup; nothing without one.
    static void resetPvP();

    void onEnter() override;
    void onExit() override;

protected:
    PvP() = default;

private:
    static engine::WeakRef<PvP> s_pvp;
};
