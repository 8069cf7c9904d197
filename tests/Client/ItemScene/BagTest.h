#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/WebClientTest.h"
#include "platform/base/Geometry.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

class ItemScene;
class ItemSingle;
class MessageBox3;
class Role;

namespace engine {
class Node;
}

// The item bag as a player meets it: the launched application with its
// client logic and embedded battle server, a hero of class 1 with 1000
// gold, 200 diamonds and 30 coupons, an empty bag and no cards; the bag
// pushed over a plain screen; the game server scripted, taps at the
// laid-out nodes, frames at 1/60 s.
class BagTest : public WebClientTest {
protected:
    static constexpr const char* kUid = "u9";
    static constexpr int kGold = 1000;
    static constexpr int kDiamonds = 200;
    static constexpr int kCoupons = 30;
    static constexpr int kHeroClass = 1;

    BagTest();

    Role& hero() { return *m_hero; }
    // A stackable entry, or one more of it.
    void give(int index, int count);
    // A gem with its own GUID and effects (effect id -> amount).
    void giveGem(int index, const std::string& guid, const std::map<int, int>& effects);
    // Ordinary stackable entries 1, 2, 3, ... of distinct indexes from the
    // item table, until the bag holds this many ordinary entries.
    void fillOrdinary(int entries);
    // A record for this test in the item table ("<item id=... .../>").
    static void addItemRecord(const std::string& xml);

    // The bag pushed over the plain screen and running, after one frame.
    ItemScene* showBag();
    // The screen of the running scene, once any change is over.
    template <class T>
    static T* running();

    static engine::Point middleOf(engine::Node* node);
    static void tap(engine::Node* node);
    // Taps tile 1-20 of the page and steps a frame.
    void tapTile(ItemScene* bag, int tile);
    // The OK of the newest two-button box, then a frame.
    void confirm();
    std::vector<MessageBox3*> confirmations() const;
    std::vector<std::string> confirmationTexts() const;

    static std::string itemUrl(const std::string& method) { return gameUrl(method, "ItemService.asmx"); }
    // The scripted game server; fresh() replaces it with one that has
    // answered and been sent nothing (a canned answer stays the answer to
    // every later request of its method until another is added).
    engine::ScriptedHttpBackend& server() { return m_server ? *m_server : web(); }
    engine::ScriptedHttpBackend& fresh();
    // The bodies sent to a method so far.
    std::vector<std::string> bodiesOf(const std::string& method,
                                      const std::string& service = "ItemService.asmx") const;
    void answerWith(const std::string& method, const std::string& document,
                    const std::string& service = "ItemService.asmx");
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();
    // UI text of a key.
    static std::string text(const char* key);

private:
    std::shared_ptr<Role> m_hero;
    std::shared_ptr<engine::ScriptedHttpBackend> m_server;
    size_t m_effectsSeen = 0;
};

template <class T>
T* BagTest::running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}
