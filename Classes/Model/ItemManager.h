#pragma once

#include <list>
#include <memory>
#include <string>

class Item;
class TiXmlElement;

// The player's bag. Ordinary items of one index stack into one entry; an item
// with its own GUID is always an entry of its own.
class ItemManager {
public:
    std::shared_ptr<Item> findItem(int index) const;
    std::shared_ptr<Item> findItemByGUID(const std::string& guid) const;
    int findItemNum(int index) const;
    int GetRegularItemSize() const;
    int GetGemSize() const;

    void addItem(int index, int count);
    void addItem(const std::shared_ptr<Item>& item);
    // 1 when the first entry of that index held at least count, else 0.
    int reduceItem(int index, int count);
    int SetItemNum(int index, int count);
    // Replaces the bag with the "Item" children of the element.
    void fillData(const TiXmlElement* element);

    const std::list<std::shared_ptr<Item>>& getItems() const { return m_items; }

private:
    std::list<std::shared_ptr<Item>> m_items;
};
