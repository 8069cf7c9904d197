#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "Client/GameApp.h"
#include "Model/EventCallback.h"

// Subscribes to events of the given ids on the application's remote bus,
// as a screen does, and records each delivery (id and pid); an optional
// reaction runs inside the delivery.
class RemoteBusRecorder {
public:
    struct Seen {
        unsigned short id;
        int pid;
    };

    RemoteBusRecorder(std::initializer_list<unsigned short> ids,
                      std::function<void(GameEvent*)> reaction = {})
        : m_ids(ids), m_reaction(std::move(reaction)) {
        for (unsigned short id : m_ids) GameApp::App()->installRemoteEventHandle(registration(id));
    }
    ~RemoteBusRecorder() {
        if (!GameApp::App()) return;
        for (unsigned short id : m_ids) GameApp::App()->uninstallRemoteEventHandle(registration(id));
    }
    RemoteBusRecorder(const RemoteBusRecorder&) = delete;
    RemoteBusRecorder& operator=(const RemoteBusRecorder&) = delete;

    std::vector<Seen> seen;

    size_t count(unsigned short id) const {
        size_t n = 0;
        for (const Seen& s : seen) n += s.id == id;
        return n;
    }

private:
    EventCallback registration(unsigned short id) {
        return EventCallback(id, EventHandler(this, &RemoteBusRecorder::onEvent));
    }
    void onEvent(GameEvent* event) {
        seen.push_back({event->getEventId(), event->pid});
        if (m_reaction) m_reaction(event);
    }

    std::vector<unsigned short> m_ids;
    std::function<void(GameEvent*)> m_reaction;
};
