#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Values that several holders set over one property of a unit at the same
// time (the chances "AddRateProperty" sets). Each setting is a layer kept
// under its owner; when a layer ends the property takes the newest layer
// left, or the value it had before the first one, whatever order the layers
// end in.
class PropertyOverrides {
public:
    // The owner sets the property to value over current, what it holds now.
    void push(const std::string& key, long long owner, const std::string& current, const std::string& value);
    // Ends the owner's newest layer on the property and gives the value the
    // property takes now; empty when the owner holds no layer there.
    std::optional<std::string> pop(const std::string& key, long long owner);

private:
    struct Layers {
        std::string original;
        std::vector<std::pair<long long, std::string>> byOwner;
    };
    std::map<std::string, Layers> m_layers;
};
