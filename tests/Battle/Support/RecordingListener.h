#pragma once

#include <memory>
#include <vector>

#include "Battle/BattleEventListener.h"
#include "Model/Events/Events.h"

// Keeps the in-server events a battle posts, unwrapped.
class RecordingListener : public BattleEventListener {
public:
    void handleBattleEvent(const std::shared_ptr<EVF_BattleEvent>& event) override {
        m_events.push_back(event->event);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> all() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& event : m_events) {
            if (auto typed = std::dynamic_pointer_cast<T>(event)) found.push_back(typed);
        }
        return found;
    }
    std::vector<std::shared_ptr<GameEvent>> m_events;
};
