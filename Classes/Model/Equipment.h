#pragma once

#include <array>
#include <memory>

#include "Model/RegisteredObj.h"

class Item;
class Role;
class TiXmlElement;

// One worn piece: part 0 raises attack, 1 maximum HP, 2 AP. Six gem slots,
// numbered 1 to 6, open with the player's glory.
class Equipment : public RegisteredObj<Equipment> {
public:
    static constexpr const char* s_objName = "Equipment";
    static constexpr int s_gemSlots = 6;

    void onEquip(Role* role) const;
    void onUnEquip(Role* role) const;
    void upgrade(Role* role, int level);
    void smithing(Role* role, int power);
    // True when slot 6 stays locked.
    bool calcGemsUnlock(int glory);
    void extractGem(int slot);
    void insertGem(const std::shared_ptr<Item>& item, int slot);
    bool import(const TiXmlElement* element);

    // The bonus the piece adds to its part's property.
    int getDelta(const Role* role) const;
    std::shared_ptr<Item> getGem(int slot) const;
    bool isLocked(int slot) const;

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    int m_part = 0;
    int m_level = 1;
    int m_power = 1;
    std::array<std::shared_ptr<Item>, s_gemSlots> m_gems;
    std::array<bool, s_gemSlots> m_locks{};

private:
    void addBonus(Role* role, int amount) const;
    static bool validSlot(int slot) { return slot >= 1 && slot <= s_gemSlots; }
};
