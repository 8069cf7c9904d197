/*
 * Keeps the bag as one list and searches it from the front, so the first match decides. Loading
 * from XML and adding a ready item both go through addItem, which merges entries without a GUID by
 * index and appends the others. Quantities live in the items themselves, and findItem hands out
 * the held object, so a change made through it changes the bag.
 */
#include "Model/ItemManager.h"

#include <tinyxml.h>

#include <algorithm>

#include "Model/Item.h"

std::shared_ptr<Item> ItemManager::findItem(int index) const {
    for (const auto& item : m_items) {
        // Entries with a GUID are passed over, so findItemNum and the merging in addItem see
        // stackable entries only.
        if (item->m_itemIndex == index && item->m_GUID.empty()) return item;
    }
    return nullptr;
}

std::shared_ptr<Item> ItemManager::findItemByGUID(const std::string& guid) const {
    for (const auto& item : m_items) {
        if (item->m_GUID == guid) return item;
    }
    return nullptr;
}

int ItemManager::findItemNum(int index) const {
    auto item = findItem(index);
    return item ? item->m_count : 0;
}

// Counts entries, not quantities: a stack of 20 adds 1.
int ItemManager::GetRegularItemSize() const {
    return static_cast<int>(std::count_if(
        m_items.begin(), m_items.end(), [](const auto& item) { return Item::isRegular(item->m_itemIndex); }));
}

int ItemManager::GetGemSize() const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [](const auto& item) { return Item::isGem(item->m_itemIndex); }));
}

void ItemManager::addItem(int index, int count) {
    if (auto held = findItem(index)) {
        held->m_count += count;
        return;
    }
    auto item = std::make_shared<Item>();
    item->m_itemIndex = index;
    item->m_count = count;
    m_items.push_back(item);
}

// When merged, only the count is taken over and the passed object stays outside the bag; otherwise
// the bag shares that object with the caller.
void ItemManager::addItem(const std::shared_ptr<Item>& item) {
    if (!item) return;
    if (item->m_GUID.empty()) {
        if (auto held = findItem(item->m_itemIndex)) {
            held->m_count += item->m_count;
            return;
        }
    }
    m_items.push_back(item);
}

int ItemManager::reduceItem(int index, int count) {
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [index](const auto& item) { return item->m_itemIndex == index; });
    // All or nothing: with 5 held, asking for 6 changes nothing and returns 0, while asking for 5
    // empties the entry and removes it.
    if (it == m_items.end() || (*it)->m_count < count) return 0;
    (*it)->m_count -= count;
    if ((*it)->m_count < 1) m_items.erase(it);
    return 1;
}

int ItemManager::SetItemNum(int index, int count) {
    if (count < 0) return 0;
    if (auto held = findItem(index)) {
        if (count == 0) {
            reduceItem(index, held->m_count);
            return 1;
        }
        held->m_count = count;
        return 1;
    }
    // Setting an absent index to 0 adds no entry, yet still counts as success.
    if (count > 0) addItem(index, count);
    return 1;
}

void ItemManager::fillData(const TiXmlElement* element) {
    if (!element) return;
    m_items.clear();
    for (auto* child = element->FirstChildElement("Item"); child; child = child->NextSiblingElement("Item")) {
        auto item = std::make_shared<Item>();
        item->fillData(child);
        // Two elements of index 7 without a GUID, with counts 2 and 3, end up as one entry of 5.
        addItem(item);
    }
}
