#pragma once

#include <map>
#include <memory>
#include <string>

#include "EquipmentTest.h"

class EquipmentGemReplace;
class EquipmentGemTips;
class Item;

namespace engine {
class Point;
}

// The equipment screen's gem tabs as a player meets them: the equipment
// fixture's hero with the gem page back at 1, gems made with their own
// GUIDs and effects, put in the bag or in sockets, and drags by finger.
class GemTabTest : public EquipmentTest {
protected:
    GemTabTest();

    // A gem entry with its own GUID (empty: stackable) and effects.
    static std::shared_ptr<Item> gem(int index, const std::string& guid, const std::map<int, int>& effects,
                                     int count = 1, int addAdust = 0);
    std::shared_ptr<Item> bagGem(int index, const std::string& guid, const std::map<int, int>& effects,
                                 int count = 1, int addAdust = 0);
    std::shared_ptr<Item> socketGem(int part, int slot, int index, const std::string& guid,
                                    const std::map<int, int>& effects, int addAdust = 0);
    // The hero's glory, with the sockets it opens on every piece.
    void setGlory(int glory);

    EquipmentScene* showGemTab();
    EquipmentScene* showCraftingTab();
    // A finger from one point to another in steps, lifted or cancelled.
    static void drag(const engine::Point& from, const engine::Point& to, bool cancel = false);
    static void drag(engine::Node* from, engine::Node* to);

    EquipmentGemReplace* replacePopup();
    EquipmentGemTips* gemTips();

    // A bag document of gem entries (index, GUID, effect 1 amount).
    static std::string gemBag(const std::string& items);
    static std::string gemItem(int index, const std::string& guid, int effect, int amount, int count = 1);
};
