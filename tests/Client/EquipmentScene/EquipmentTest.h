#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Client/WebClientTest.h"
#include "platform/director/Director.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

class EquipmentScene;
class EV_UpdateDiamend;
class Equipment;
class GemScene;
class MessageBox3;
class Role;

namespace engine {
class Node;
}

// The equipment and crafting screens as a player meets them: the launched
// application with its client logic, a hero (class 1, level 10, 30
// energy, 5000 gold, 300 diamonds) wearing a grade-1, level-1 piece of
// each part, with an empty bag; the game server scripted, taps at the
// laid-out nodes, frames at 1/60 s.
class EquipmentTest : public WebClientTest {
protected:
    static constexpr const char* kUid = "u7";
    static constexpr int kGold = 5000;
    static constexpr int kDiamonds = 300;

    EquipmentTest();
    ~EquipmentTest() override;

    Role& hero() { return *m_hero; }
    Equipment& piece(int part);
    // Stackable entries of the bag, replacing what it held.
    void setBag(const std::vector<std::pair<int, int>>& items);

    // The screen running after one frame (its price requests sent, not
    // answered).
    EquipmentScene* showEquipment();
    GemScene* showGems();
    template <class T>
    static T* running() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    static engine::Point middleOf(engine::Node* node);
    static void tap(engine::Node* node);

    std::vector<MessageBox3*> confirmations() const;
    // OK on the newest two-button box.
    void confirm();
    // The scripted game server; fresh() replaces it with one that has
    // answered and been sent nothing (a canned answer stays the answer to
    // every later request of its method until another is added).
    engine::ScriptedHttpBackend& server() { return m_server ? *m_server : web(); }
    engine::ScriptedHttpBackend& fresh();
    std::vector<std::string> bodiesOf(const std::string& method, const std::string& service) const;
    std::vector<std::string> takeEffects();

    // Answers of the item service.
    static std::string priceAnswer(int product, int diamonds, int gold);
    static std::string bagDocument(const std::vector<std::pair<int, int>>& items);
    static std::string buyAnswer(int result, int gold, int diamonds, const std::string& bag);
    void answerPrice(int product, int diamonds, int gold = 0);

    // The totals of every EV_UpdateDiamend raised on the local bus.
    std::vector<int> m_diamondTotals;

private:
    void onDiamonds(EV_UpdateDiamend* event);

    std::shared_ptr<Role> m_hero;
    std::shared_ptr<engine::ScriptedHttpBackend> m_server;
    size_t m_effectsSeen = 0;
};
