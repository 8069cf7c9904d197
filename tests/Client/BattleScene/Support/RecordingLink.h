#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Client/BattleScene/BoardViewLink.h"
#include "Model/GameEvent.h"

// The client core as the board view sees it, installed while it lives:
// what the view sends and notifies is kept (and sent on when a transport
// is given), the battle role and the acting side are set by the test.
class RecordingLink : public BoardViewLink::Backend {
public:
    using Forward = std::function<void(const std::shared_ptr<GameEvent>&)>;

    RecordingLink() { BoardViewLink::setBackend(this); }
    ~RecordingLink() override { BoardViewLink::setBackend(nullptr); }
    RecordingLink(const RecordingLink&) = delete;
    RecordingLink& operator=(const RecordingLink&) = delete;

    void sentToServer(const std::shared_ptr<GameEvent>& event) override {
        sent.push_back(event);
        if (forward) forward(event);
    }
    void notifyLocal(const std::shared_ptr<GameEvent>& event) override { notified.push_back(event); }
    int getCurrentRoleId() override { return currentRoleId; }
    bool isOwnSideActing() override { return ownSideActing; }

    template <class T>
    std::vector<std::shared_ptr<T>> sentOf() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& event : sent) {
            if (auto typed = std::dynamic_pointer_cast<T>(event)) found.push_back(typed);
        }
        return found;
    }

    std::vector<std::shared_ptr<GameEvent>> sent;
    std::vector<std::shared_ptr<GameEvent>> notified;
    int currentRoleId = 0;
    bool ownSideActing = true;
    Forward forward;
};
