#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetWork/IDuelClient.h"
#include "NetWork/INetPeer.h"
#include "Server/ServerFakes.h"

// The client logic as the duel transports see it: every call counted.
class DuelClient : public IDuelClient {
public:
    void receiveServerEvent(const std::shared_ptr<GameEvent>& event) override {
        inner.receiveServerEvent(event);
    }
    int getLocalPlayerId() const override { return inner.playerId; }
    void enemyLostConnect() override {
        ++enemyLost;
        // Runs after the count is raised, so the callback sees the new value. It is optional, and
        // calling an empty std::function would throw.
        if (onEnemyLost) onEnemyLost();
    }
    void hostNotExist() override { ++hostMissing; }
    void relayConnectionLost() override { ++relayLost; }
    std::string getPVPServerHost() const override { return host; }

    std::vector<Delivery>& received() { return inner.received; }
    bool hasReceived(unsigned short id) const {
        for (const auto& d : inner.received) {
            if (d.id() == id) return true;
        }
        return false;
    }

    RecordingClient inner;
    std::string host = "relay.test";
    int enemyLost = 0;
    int hostMissing = 0;
    int relayLost = 0;
    std::function<void()> onEnemyLost;
};

// What a scripted peer was asked and what it will answer; shared with the
// test, as the transport owns the peer itself.
struct PeerScript {
    struct Sent {
        std::vector<unsigned char> data;
        std::string address;
    };

    bool startupWorks = true;
    bool connectWorks = true;
    // The first packet after connect; none models a relay that never answers.
    std::deque<NetPacket> incoming;
    // Set by the test alone: neither connect nor shutdown changes it.
    bool connected = true;

    int maxConnections = 0;
    int timeoutMs = 0;
    std::string host;
    int port = 0;
    int attempts = 0;
    int intervalMs = 0;
    unsigned int data = 0;
    // Stays -1 until the first receive, which tells "never waited" from a wait of 0 ms.
    int firstWaitMs = -1;
    std::vector<Sent> sent;
    int shutdowns = 0;
    bool destroyed = false;
};

class ScriptedPeer : public INetPeer {
public:
    explicit ScriptedPeer(std::shared_ptr<PeerScript> script) : m_script(std::move(script)) {}
    ~ScriptedPeer() override { m_script->destroyed = true; }

    bool startup(int maxConnections) override {
        m_script->maxConnections = maxConnections;
        // The arguments are recorded even when the scripted answer is a failure, here and in
        // connect.
        return m_script->startupWorks;
    }
    void setTimeoutTime(int ms) override { m_script->timeoutMs = ms; }
    bool connect(const std::string& host, int port, int attempts, int intervalMs,
                 unsigned int data) override {
        m_script->host = host;
        m_script->port = port;
        m_script->attempts = attempts;
        m_script->intervalMs = intervalMs;
        m_script->data = data;
        return m_script->connectWorks;
    }
    bool receive(NetPacket& packet, int waitMs) override {
        // Keeps the wait of the first receive, the one for the relay's answer; later calls would
        // otherwise overwrite it.
        if (m_script->firstWaitMs < 0) m_script->firstWaitMs = waitMs;
        // Returns at once whatever waitMs says, so a relay that never answers costs a test no
        // time.
        if (m_script->incoming.empty()) return false;
        packet = m_script->incoming.front();
        m_script->incoming.pop_front();
        return true;
    }
    bool isConnected(const std::string& address) const override {
        // An address other than the relay's counts as not connected, whatever the script says.
        return m_script->connected && address == kRelay;
    }
    bool send(const std::vector<unsigned char>& data, const std::string& address) override {
        m_script->sent.push_back({data, address});
        return true;
    }
    std::string getMyGUID() const override { return "me"; }
    void shutdown(int) override { ++m_script->shutdowns; }

    static constexpr const char* kRelay = "relay.test:61111";

private:
    std::shared_ptr<PeerScript> m_script;
};

// Wraps raw bytes as if the relay had sent them; the first byte is the one that tells the
// transport what kind of packet it is.
inline NetPacket fromRelay(std::vector<unsigned char> data) {
    return NetPacket{std::move(data), ScriptedPeer::kRelay, "relay-guid"};
}
