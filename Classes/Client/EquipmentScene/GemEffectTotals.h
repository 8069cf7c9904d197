#pragma once

#include <map>
#include <memory>
#include <string>

class Item;
class Role;

// The hero's gem-set sums: per effect id, the amounts of every gem
// socketed in the pieces of parts 0 to 2, added without overflowing. The
// effect list and both gem popups read the same sums.
class GemEffectTotals {
public:
    static constexpr int kParts = 3;

    static std::map<int, int> of(const Role& role);
    // The socketed gem with the GUID, the last one in part then socket
    // order; none for an empty GUID, which no socketed gem stands for.
    static std::shared_ptr<Item> socketedGem(const Role& role, const std::string& guid);
    // The "attr" of the effect's first level above the value, 0 when every
    // level is reached or the effect has none.
    static int nextThreshold(int effectId, int value);
    // The effect's "name", empty for an unknown effect.
    static std::string name(int effectId);
};
