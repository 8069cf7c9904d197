#include "Client/SpireScene/SpireScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

SpireScene* SpireScene::create() {
    return engine::create<SpireScene>();
}

engine::Scene* SpireScene::scene() {
    StandInLog::record("SpireScene::scene");
    return screenScene(create());
}

void SpireScene::setSpire(CreatureCard* friendCard, const std::map<int, int>& slotMap,
                          const std::string& rivalUid, const std::string& owner, int spireRank,
                          int forceLimit) {
    std::string slots;
    for (const auto& [spireSlot, cardSlot] : slotMap)
        slots += " " + std::to_string(spireSlot) + ":" + std::to_string(cardSlot);
    StandInLog::record("SpireScene::setSpire " + std::string(friendCard ? "friend" : "none") + slots + " " +
                       rivalUid + " " + owner + " " + std::to_string(spireRank) + " " +
                       std::to_string(forceLimit));
}
