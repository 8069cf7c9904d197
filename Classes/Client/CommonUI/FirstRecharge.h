#pragma once

#include "platform/nodes/Node.h"

// The first-purchase popup of the hub; it stands in for the popup until the hub screens are built.
class FirstRecharge : public engine::Node {
public:
    static FirstRecharge* create();
    static FirstRecharge* Load();

protected:
    FirstRecharge() = default;
};
