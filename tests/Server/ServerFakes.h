#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameEvent.h"
#include "Model/MemoryFactory.h"
#include "NetWork/INetWork.h"
#include "NetWork/INetWorkClient.h"

// One delivery seen by a fake: the event, the addressee the sender named and
// the event's own pid at that moment.
struct Delivery {
    std::shared_ptr<GameEvent> event;
    int to = 0;
    int pid = 0;
    unsigned short id() const { return event ? event->getEventId() : 0; }
};

// A transport that keeps what the server sends instead of delivering it.
class RecordingNetWork : public INetWork {
public:
    int getNetWorkType() override { return 0; }
    void sentToServer(const std::shared_ptr<GameEvent>&) override {}
    void sentToClient(const std::shared_ptr<GameEvent>& event, int pid) override {
        sent.push_back({event, pid, event->pid});
    }
    void tick(unsigned long) override {}
    bool isConnect() override { return true; }
    void onExit() override {}

    std::vector<Delivery> sent;
};

// A client logic stand-in: keeps every server message and takes its player
// id from RSP_PlayerEnter, as the client logic does.
class RecordingClient : public INetWorkClient {
public:
    void receiveServerEvent(const std::shared_ptr<GameEvent>& event) override {
        received.push_back({event, 0, event ? event->pid : 0});
        if (auto entered = std::dynamic_pointer_cast<RSP_PlayerEnter>(event)) playerId = entered->playerId;
    }
    int getLocalPlayerId() const override { return playerId; }

    std::vector<Delivery> received;
    int playerId = -1;
};

// Records the events of the given ids that reach a bus: a wire copy of each
// (what travels is all these tests look at) and the object delivered.
class BusRecorder {
public:
    template <class Installer>
    BusRecorder(Installer install, std::initializer_list<unsigned short> ids) {
        for (auto id : ids) install(EventCallback(id, EventHandler(this, &BusRecorder::onEvent)));
    }
    void onEvent(GameEvent* event) {
        seen.push_back(
            {MemoryFactory::copyEvent(std::shared_ptr<GameEvent>(std::shared_ptr<GameEvent>(), event)), 0,
             event->pid});
        delivered.push_back(event);
    }

    std::vector<Delivery> seen;
    // Compared only, never followed: the objects may be gone.
    std::vector<const GameEvent*> delivered;
};

// Event ids of a delivery list, for comparing whole sequences at once.
inline std::vector<unsigned short> idsOf(const std::vector<Delivery>& deliveries) {
    std::vector<unsigned short> ids;
    for (const auto& delivery : deliveries) ids.push_back(delivery.id());
    return ids;
}
