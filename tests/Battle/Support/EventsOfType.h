#pragma once

#include <memory>
#include <vector>

#include "Model/GameEvent.h"

// The events of one class among recorded ones, in order.
template <class T>
std::vector<std::shared_ptr<T>> eventsOfType(const std::vector<std::shared_ptr<GameEvent>>& events) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& event : events) {
        if (auto typed = std::dynamic_pointer_cast<T>(event)) found.push_back(typed);
    }
    return found;
}
