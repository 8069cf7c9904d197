#pragma once

#include "platform/nodes/Layer.h"

// The settings panel inside the settings popup's scroll area; the hub and
// the battle screen register its loader before the popup is read.
class ConfigScr : public engine::Layer {
public:
    static ConfigScr* create();

protected:
    ConfigScr() = default;
};
