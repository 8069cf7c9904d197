#pragma once

#include "platform/nodes/Layer.h"

// The timed-activity window, which the hub adds over itself; it stands in
// for the window until the activity screens are built.
class ActivityScene : public engine::Layer {
public:
    static ActivityScene* create();
    static ActivityScene* Load();
    // The collect button of an activity's quest row.
    void finishTask(int questId);

protected:
    ActivityScene() = default;
};
