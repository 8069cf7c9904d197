/*
 * Prepares the hero and drives the equipment screen for the gem tests. Gems are built in one place
 * and then put into the bag or a socket, normally before a screen is shown, and the show methods
 * open the screen and tap through to a tab. Popups are looked up on the running screen, and the
 * text builders write bags for server answers.
 */
#include "GemTabTest.h"

#include "Battle/Role.h"
#include "Client/EquipmentScene/EquipmentGemReplace.h"
#include "Client/EquipmentScene/EquipmentGemTips.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Model/Equipment.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

// The gem page outlives a screen, so it is reset for each test. Glory 300 opens sockets 1 to 3.
GemTabTest::GemTabTest() {
    EquipmentScene::reset();
    setGlory(300);
}

std::shared_ptr<Item> GemTabTest::gem(int index, const std::string& guid, const std::map<int, int>& effects,
                                      int count, int addAdust) {
    auto item = std::make_shared<Item>();
    item->m_itemIndex = index;
    item->m_GUID = guid;
    item->m_count = count;
    item->m_addAdust = addAdust;
    item->m_gemEffects = effects;
    return item;
}

std::shared_ptr<Item> GemTabTest::bagGem(int index, const std::string& guid,
                                         const std::map<int, int>& effects, int count, int addAdust) {
    std::shared_ptr<Item> item = gem(index, guid, effects, count, addAdust);
    hero().m_items->addItem(item);
    return item;
}

std::shared_ptr<Item> GemTabTest::socketGem(int part, int slot, int index, const std::string& guid,
                                            const std::map<int, int>& effects, int addAdust) {
    std::shared_ptr<Item> item = gem(index, guid, effects, 1, addAdust);
    piece(part).insertGem(item, slot);
    return item;
}

// Every worn piece is recalculated, since each keeps its own open sockets.
void GemTabTest::setGlory(int glory) {
    hero().m_glory = glory;
    for (auto& [part, worn] : hero().m_equipment) worn->calcGemsUnlock(glory);
}

EquipmentScene* GemTabTest::showGemTab() {
    EquipmentScene* screen = showEquipment();
    if (!screen) return nullptr;
    tap(screen->getMenuItem(EquipmentScene::kGemTab));
    // Drops the sounds made so far, so a test hears only what it causes itself.
    takeEffects();
    return screen;
}

EquipmentScene* GemTabTest::showCraftingTab() {
    EquipmentScene* screen = showEquipment();
    if (!screen) return nullptr;
    tap(screen->getMenuItem(EquipmentScene::kCraftingTab));
    takeEffects();
    return screen;
}

// The last step lands exactly on the target: from x 0 to 100 the moves are 25, 50, 75 and 100.
void GemTabTest::drag(const Point& from, const Point& to, bool cancel) {
    constexpr int kSteps = 4;
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    touches->touchBegan(1, from);
    for (int step = 1; step <= kSteps; ++step) {
        touches->touchMoved(
            1, Point(from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps));
    }
    if (cancel) {
        touches->touchCancelled(1, to);
    } else {
        touches->touchEnded(1, to);
    }
}

void GemTabTest::drag(Node* from, Node* to) {
    // On a null node this leaves only the helper; the calling test goes on.
    ASSERT_TRUE(from && to);
    drag(middleOf(from), middleOf(to));
}

// Null means either no popup or another screen running.
EquipmentGemReplace* GemTabTest::replacePopup() {
    auto* screen = running<EquipmentScene>();
    return screen ? screen->getReplacePopup() : nullptr;
}

EquipmentGemTips* GemTabTest::gemTips() {
    auto* screen = running<EquipmentScene>();
    return screen ? screen->getGemTips() : nullptr;
}

// The markup is escaped because the bag travels as text inside the answer's XML.
std::string GemTabTest::gemBag(const std::string& items) {
    return "&lt;Items&gt;" + items + "&lt;/Items&gt;";
}

std::string GemTabTest::gemItem(int index, const std::string& guid, int effect, int amount, int count) {
    return "&lt;Item itemIndex=\"" + std::to_string(index) + "\" itemGUID=\"" + guid + "\" num=\"" +
           std::to_string(count) + "\"&gt;&lt;gemEffects&gt;&lt;gemEffect gemEffectId=\"" +
           std::to_string(effect) + "\" gemEffectAttr=\"" + std::to_string(amount) +
           "\"/&gt;&lt;/gemEffects&gt;&lt;/Item&gt;";
}
