/*
 * Stores the inner event of each EVF_BattleEvent it is handed, in the order received, and lets a
 * test pick out those of one class through eventsOfType.
 */
#pragma once

#include <memory>
#include <vector>

#include "Battle/BattleEventListener.h"
#include "Battle/Support/EventsOfType.h"
#include "Model/Events/Events.h"

// Keeps the in-server events a battle posts, unwrapped.
class RecordingListener : public BattleEventListener {
public:
    void handleBattleEvent(const std::shared_ptr<EVF_BattleEvent>& event) override {
        m_events.push_back(event->event);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> all() const {
        return eventsOfType<T>(m_events);
    }
    std::vector<std::shared_ptr<GameEvent>> m_events;
};
