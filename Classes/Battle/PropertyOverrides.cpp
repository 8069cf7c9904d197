/*
 * Keeps a stack of layers for each key, so a holder can withdraw its value from anywhere in the
 * stack.
 */
#include "Battle/PropertyOverrides.h"

#include <algorithm>

void PropertyOverrides::push(const std::string& key, long long owner, const std::string& current,
                             const std::string& value) {
    auto [it, fresh] = m_layers.try_emplace(key);
    if (fresh) it->second.original = current;
    it->second.byOwner.emplace_back(owner, value);
}

std::optional<std::string> PropertyOverrides::pop(const std::string& key, long long owner) {
    auto it = m_layers.find(key);
    if (it == m_layers.end()) return std::nullopt;
    auto& layers = it->second.byOwner;
    auto newest = std::find_if(layers.rbegin(), layers.rend(),
                               [owner](const auto& layer) { return layer.first == owner; });
    if (newest == layers.rend()) return std::nullopt;
    // With 5 overlaid by A's 10 and then B's 20, ending A gives 20 and ending B then gives 5.
    // Stepping on by next makes base point at the found layer itself.
    layers.erase(std::next(newest).base());
    if (!layers.empty()) return layers.back().second;
    std::string original = std::move(it->second.original);
    m_layers.erase(it);
    return original;
}
