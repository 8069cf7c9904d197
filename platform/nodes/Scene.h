#pragma once

#include "platform/nodes/Node.h"

namespace engine {

// The root of what the director shows: as large as the window, its origin at
// the window's bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
