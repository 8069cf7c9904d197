#pragma once

#include <map>
#include <string>

#include "platform/nodes/Layer.h"

class CreatureCard;

namespace engine {
class Scene;
}

// The spire tower; it stands in for the screen until the tower is built.
class SpireScene : public engine::Layer {
public:
    static SpireScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

    // The spire team the entry screen hands over.
    void setSpire(CreatureCard* friendCard, const std::map<int, int>& slotMap, const std::string& rivalUid,
                  const std::string& owner, int spireRank, int forceLimit);

protected:
    SpireScene() = default;
};
