#pragma once

#include <cstdint>
#include <map>
#include <string>

class ItemManager;
class TiXmlElement;

// The missing materials of one smithing step or recipe, by shop product in
// ascending id, with the summed price of what is missing. Every start()
// numbers a new list: a price answer for an earlier list counts for none,
// and each product is priced once.
class RemedyList {
public:
    struct Entry {
        int missing = 0;
        // The material's own item index, which the bag is asked about.
        int itemIndex = 0;
        bool priced = false;
    };
    // What the remedy button leads to.
    enum class Check { NoBagPlaces, TooFewDiamonds, NothingToBuy, Confirm };

    // withGold false: only the diamond prices are read.
    explicit RemedyList(bool withGold = true) : m_withGold(withGold) {}

    // Empties the list; the new list's number.
    int start();
    int number() const { return m_number; }
    void add(int productId, int missing, int itemIndex);
    // A price answer's "Table" for the list numbered list: true when it
    // priced a listed product. A price below 0 prices nothing.
    bool price(int list, const TiXmlElement* table);
    // Listed products, each priced.
    bool complete() const;
    bool empty() const { return m_entries.empty(); }
    const std::map<int, Entry>& entries() const { return m_entries; }
    std::int64_t diamonds() const { return m_diamonds; }
    std::int64_t gold() const { return m_gold; }

    // The bag places, diamond and price checks of the remedy button.
    Check check(const ItemManager& bag, int freePlaces, std::int64_t heldDiamonds) const;
    // The confirmation's text with the diamond price.
    std::string confirmation() const;

private:
    std::map<int, Entry> m_entries;
    bool m_withGold;
    int m_number = 0;
    std::int64_t m_diamonds = 0;
    std::int64_t m_gold = 0;
};
